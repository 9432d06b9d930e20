#pragma once

#include <array>
#include <cstdint>
#include <string>

#include "engine/base/bytes.h"
#include "engine/base/types.h"

namespace dovudu {

inline constexpr int kIndexDefinitionSize = 768;

// Index positions: 0 is the primary index, 1 to 30 are the secondary ones, 31 is the full-text index.
inline constexpr int kPrimaryIndexPos = 0;
inline constexpr int kMaxSecondaryIndexes = 30;
inline constexpr int kTextIndexPos = 31;
inline constexpr int kIndexPositions = 32;

enum class KeyCompression : Byte { None, Duplicate, Trailing, Full };

struct TDOVUDUIndexDefinition {
    std::string indexName;  // empty for the primary index
    int keySize = 0;        // with the record ID that ends a non-unique key
    bool keyDescending = false;
    bool keyCaseInsensitive = false;
    bool keyUnique = false;
    KeyCompression keyCompressionType = KeyCompression::None;
    int keyFieldCount = 0;
    std::array<bool, kMaxKeyFields> keyDescendingFields{};
    std::array<std::int16_t, kMaxKeyFields> keyFields{};  // field numbers, from element 0 to the first 0
    bool noKeyStatistics = false;
    // Of the full-text index: its keys are the pieces of three characters of each text, folded, not its words.
    bool keyPieces = false;
    bool nameTooLong = false;  // read from a file whose name claims more than 60 characters; the name holds what fits

    bool operator==(const TDOVUDUIndexDefinition&) const = default;
};

// By index position; unused positions are empty.
using IndexDefinitions = std::array<TDOVUDUIndexDefinition, kIndexPositions>;

// Both work on kIndexDefinitionSize bytes.
void EncodeIndexDefinition(const TDOVUDUIndexDefinition& index, Byte* target);
TDOVUDUIndexDefinition DecodeIndexDefinition(const Byte* source);

// The primary index of a table that defines none: on the record ID.
TDOVUDUIndexDefinition AutoPrimaryIndexDefinition();
// The full-text index, without fields.
TDOVUDUIndexDefinition EmptyTextIndexDefinition();

}  // namespace dovudu
