#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/cursor/index/btree.h"
#include "engine/cursor/index/index_matches.h"
#include "engine/cursor/text/word_rules.h"

namespace dovudu {

// A key begins with these bytes for its field, a not-null flag and the field's number, before its word.
inline constexpr std::size_t kTextFieldKeySize = 3;

// The values of one record's text-indexed fields, in the order of the index.
struct IndexedTexts {
    std::int32_t recordId = 0;
    std::vector<std::string> values;
};

// The full-text index of a table: one key for each word of each text-indexed field of each record, or where the index
// is told to keep pieces (text_pieces.h), one for each piece of three characters.
// A light view, made where it is needed; the rules of BTree for reading and writing hold. Without text-indexed fields
// it does nothing and costs nothing.
class TextIndex {
public:
    TextIndex(TDOVUDUCursor& cursor, TDOVUDUIndexFile& file) : cursor_(cursor), file_(file) {}

    // Memos are read through the cursor, so take a record's old texts before its BLOBs are replaced or freed.
    IndexedTexts TextsOf(ConstByteSpan record) const;

    void AddTextIndexes(ConstByteSpan record, std::int32_t recordNumber) { Replace({}, TextsOf(record), recordNumber); }
    void RemoveTextIndexes(ConstByteSpan record) { Replace(TextsOf(record), {}, 0); }
    // Touches only the keys of words that came or went, and tells whether there were any.
    bool ModifyTextIndexes(const IndexedTexts& before, ConstByteSpan record, std::int32_t recordNumber) {
        return Replace(before, TextsOf(record), recordNumber);
    }
    // Whether the index has every key of the record.
    bool VerifyTextIndexes(ConstByteSpan record, std::int32_t recordNumber) const;

    // Calls visit(number, record) for each record of the table, until it answers false.
    using RecordVisit = std::function<bool(std::int32_t number, ConstByteSpan record)>;
    using EachRecord = std::function<void(const RecordVisit& visit)>;
    // Fills the empty index with the keys of every record, each page written once and full, as a record added to it
    // would have them, holding no more than `budget` bytes of keys and pages at once: the keys are sorted in groups of
    // no more than half of it, a group for each pass over the records after one that counts them, and `write` is
    // called to write the pages made whenever they pass a share of it.
    void Build(std::int64_t budget, const EachRecord& eachRecord, const std::function<void()>& write);

    // The records whose field matches a search text; none when the text has no word to look up, or the index keeps
    // pieces.
    std::optional<IndexMatches> Search(int fieldNum, std::string_view searchText, int recordsUsed) const;
    bool KeepsPieces() const;
    std::span<const std::int16_t> IndexedFields() const;
    // The key of a field's word or piece without its record ID: the bound, both low and high, of its keys.
    static Bytes WordKey(int fieldNum, std::string_view word);

private:
    // What the index keeps of a field's value: its pieces or its words, sorted as KeyOrder has it.
    std::vector<std::string> KeysOf(int fieldNum, std::string_view value) const;
    std::vector<std::string> Without(const std::vector<std::string>& keys,
                                     const std::vector<std::string>& others) const;
    const TDOVUDUFieldDefinition& Field(int fieldNum) const;
    bool Replace(const IndexedTexts& before, const IndexedTexts& after, std::int32_t recordNumber);

    TDOVUDUCursor& cursor_;
    TDOVUDUIndexFile& file_;
};

}  // namespace dovudu
