#pragma once

// Walks over a table's keys that read no row, for a search that must pass many rows to come to the few that can hold
// its words. A record is named by its number in the table's file, which every walk of the table gives alike. Each walk
// needs the dataset open on a local table: on a remote one it gives false, with no call, and the caller reads the rows.

#include <QString>
#include <functional>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/dataset/row.h"

namespace dovudu {

class TDOVUDUDataSet;
class TDOVUDUTable;

// True where the dataset is open on a table that this process opens itself, so that the walks below can be made and
// its caches sized (TDOVUDUTable::SetRecordCache); false through a server.
bool OpenedHere(const TDOVUDUDataSet& rows);

// visit(bookmark, record) for each row after `after` (empty: from the first) that the dataset shows, in its order
// (range and filter included), until visit gives false. The bookmarks are those that GetBookmark gives. False in
// physical order.
bool ForEachShownRow(TDOVUDUDataSet& rows, const platform::Bookmark& after,
                     const std::function<bool(const platform::Bookmark& bookmark, int record)>& visit);

// The same, giving to visit only the rows whose record `wanted` passes. The others are only counted: each run of them
// is given, as it ends, to passed(count, bookmark of its last row).
bool ForEachShownRun(TDOVUDUDataSet& rows, const platform::Bookmark& after,
                     const std::function<bool(int record)>& wanted,
                     const std::function<bool(int count, const platform::Bookmark& last)>& passed,
                     const std::function<bool(const platform::Bookmark& bookmark, int record)>& visit);

// visit(text, record) for every key of the named index of the open table, whose first field is a text: the text as
// the key holds it, Windows-1252 bytes, with a to z in upper case where the index is case-blind. False where the first
// field is not a text.
bool ForEachKeyText(TDOVUDUTable& table, const QString& index,
                    const std::function<void(std::string_view text, int record)>& visit);

// visit(record) for each key of the named index whose first field, a whole number of four bytes, lies from `low` to
// `high`; from the lowest, NULL keys included, when `low` is at most the lowest such number. False where the first
// field is of another type.
bool ForEachRecordOfNumbers(TDOVUDUTable& table, const QString& index, qint64 low, qint64 high,
                            const std::function<void(int record)>& visit);

// The lowest and the highest of the whole numbers of four bytes that stand first in the keys of the named index, NULL
// keys left out; the lowest above the highest where there is none. None where the first field is of another type.
std::optional<std::pair<qint64, qint64>> LowestAndHighestNumbers(TDOVUDUTable& table, const QString& index);

// visit(record) for each key of the named index whose first field, a text, is `text`, by the index's own case rule.
// False where the first field is not a text, or `text` has a character outside Windows-1252.
bool ForEachRecordOfText(TDOVUDUTable& table, const QString& index, const QString& text,
                         const std::function<void(int record)>& visit);

// The records whose field of that name has, in the table's full-text index of pieces, every piece of `text`
// (Windows-1252 bytes), in ascending order: they, and perhaps a few more, are those whose value holds the text whatever
// its case. None where the index keeps no pieces of the field, or the text is shorter than a piece: then only a look
// at every value tells.
std::optional<std::vector<int>> RecordsWithPieces(TDOVUDUTable& table, const QString& field, std::string_view text);
// The length of the pieces that the table's full-text index keeps: a word of this length or more is found through
// RecordsWithPieces. None where the index keeps no pieces, or the table is opened through a server.
std::optional<std::size_t> PieceLengthOf(TDOVUDUTable& table);
// How many keys the table's full-text index of pieces holds for the field: the sum over its records of the distinct
// pieces of each value (PiecesOf). None where the index keeps no pieces of the field.
std::optional<std::int64_t> CountOfPieces(TDOVUDUTable& table, const QString& field);

}  // namespace dovudu
