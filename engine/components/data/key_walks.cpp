/*
 * Answers questions about a table from its index keys, without reading values from the records.
 * The functions first need a local cursor behind the dataset and report false or no value when
 * there is none. Walks over a named index find its first key field, build bounds in key form and
 * visit the record numbers between them. The searches for pieces use the full-text index in the
 * same way and intersect the records found for each piece. An empty result is an answer, unlike a
 * missing one.
 */
#include "engine/components/data/key_walks.h"

#include <algorithm>
#include <iterator>
#include <limits>
#include <optional>

#include "engine/base/key_encoding.h"
#include "engine/base/text/strings.h"
#include "engine/components/table.h"
#include "engine/cursor/local_cursor.h"
#include "engine/cursor/text/text_index.h"
#include "engine/cursor/text/text_pieces.h"
#include "platform/core/ansi.h"

namespace dovudu {
namespace {

// A key begins with its first field's flag byte (0 for NULL) and the value in key form.
constexpr std::size_t kFirstValueOffset = 1;
constexpr qint64 kLowestNumber = std::numeric_limits<std::int32_t>::min();
constexpr qint64 kHighestNumber = std::numeric_limits<std::int32_t>::max();

// Refers to the cursor and its field definition without owning them, so it is good only while that
// cursor stays open and its definitions stay in place.
struct FirstKeyField {
    TDOVUDULocalCursor& cursor;
    int indexPos = 0;
    const TDOVUDUFieldDefinition& field;
    bool caseInsensitive = false;
};

TDOVUDULocalCursor* LocalCursorOf(const TDOVUDUDataSet& rows) {
    return dynamic_cast<TDOVUDULocalCursor*>(rows.Handle());
}

// Looks the index up by name, ignoring case and passing over indexes without key fields. Once the
// name matches, a first field of the wrong type ends the search with no value.
std::optional<FirstKeyField> FirstKeyFieldOf(TDOVUDUTable& table, const QString& index, DataType type) {
    TDOVUDULocalCursor* cursor = LocalCursorOf(table);
    if (cursor == nullptr) {
        return std::nullopt;
    }
    const std::string name = index.toStdString();
    for (int pos = 0; pos <= cursor->IndexCount(); ++pos) {
        const TDOVUDUIndexDefinition& definition = cursor->GetIndexDefinition(pos);
        const auto fields = KeyFieldsOf(definition);
        if (!SameText(definition.indexName, name) || fields.empty()) {
            continue;
        }
        const TDOVUDUFieldDefinition& field = cursor->GetFieldDefinition(fields.front(), FieldScope::Physical);
        // The number bounds below are built for four-byte keys, so an integer field indexed at
        // another size is refused.
        if (field.dataType != type || (type == DataType::Integer && GetIndexedSize(field) != 4)) {
            return std::nullopt;
        }
        return FirstKeyField{*cursor, pos, field, definition.keyCaseInsensitive};
    }
    return std::nullopt;
}

void VisitRecords(const FirstKeyField& first, const Bytes& low, const Bytes& high,
                  const std::function<void(int record)>& visit) {
    // The visitor cannot stop this walk: returning true carries it on to the upper bound.
    first.cursor.ForEachIndexKey(first.indexPos, {{low}, {high}}, [&](ConstByteSpan, std::int32_t record) {
        visit(record);
        return true;
    });
}

}  // namespace

bool ForEachShownRow(TDOVUDUDataSet& rows, const platform::Bookmark& after,
                     const std::function<bool(const platform::Bookmark& bookmark, int record)>& visit) {
    TDOVUDULocalCursor* cursor = LocalCursorOf(rows);
    // An empty bookmark means no starting point and is let through. One of another length than the
    // cursor's own cannot be a position in it, so the walk is refused.
    if (cursor == nullptr || (!after.empty() && std::ssize(after) != cursor->BookmarkSize())) {
        return false;
    }
    // One buffer serves all the rows, which saves an allocation for each; a visitor that wants to
    // keep a bookmark must copy it.
    platform::Bookmark bookmark;
    return cursor->ForEachVisibleKey(AsBytes(after), [&](ConstByteSpan key, std::int32_t record) {
        bookmark.assign(reinterpret_cast<const char*>(key.data()), key.size());
        return visit(bookmark, record);
    });
}

bool ForEachShownRun(TDOVUDUDataSet& rows, const platform::Bookmark& after,
                     const std::function<bool(int record)>& wanted,
                     const std::function<bool(int count, const platform::Bookmark& last)>& passed,
                     const std::function<bool(const platform::Bookmark& bookmark, int record)>& visit) {
    TDOVUDULocalCursor* cursor = LocalCursorOf(rows);
    if (cursor == nullptr || (!after.empty() && std::ssize(after) != cursor->BookmarkSize())) {
        return false;
    }
    platform::Bookmark bookmark;
    // Both callbacks get a reference to the same buffer, so what one call received is overwritten
    // by the next.
    const auto take = [&](ConstByteSpan key) -> const platform::Bookmark& {
        bookmark.assign(reinterpret_cast<const char*>(key.data()), key.size());
        return bookmark;
    };
    return cursor->ForEachVisibleRun(
        AsBytes(after), wanted, [&](int count, ConstByteSpan last) { return passed(count, take(last)); },
        [&](ConstByteSpan key, std::int32_t record) { return visit(take(key), record); });
}

bool ForEachKeyText(TDOVUDUTable& table, const QString& index,
                    const std::function<void(std::string_view text, int record)>& visit) {
    const auto first = FirstKeyFieldOf(table, index, DataType::String);
    if (!first) {
        return false;
    }
    // The key holds only the indexed part of the field, so that is as much text as a visitor can
    // get.
    const auto size = static_cast<std::size_t>(GetIndexedSize(first->field));
    first->cursor.ForEachIndexKey(first->indexPos, {}, [&](ConstByteSpan key, std::int32_t record) {
        const std::string_view value = AsText(key.subspan(kFirstValueOffset, size));
        // A null reaches the visitor as an empty text and cannot be told from one. The text points
        // into the key, so it must be copied to be kept.
        visit(key.front() == 0 ? std::string_view() : UpToTerminator(value), record);
        return true;
    });
    return true;
}

bool ForEachRecordOfNumbers(TDOVUDUTable& table, const QString& index, qint64 low, qint64 high,
                            const std::function<void(int record)>& visit) {
    const auto first = FirstKeyFieldOf(table, index, DataType::Integer);
    if (!first) {
        return false;
    }
    // Such a range holds no stored number, which is a full answer, hence true. Without this test
    // the clamp below would turn 3000000000 to 4000000000 into 2147483647 at both ends and find
    // records with that number.
    if (low > high || high < kLowestNumber || low > kHighestNumber) {
        return true;
    }
    // Builds the flag byte for a value that is not null and the number in key form. The clamp
    // serves ranges that lie partly outside: 5 to 3000000000 becomes 5 to 2147483647.
    const auto bound = [](qint64 number) {
        Bytes key(kFirstValueOffset + 4);
        key[0] = 1;
        FlipIntegerBits(static_cast<std::int32_t>(std::clamp(number, kLowestNumber, kHighestNumber)),
                        &key[kFirstValueOffset]);
        return key;
    };
    VisitRecords(*first, low <= kLowestNumber ? Bytes() : bound(low), bound(high), visit);
    return true;
}

// Takes two seeks in the tree, one from each end, in place of a walk over all the keys.
std::optional<std::pair<qint64, qint64>> LowestAndHighestNumbers(TDOVUDUTable& table, const QString& index) {
    const auto first = FirstKeyFieldOf(table, index, DataType::Integer);
    if (!first) {
        return std::nullopt;
    }
    const auto bound = [](std::int32_t number) {
        Bytes key(kFirstValueOffset + 4);
        key[0] = 1;
        FlipIntegerBits(number, &key[kFirstValueOffset]);
        return key;
    };
    // Undoes the key form: the highest byte comes first and the sign bit is flipped, so that
    // comparing bytes puts negative numbers first. The bytes 80 00 00 05 give 5, and 7F FF FF FF
    // gives -1.
    const auto numberOf = [](const Byte* key) {
        std::uint32_t bits = 0;
        for (int i = 0; i < 4; ++i) {
            bits = (bits << 8) | key[kFirstValueOffset + i];
        }
        return qint64{static_cast<std::int32_t>(bits ^ 0x8000'0000U)};
    };
    // The flag byte 1 puts this bound above the null keys, whose flag is 0, so the forward seek
    // passes them by.
    const Bytes low = bound(std::numeric_limits<std::int32_t>::min());
    const Bytes high = bound(std::numeric_limits<std::int32_t>::max());
    // Both seeks and the decoding of their keys happen inside one Read; only plain numbers leave
    // it.
    return first->cursor.Read([&] {
        const BTree tree = first->cursor.Tree(first->indexPos);
        const LeafEntry lowest = tree.Seek({low}, ReadDirection::Forward);
        const LeafEntry highest = tree.Seek({high}, ReadDirection::Backward);
        // With no keys, or only null ones, the result is 1 and 0. ForEachRecordOfNumbers takes a
        // low above the high as an empty range, so the pair can be passed on as it is.
        if (!lowest || !highest || lowest.Key()[0] == 0 || highest.Key()[0] == 0) {
            return std::pair<qint64, qint64>(1, 0);
        }
        return std::pair(numberOf(lowest.Key()), numberOf(highest.Key()));
    });
}

bool ForEachRecordOfText(TDOVUDUTable& table, const QString& index, const QString& text,
                         const std::function<void(int record)>& visit) {
    const auto first = FirstKeyFieldOf(table, index, DataType::String);
    // A text without an ANSI form gets false and not an empty result, so the caller has to compare
    // some other way.
    if (!first || !platform::IsAnsi(text)) {
        return false;
    }
    const std::string bytes = platform::ToAnsi(text);
    const auto size = static_cast<std::size_t>(GetIndexedSize(first->field));
    if (bytes.size() >= size || bytes.find('\0') != std::string::npos) {
        return true;  // no stored value is so long
    }
    // Zeros fill the value up to the indexed size, so that a short text gives a key part of full
    // width.
    Bytes value(size);
    std::ranges::copy(bytes, value.begin());
    Bytes key(kFirstValueOffset + size);
    key[0] = 1;
    PrepareDataForIndex(first->field, value.data(), &key[kFirstValueOffset], first->caseInsensitive);
    // With the same key at both ends, the walk is limited to this one value.
    VisitRecords(*first, key, key, visit);
    return true;
}

namespace {

// The number of the field, when the table's full-text index keeps its pieces.
std::optional<int> FieldWithPieces(TDOVUDULocalCursor& cursor, const QString& field) {
    const TextIndex index(cursor, cursor.IndexFile());
    const std::string name = platform::ToAnsi(field);
    const auto indexed = std::ranges::find_if(index.IndexedFields(), [&](std::int16_t fieldNum) {
        return SameText(cursor.GetFieldDefinition(fieldNum, FieldScope::Physical).fieldName, name);
    });
    if (!index.KeepsPieces() || indexed == index.IndexedFields().end()) {
        return std::nullopt;
    }
    return *indexed;
}

}  // namespace

// The records whose field holds every piece of the text. The pieces may stand apart there, so a
// caller who needs the whole text must still compare it. No value means that the index cannot
// answer; an empty list means that no record has them all.
std::optional<std::vector<int>> RecordsWithPieces(TDOVUDUTable& table, const QString& field, std::string_view text) {
    TDOVUDULocalCursor* cursor = LocalCursorOf(table);
    const std::vector<std::string> pieces = PiecesOf(text);
    const std::optional<int> fieldNum = cursor ? FieldWithPieces(*cursor, field) : std::nullopt;
    if (!fieldNum || pieces.empty()) {
        return std::nullopt;
    }
    std::vector<int> records, found, both;
    for (std::size_t i = 0; i < pieces.size(); ++i) {
        const Bytes key = TextIndex::WordKey(*fieldNum, pieces[i]);
        found.clear();
        cursor->ForEachIndexKey(kTextIndexPos, {{key}, {key}}, [&](ConstByteSpan, std::int32_t record) {
            found.push_back(record);
            return true;
        });
        // The intersection needs both lists in ascending order: 2, 5, 9 and 5, 9, 12 leave 5, 9.
        std::ranges::sort(found);
        if (i == 0) {
            records.swap(found);
        } else {
            both.clear();
            std::ranges::set_intersection(records, found, std::back_inserter(both));
            records.swap(both);
        }
        // Further pieces can only shorten the list, so an empty one is final.
        if (records.empty()) {
            break;
        }
    }
    return records;
}

bool OpenedHere(const TDOVUDUDataSet& rows) {
    return LocalCursorOf(rows) != nullptr;
}

std::optional<std::size_t> PieceLengthOf(TDOVUDUTable& table) {
    const TDOVUDULocalCursor* cursor = LocalCursorOf(table);
    if (cursor == nullptr || !cursor->GetIndexDefinition(kTextIndexPos).keyPieces) {
        return std::nullopt;
    }
    return kPieceLength;
}

// Counts index entries and not distinct pieces: a piece found in three records counts three times.
std::optional<std::int64_t> CountOfPieces(TDOVUDUTable& table, const QString& field) {
    TDOVUDULocalCursor* cursor = LocalCursorOf(table);
    const std::optional<int> fieldNum = cursor ? FieldWithPieces(*cursor, field) : std::nullopt;
    if (!fieldNum) {
        return std::nullopt;
    }
    const Bytes key = TextIndex::WordKey(*fieldNum, "");
    // Cut to the field's part, the key serves as both bounds and takes in the field's entries
    // whatever their piece. The bound only refers to the key, which must therefore outlive the
    // walk.
    const KeyBound ofField{std::span(key).first(kTextFieldKeySize)};
    std::int64_t count = 0;
    cursor->ForEachIndexKey(kTextIndexPos, {ofField, ofField}, [&](ConstByteSpan, std::int32_t) {
        ++count;
        return true;
    });
    return count;
}

}  // namespace dovudu
