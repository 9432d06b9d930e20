/*
 * Turns the fields of a record into an index key and compares such keys. The constructor resolves
 * an index definition into parts, and BuildKey writes for each a flag byte and the encoded value,
 * then the record ID if the index is not unique. Values are encoded so that comparing bytes gives
 * their order. Descending parts and strings under a locale need CompareParts instead, and
 * bytewise_ tells whether a layout has neither.
 */
#include "engine/cursor/index/key_layout.h"

#include <algorithm>
#include <cstdint>
#include <utility>

#include "engine/base/key_encoding.h"
#include "engine/base/text/strings.h"
#include "engine/base/values/numbers.h"
#include "engine/storage/format/record_layout.h"

namespace dovudu {
namespace {

// Fills the whole size: "ab" in 5 bytes becomes a, b and three zeros. What the record holds after
// the terminator thus never reaches the key, and a shorter string sorts before a longer one that
// begins with it.
void EncodeString(const Byte* value, int size, Byte* key, bool caseInsensitive) {
    const std::string_view text = UpToTerminator(AsText({value, static_cast<std::size_t>(size)}));
    Byte* const end =
        caseInsensitive ? std::ranges::transform(text, key, UpperChar).out : std::copy_n(value, text.size(), key);
    std::fill(end, key + size, 0);
}

// Records hold numbers with the low byte first, which does not sort as bytes: 256 starts with 0
// and would come before 1. The Flip functions write them in a form that does. Types without a case
// are copied as they are.
void EncodeValue(DataType type, const Byte* value, int size, Byte* key, bool caseInsensitive) {
    switch (type) {
        case DataType::String: return EncodeString(value, size, key, caseInsensitive);
        case DataType::Date:
        case DataType::Integer:
        case DataType::Time: return FlipIntegerBits(ReadLE<std::int32_t>(value), key);
        case DataType::Boolean:
        case DataType::Word: return FlipWordBits(ReadLE<std::uint16_t>(value), key);
        case DataType::SmallInt: return FlipSmallIntBits(ReadLE<std::int16_t>(value), key);
        case DataType::Float:
        case DataType::TimeStamp: return FlipFloatBits(ReadLE<double>(value), key);
        case DataType::Bcd: return FlipCurrencyBits(TBCDToCurr(value).scaled, key);
        case DataType::LargeInt: return FlipLargeIntBits(ReadLE<std::int64_t>(value), key);
        default: std::copy_n(value, size, key);
    }
}

// memcmp promises only the sign of its result, so it is brought to -1, 0 or 1 before CompareParts
// may negate it.
int Sign(int value) {
    return (value > 0) - (value < 0);
}

}  // namespace

// Writes the bare value, without the flag byte or the record ID that BuildKey adds. The key needs
// room for the indexed size of the field.
void PrepareDataForIndex(const TDOVUDUFieldDefinition& field, const Byte* value, Byte* key, bool caseInsensitive) {
    EncodeValue(field.dataType, value, GetIndexedSize(field), key, caseInsensitive);
}

// The record ID and record hash are not in the table's field list, so they are answered apart.
// Otherwise the result points into the given fields and lives no longer than they do; it is null
// for an unknown number.
const TDOVUDUFieldDefinition* FindKeyField(std::span<const TDOVUDUFieldDefinition> fields, int fieldNum) {
    if (fieldNum == kRecordIdField || fieldNum == kRecordHashField) {
        return &PseudoField(fieldNum);
    }
    const auto found = std::ranges::find(fields, fieldNum, &TDOVUDUFieldDefinition::fieldNum);
    return found == fields.end() ? nullptr : &*found;
}

// A view into the definition itself, which must outlive it. It ends before the first 0, or covers
// the whole list if there is none.
std::span<const std::int16_t> KeyFieldsOf(const TDOVUDUIndexDefinition& index) {
    return {index.keyFields.begin(), std::ranges::find(index.keyFields, 0)};
}

KeyLayout::KeyLayout(const TDOVUDUIndexDefinition& index, std::span<const TDOVUDUFieldDefinition> fields, int localeId)
    : unique_(index.keyUnique),
      caseInsensitive_(index.keyCaseInsensitive),
      locale_(localeId == 0 ? nullptr : &GetLocale(localeId)) {
    for (const int fieldNum : KeyFieldsOf(index)) {
        const TDOVUDUFieldDefinition* field = FindKeyField(fields, fieldNum);
        if (field == nullptr) {
            break;  // A damaged definition: its keys will not have the size of those in its pages.
        }
        // A field of the table has a null flag byte in the record just before its value; the
        // pseudo fields have none. The value offset skips that byte, while the stored offset and
        // size include it.
        const bool nullable = fieldNum > 0;
        const Part& part = parts_.emplace_back(Part{.type = field->dataType,
                                                    .size = GetIndexedSize(*field),
                                                    .valueOffset = field->offset + (nullable ? 1 : 0),
                                                    .storedOffset = field->offset,
                                                    .storedSize = (nullable ? 1 : 0) + field->dataSize,
                                                    .nullable = nullable,
                                                    .descending = index.keyDescendingFields[parts_.size()]});
        // One descending part, or one string under a locale, rules out plain byte order for the
        // whole key.
        bytewise_ = bytewise_ && !part.descending && !(locale_ != nullptr && part.type == DataType::String);
    }
    keySize_ = PrefixLength(FieldCount()) + (unique_ ? 0 : kKeySuffixSize);
}

KeyLayout KeyLayout::ForText(int localeId) {
    // The field number's second byte stands where an ordinary key has the flag of its second part.
    constexpr int kWordSize = 61;
    KeyLayout layout;
    layout.parts_ = {{.type = DataType::Bytes, .size = 1}, {.type = DataType::String, .size = kWordSize}};
    // The prefix is 1 + 1 for the first part and 1 + 61 for the word, 64 bytes in all, before the
    // suffix.
    layout.keySize_ = layout.PrefixLength(2) + kKeySuffixSize;
    layout.unique_ = false;
    layout.bytewise_ = localeId == 0;
    layout.locale_ = localeId == 0 ? nullptr : &GetLocale(localeId);
    return layout;
}

// With parts of 4 and 20 bytes, one field gives 5, and one field with a partial length of 3 gives
// 5 + 1 + 3 = 9. A partial length is capped at the size of the string, and a next part of another
// type counts in full.
int KeyLayout::PrefixLength(int fieldCount, int partialLength) const {
    int length = 0;
    for (int i = 0; i < std::min(fieldCount, FieldCount()); ++i) {
        length += 1 + parts_[i].size;
    }
    if (partialLength > 0 && fieldCount < FieldCount()) {
        const Part& next = parts_[fieldCount];
        length += 1 + (next.type == DataType::String ? std::min(partialLength, next.size) : next.size);
    }
    return length;
}

// The key must have room for keySize_ bytes. A null gets flag 0 and a value flag 1, so nulls come
// first in an ascending part.
void KeyLayout::BuildKey(const Byte* record, Byte* key) const {
    for (const Part& part : parts_) {
        const Byte* value = record + part.valueOffset;
        *key++ = !part.nullable || value[-1] != 0 ? 1 : 0;
        // Most keys are of whole numbers, built for each row written and read: those go without the call.
        if (part.type == DataType::Integer) {
            FlipIntegerBits(ReadLE<std::int32_t>(value), key);
        } else {
            EncodeValue(part.type, value, part.size, key, caseInsensitive_);
        }
        key += part.size;
    }
    // The record ID keeps keys with equal fields apart and puts them in a fixed order.
    if (!unique_) {
        FlipIntegerBits(GetRecordID(record), key);
    }
}

// Compares the stored bytes without building keys. True means equal keys, but false does not prove
// different ones: "ab" and "AB" differ here, yet give the same key when case is ignored.
bool KeyLayout::SameKeyFields(const Byte* record, const Byte* other) const {
    for (const Part& part : parts_) {
        if (std::memcmp(record + part.storedOffset, other + part.storedOffset, part.storedSize) != 0) {
            return false;
        }
    }
    return unique_ || GetRecordID(record) == GetRecordID(other);
}

Bytes KeyLayout::KeyOf(ConstByteSpan record) const {
    Bytes key(keySize_);
    BuildKey(record.data(), key.data());
    return key;
}

int KeyLayout::CompareBytes(const Byte* key, const Byte* prefix, std::size_t size) {
    if (size >= sizeof(std::uint64_t)) {
        // The swap makes the first byte count most, so that one comparison of whole numbers orders
        // eight bytes as memcmp would. A size of 13 takes this step and leaves 5 bytes for memcmp.
        const std::uint64_t ours = __builtin_bswap64(ReadLE<std::uint64_t>(key));
        const std::uint64_t theirs = __builtin_bswap64(ReadLE<std::uint64_t>(prefix));
        if (ours != theirs) {
            return ours < theirs ? -1 : 1;
        }
        key += sizeof(std::uint64_t);
        prefix += sizeof(std::uint64_t);
        size -= sizeof(std::uint64_t);
    }
    return std::memcmp(key, prefix, size);
}

// Answers 0 when the key begins with the prefix, which may end inside a part. A prefix of 9 bytes
// over parts of 4 and 20 is compared as 5 bytes and then 4.
int KeyLayout::CompareParts(const Byte* key, ConstByteSpan prefix, bool foldCutString) const {
    for (const Part& part : parts_) {
        if (prefix.empty()) {
            return 0;
        }
        const std::size_t length = std::min<std::size_t>(1 + part.size, prefix.size());
        int order = 0;
        // If the flags differ, one side is null and the bytes decide; the locale is asked only
        // when they agree.
        if (locale_ != nullptr && part.type == DataType::String && key[0] == prefix[0]) {
            const bool cut = std::cmp_less(length, part.size);
            order = locale_->Compare(UpToTerminator(AsText({key + 1, length - 1})),
                                     UpToTerminator(AsText(prefix.subspan(1, length - 1))), cut && foldCutString);
        } else {
            order = Sign(std::memcmp(key, prefix.data(), length));
        }
        if (order != 0) {
            return part.descending ? -order : order;
        }
        key += length;
        prefix = prefix.subspan(length);
    }
    // What is left of the prefix is the record ID, which is ascending even when the parts are
    // descending.
    return prefix.empty() ? 0 : std::memcmp(key, prefix.data(), prefix.size());
}

}  // namespace dovudu
