#pragma once

// The record of a swap of a table's files: the renamings, in the table's folder, that give it new files, and the
// files that go once they are made. docs/file-formats.md describes it; table_swap.h says who writes and reads it.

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
};

Bytes EncodeSwapRecord(const SwapPlan& plan);
// None where the checksum fails, or the plan is not one of `table`'s: every renaming gives one of its own files
// another name or a file its name, and every name is bare and of a table's file, none but a backup discarded.
std::optional<SwapPlan> DecodeSwapRecord(ConstByteSpan bytes, std::string_view table);

// What a record holds at most; one that claims more is damaged.
inline constexpr std::size_t kLargestSwapRecord = 65536;

}  // namespace dovudu
