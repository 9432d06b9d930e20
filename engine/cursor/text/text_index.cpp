#include "engine/cursor/text/text_index.h"

#include <algorithm>
#include <array>
#include <numeric>
#include <stdexcept>
#include <tuple>
#include <unordered_map>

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

// A key while the index is built: its word by its place among the distinct words in key order, its record's ID and
// the record's number.
struct BuiltKey {
    std::uint32_t word;
    std::int32_t recordId;
    std::int32_t number;
};

// How many keys at most are handed to the tree at once.
constexpr std::size_t kKeysInAPart = 16384;
// The pages made are written whenever their blocks pass this share of the budget: a page holds its keys whole, so it
// takes some ten times its block while it is held, where a key of the index is a few bytes in its block.
constexpr std::int64_t kWrittenShare = 32;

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

void TextIndex::Build(std::int64_t budget, const EachRecord& eachRecord, const std::function<void()>& write) {
    const std::span<const std::int16_t> fields = IndexedFields();
    // A distinct word is its field's place in the index, as one byte, and the word as its key has it.
    std::string name;
    const auto forEachKey = [&](ConstByteSpan record, const auto& visit) {
        const IndexedTexts texts = TextsOf(record);
        for (std::size_t i = 0; i < fields.size(); ++i) {
            for (const std::string& word : KeysOf(fields[i], texts.values[i])) {
                name.assign(1, static_cast<char>(i));
                name.append(word, 0, kMaxWordLength);
                visit(name, texts.recordId);
            }
        }
    };

    // The first pass finds the distinct words and counts their keys.
    std::unordered_map<std::string, std::uint32_t> ids;
    std::vector<std::string> words;
    std::vector<std::int64_t> counts;
    eachRecord([&](std::int32_t, ConstByteSpan record) {
        forEachKey(record, [&](const std::string& word, std::int32_t) {
            const auto [at, added] = ids.try_emplace(word, static_cast<std::uint32_t>(words.size()));
            if (added) {
                words.push_back(word);
                counts.push_back(0);
            }
            ++counts[at->second];
        });
        return true;
    });
    const auto keyOf = [&](std::uint32_t id, std::int32_t recordId) {
        const std::string& word = words[id];
        return MakeKey(fields[static_cast<unsigned char>(word[0])], std::string_view(word).substr(1), recordId);
    };

    // The words in key order. Words that the locale's order holds equal share a rank: their keys go by record ID, and a
    // record keeps one key of them, that of the first in byte order, since the index holds no two equal keys.
    const KeyLayout keys = KeyLayout::ForText(cursor_.LocaleID());
    std::vector<TextKey> wordKeys;
    wordKeys.reserve(words.size());
    for (std::uint32_t id = 0; id < words.size(); ++id) {
        wordKeys.push_back(keyOf(id, 0));
    }
    const auto compare = [&](std::uint32_t a, std::uint32_t b) {
        return keys.Compare(wordKeys[a].data(), wordKeys[b]);
    };
    std::vector<std::uint32_t> order(words.size());
    std::iota(order.begin(), order.end(), 0U);
    std::ranges::sort(order, [&](std::uint32_t a, std::uint32_t b) {
        const int c = compare(a, b);
        return c != 0 ? c < 0 : words[a] < words[b];
    });
    std::vector<std::uint32_t> place(words.size());
    std::vector<std::uint32_t> rank(words.size());  // by place
    for (std::uint32_t at = 0; at < order.size(); ++at) {
        place[order[at]] = at;
        rank[at] = at == 0 ? 0 : rank[at - 1] + (compare(order[at - 1], order[at]) != 0 ? 1 : 0);
    }

    // Each further pass takes the keys of the words of a run of ranks, as many as half the budget holds (one rank at
    // least); the other half is left to the pages made of them.
    std::uint32_t nextPlace = 0;
    std::vector<BuiltKey> group;
    std::size_t taken = 0;
    const auto takeGroup = [&] {
        const std::uint32_t first = nextPlace;
        std::int64_t size = 0;
        while (nextPlace < order.size()) {
            std::uint32_t end = nextPlace;
            std::int64_t more = 0;
            for (; end < order.size() && rank[end] == rank[nextPlace]; ++end) {
                more += counts[order[end]] * static_cast<std::int64_t>(sizeof(BuiltKey));
            }
            if (size > 0 && size + more > budget / 2) {
                break;
            }
            size += more;
            nextPlace = end;
        }
        std::vector<BuiltKey>().swap(group);
        group.reserve(static_cast<std::size_t>(size) / sizeof(BuiltKey));
        eachRecord([&](std::int32_t number, ConstByteSpan record) {
            forEachKey(record, [&](const std::string& word, std::int32_t recordId) {
                const std::uint32_t at = place[ids.at(word)];
                if (at >= first && at < nextPlace) {
                    group.push_back({at, recordId, number});
                }
            });
            return true;
        });
        const auto before = [&](const BuiltKey& a, const BuiltKey& b) {
            return std::tuple(rank[a.word], a.recordId, a.word) < std::tuple(rank[b.word], b.recordId, b.word);
        };
        std::ranges::sort(group, before);
        const auto same = [&](const BuiltKey& a, const BuiltKey& b) {
            return rank[a.word] == rank[b.word] && a.recordId == b.recordId;
        };
        group.erase(std::ranges::unique(group, same).begin(), group.end());
        taken = 0;
    };

    Bytes part;
    const auto nextPart = [&]() -> ConstByteSpan {
        part.clear();
        if (file_.DirtyBytes() > budget / kWrittenShare) {
            write();
        }
        while (taken == group.size() && nextPlace < order.size()) {
            takeGroup();
        }
        for (; taken < group.size() && part.size() < kKeysInAPart * (sizeof(TextKey) + sizeof(std::int32_t)); ++taken) {
            const BuiltKey& built = group[taken];
            const TextKey key = keyOf(order[built.word], built.recordId);
            part.insert(part.end(), key.begin(), key.end());
            part.resize(part.size() + sizeof(std::int32_t));
            WriteLE<std::int32_t>(&part[part.size() - sizeof(std::int32_t)], built.number);
        }
        return part;
    };
    BTree tree(file_, kTextIndexPos, keys);
    if (!tree.BuildInOrder(nextPart)) {
        throw std::logic_error("The keys of a full-text index were built out of order");
    }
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
        // Under a locale, words that differ may have keys that the index holds equal, of which a record has one: a word
        // that stays may have had its key under one that went.
        const bool keyForEachWord = cursor_.LocaleID() == 0;
        for (const std::string& word : sameId&& keyForEachWord ? Without(newWords, oldWords) : newWords) {
            if (const TextKey key = MakeKey(fieldNum, word, after.recordId); tree.FindRecord(key.data()) == 0) {
                tree.AddIndexKey(key.data(), recordNumber);
                changed = true;
            }
        }
    }
    return changed;
}

}  // namespace dovudu
