#pragma once

// The record of a swap of a table's files: the renamings, in the table's folder, that give it new files, another
// name or none, and the files that go once they are made. docs/file-formats.md describes it; table_swap.h says who
// writes and reads it.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/storage/files/engine_file.h"

namespace dovudu {

inline constexpr std::string_view kSwapRecordExtension = ".swp";

// Names of files in the folder, without the folder.
struct SwapRenaming {
    std::string from;
    std::string to;
};

struct SwapPlan {
    std::string table;
    std::vector<SwapRenaming> renamings;
    std::vector<std::string> discards;
    // The name that a renaming of the table gives it; empty for any other swap.
    std::string renamedTo;
};

Bytes EncodeSwapRecord(const SwapPlan& plan);
// None where the checksum fails, or the plan is not one of `table`'s, nor the renaming of a table to `table`. Every
// name is bare, free of control characters, and has the extension of a table's, a backup's, an upgraded table's or a
// temporary table's file. The first renaming of the table gives its data file another name; each moves one of the
// table's own files or one of its swap's (SwapFileStem) to another of them, or to a file of the name it is renamed
// to; only its swap's files are deleted. A record without renamings, of a swap that has begun its new files and
// planned nothing yet, names those files to be deleted.
std::optional<SwapPlan> DecodeSwapRecord(ConstByteSpan bytes, std::string_view table);

// What a record holds at most; one that claims more is damaged.
inline constexpr std::size_t kLargestSwapRecord = 65536;

// The start of the names of the files that a swap of the table makes, or gives its files for a moment: the table's
// name, as much as leaves room for a number, and `~`. A number follows that only that swap has.
std::string SwapFileStem(std::string_view table);
// Whether a table's name has the form of a swap's files, `~` and digits at its end, which no table is given: whoever
// settles a record that a swap left deletes the files that it names.
bool IsSwapTableName(std::string_view name);
// Whether the name is of a file of the table's own, or of one of its swaps.
bool IsOwnFileName(std::string_view name, std::string_view table);
bool IsSwapFileName(std::string_view name, std::string_view table);

}  // namespace dovudu
