#pragma once

#include <cstring>
#include <span>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/base/text/locale.h"
#include "engine/storage/format/field_definition.h"
#include "engine/storage/format/index_definition.h"

namespace dovudu {

// The record ID that ends every key of a non-unique index.
inline constexpr int kKeySuffixSize = 4;

// One end of a run of keys: those that begin with `prefix`, or with `inclusive` off only those beyond them.
// The empty, inclusive prefix leaves the end open.
struct KeyBound {
    ConstByteSpan prefix;
    bool inclusive = true;
};

struct KeyRange {
    KeyBound low;
    KeyBound high;
};

// Writes a field's value, given as a record holds it, in the GetIndexedSize(field) bytes of its key form.
void PrepareDataForIndex(const TDOVUDUFieldDefinition& field, const Byte* value, Byte* key, bool caseInsensitive);

// The numbers of an index's key fields, and the definition behind one of them; null when `fields` has no such number.
std::span<const std::int16_t> KeyFieldsOf(const TDOVUDUIndexDefinition& index);
const TDOVUDUFieldDefinition* FindKeyField(std::span<const TDOVUDUFieldDefinition> fields, int fieldNum);

// How the keys of one index are built and ordered. A key is, for each key field, a flag byte (0 for NULL) and the
// value in key form; then the record ID, unless the index is unique.
class KeyLayout {
public:
    // No index: its keys have no bytes.
    KeyLayout() = default;
    // The index's key fields are among `fields`, by number.
    KeyLayout(const TDOVUDUIndexDefinition& index, std::span<const TDOVUDUFieldDefinition> fields, int localeId);
    // Of the full-text index: flag and field number, word, record ID. Its keys do not come from BuildKey.
    static KeyLayout ForText(int localeId);

    int KeySize() const { return keySize_; }
    int FieldCount() const { return static_cast<int>(parts_.size()); }
    bool Unique() const { return unique_; }
    // Whether keys are in the order of their bytes, so that memcmp can compare them.
    bool Bytewise() const { return bytewise_; }
    // The bytes that hold the first `fieldCount` fields and `partialLength` characters of the next.
    int PrefixLength(int fieldCount, int partialLength = 0) const;

    void BuildKey(const Byte* record, Byte* key) const;
    // True when the two records hold the same bytes in every key field, and have the same record ID where the key
    // ends with it, so that their keys are the same. False says nothing: keys may be the same for other bytes.
    bool SameKeyFields(const Byte* record, const Byte* other) const;
    Bytes KeyOf(ConstByteSpan record) const;

    // Below, at or above 0 as `key` comes before the keys that begin with `prefix`, is one, or comes after them.
    // Under a locale, a string that the prefix cuts short compares without case, since only so do its keys lie
    // together.
    int Compare(const Byte* key, ConstByteSpan prefix) const {
        if (prefix.empty()) {
            return 0;
        }
        return bytewise_ ? CompareBytes(key, prefix.data(), prefix.size()) : CompareParts(key, prefix, true);
    }
    // Whether the key begins with the prefix, also in case.
    bool BeginsWith(const Byte* key, ConstByteSpan prefix) const {
        return (bytewise_ ? Compare(key, prefix) : CompareParts(key, prefix, false)) == 0;
    }
    bool Below(const Byte* key, const KeyBound& low) const {
        return Compare(key, low.prefix) < (low.inclusive ? 0 : 1);
    }
    bool Above(const Byte* key, const KeyBound& high) const {
        return Compare(key, high.prefix) > (high.inclusive ? 0 : -1);
    }

private:
    struct Part {
        DataType type = DataType::Unknown;
        int size = 0;          // in the key, behind the flag byte
        int valueOffset = 0;   // in the record
        int storedOffset = 0;  // of the field in the record, with its null flag
        int storedSize = 0;
        bool nullable = true;
        bool descending = false;
    };

    int CompareParts(const Byte* key, ConstByteSpan prefix, bool foldCutString) const;
    // As memcmp. The first eight bytes, read as one number in the order of the bytes, mostly settle it at once: an
    // index page is searched by many comparisons, and memcmp for each costs more than the bytes.
    static int CompareBytes(const Byte* key, const Byte* prefix, std::size_t size);

    std::vector<Part> parts_;
    int keySize_ = 0;
    bool unique_ = true;
    bool caseInsensitive_ = false;
    bool bytewise_ = true;                   // no part is descending or collated
    const TDOVUDULocale* locale_ = nullptr;  // null for byte order
};

}  // namespace dovudu
