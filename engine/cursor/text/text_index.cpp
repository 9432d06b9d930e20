#include "engine/cursor/text/text_index.h"

#include <algorithm>
#include <array>

#include "engine/base/key_encoding.h"
#include "engine/cursor/cursor.h"
#include "engine/cursor/text/text_pieces.h"

namespace dovudu {
namespace {

// A key is a not-null flag, the field number, the zero-filled word and the record ID.
constexpr std::size_t kFieldOffset = 1;
constexpr std::size_t kWordOffset = kTextFieldKeySize;
constexpr std::size_t kRecordIdKeyOffset = kWordOffset + kMaxWordLength + 1;

using TextKey = std::array<Byte, kRecordIdKeyOffset + kKeySuffixSize>;

TextKey MakeKey(int fieldNum, std::string_view word, std::int32_t recordId) {
    TextKey key{1};
    FlipWordBits(static_cast<std::uint16_t>(fieldNum), &key[kFieldOffset]);
    std::ranges::copy(word.substr(0, kMaxWordLength), &key[kWordOffset]);
    FlipIntegerBits(recordId, &key[kRecordIdKeyOffset]);
    return key;
}

KeyBound WordBound(const TextKey& key) {
    return {std::span(key).first(kRecordIdKeyOffset)};
}

std::string_view ValueAt(const IndexedTexts& texts, std::size_t position) {
    return position < texts.values.size() ? texts.values[position] : std::string_view();
}

}  // namespace

IndexedTexts TextIndex::TextsOf(ConstByteSpan record) const {
    IndexedTexts texts{GetRecordID(record.data())};
    for (const int fieldNum : IndexedFields()) {
        const auto stored = cursor_.GetField(fieldNum, record, FieldScope::Physical);
        if (stored && Field(fieldNum).IsBlob()) {
            texts.values.emplace_back(AsText(cursor_.GetBlobValue(Field(fieldNum), record)));
        } else {
            texts.values.emplace_back(AsText(stored.value_or(ConstByteSpan())));
        }
    }
    return texts;
}

bool TextIndex::VerifyTextIndexes(ConstByteSpan record, std::int32_t recordNumber) const {
    const IndexedTexts texts = TextsOf(record);
    for (std::size_t i = 0; i < texts.values.size(); ++i) {
        const KeyLayout keys = KeyLayout::ForText(cursor_.LocaleID());
        const BTree tree(file_, kTextIndexPos, keys);
        const int fieldNum = IndexedFields()[i];
        for (const std::string& word : KeysOf(fieldNum, texts.values[i])) {
            if (tree.FindRecord(MakeKey(fieldNum, word, texts.recordId).data()) != recordNumber) {
                return false;
            }
        }
    }
    return true;
}

std::optional<IndexMatches> TextIndex::Search(int fieldNum, std::string_view searchText, int recordsUsed) const {
    if (KeepsPieces()) {
        return std::nullopt;
    }
    const WordRules rules(cursor_);
    const KeyLayout keys = KeyLayout::ForText(cursor_.LocaleID());
    const BTree tree(file_, kTextIndexPos, keys);
    std::optional<SparseBitmap> records;
    bool exact = true;
    for (const SearchWord& word : rules.SearchWords(Field(fieldNum).fieldName, searchText)) {
        // The index lacks the stop words that a prefix would match.
        if (word.isPrefix && rules.MatchesAStopWord(word)) {
            exact = false;
            continue;
        }
        std::string last = word.text;
        if (word.isPrefix) {
            last.resize(kMaxWordLength, rules.Locale().GetCharMap().back());
            exact = exact && cursor_.LocaleID() == 0;
        }
        const TextKey low = MakeKey(fieldNum, word.text, 0);
        const TextKey high = MakeKey(fieldNum, last, 0);
        SparseBitmap found(recordsUsed);
        tree.ForEach({WordBound(low), WordBound(high)},
                     [&](const Byte*, std::int32_t number) { found.SetBit(number); });
        if (records) {
            found.AndBits(*records);
        }
        records = std::move(found);
    }
    return records ? std::optional(IndexMatches{std::move(*records), exact}) : std::nullopt;
}

Bytes TextIndex::WordKey(int fieldNum, std::string_view word) {
    const TextKey key = MakeKey(fieldNum, word, 0);
    return {key.begin(), key.begin() + kRecordIdKeyOffset};
}

bool TextIndex::KeepsPieces() const {
    return file_.GetIndexDefinition(kTextIndexPos).keyPieces;
}

std::vector<std::string> TextIndex::KeysOf(int fieldNum, std::string_view value) const {
    // The pieces stand for the value as stored, so that a search finds in them what it finds in the value: no hook
    // of the application's changes them.
    return KeepsPieces() ? PiecesOf(value) : WordRules(cursor_).IndexedWords(Field(fieldNum).fieldName, value);
}

std::vector<std::string> TextIndex::Without(const std::vector<std::string>& keys,
                                            const std::vector<std::string>& others) const {
    std::vector<std::string> rest;
    if (KeepsPieces()) {
        std::ranges::set_difference(keys, others, std::back_inserter(rest));
    } else {
        std::ranges::set_difference(keys, others, std::back_inserter(rest), WordRules(cursor_).Order());
    }
    return rest;
}

std::span<const std::int16_t> TextIndex::IndexedFields() const {
    return KeyFieldsOf(file_.GetIndexDefinition(kTextIndexPos));
}

const TDOVUDUFieldDefinition& TextIndex::Field(int fieldNum) const {
    return cursor_.GetFieldDefinition(fieldNum, FieldScope::Physical);
}

// The application's hooks may have changed since a key was added, so neither its presence nor its absence is relied on.
bool TextIndex::Replace(const IndexedTexts& before, const IndexedTexts& after, std::int32_t recordNumber) {
    const bool sameId = before.recordId == after.recordId;
    bool changed = false;
    for (std::size_t i = 0; i < IndexedFields().size(); ++i) {
        if (sameId && ValueAt(before, i) == ValueAt(after, i)) {
            continue;
        }
        const KeyLayout keys = KeyLayout::ForText(cursor_.LocaleID());
        BTree tree(file_, kTextIndexPos, keys);
        const int fieldNum = IndexedFields()[i];
        const auto oldWords = KeysOf(fieldNum, ValueAt(before, i));
        const auto newWords = KeysOf(fieldNum, ValueAt(after, i));
        for (const std::string& word : sameId ? Without(oldWords, newWords) : oldWords) {
            if (const TextKey key = MakeKey(fieldNum, word, before.recordId); tree.FindRecord(key.data()) != 0) {
                tree.RemoveIndexKey(key.data());
                changed = true;
            }
        }
        for (const std::string& word : sameId ? Without(newWords, oldWords) : newWords) {
            if (const TextKey key = MakeKey(fieldNum, word, after.recordId); tree.FindRecord(key.data()) == 0) {
                tree.AddIndexKey(key.data(), recordNumber);
                changed = true;
            }
        }
    }
    return changed;
}

}  // namespace dovudu
