/*
 * Converts index definitions to and from their 768 stored bytes, through one layout description
 * that serves both directions, and supplies the two definitions that start from fixed values.
 */
#include "engine/storage/format/index_definition.h"

#include "engine/storage/format/field_definition.h"
#include "engine/storage/format/layout_codec.h"

namespace dovudu {
namespace {

void Describe(const auto& codec, auto& index) {
    codec.Text(0, kMaxNameLength, index.indexName);
    At<std::uint16_t>(codec, 61, index.keySize);
    At<Byte>(codec, 126, index.keyDescending);
    At<Byte>(codec, 127, index.keyCaseInsensitive);
    At<Byte>(codec, 128, index.keyUnique);
    At<Byte>(codec, 129, index.keyCompressionType);
    At<Byte>(codec, 130, index.keyFieldCount);
    for (std::size_t i = 0; i < kMaxKeyFields; ++i) {
        At<Byte>(codec, 131 + i, index.keyDescendingFields[i]);
        // Flags take one byte each and field numbers two, so for i = 2 they are at 133 and 263.
        // Signed, as kRecordIdField is -1.
        At<std::int16_t>(codec, 259 + 2 * i, index.keyFields[i]);
    }
    At<Byte>(codec, 515, index.noKeyStatistics);
    At<Byte>(codec, 516, index.keyPieces);  // zero in files made before pieces were kept
}

}  // namespace

void EncodeIndexDefinition(const TDOVUDUIndexDefinition& index, Byte* target) {
    // The layout doesn't cover every byte, so the rest of the target would keep its old content.
    std::fill_n(target, kIndexDefinitionSize, 0);
    Describe(LayoutWriter{target}, index);
}

TDOVUDUIndexDefinition DecodeIndexDefinition(const Byte* source) {
    TDOVUDUIndexDefinition index;
    Describe(LayoutReader{source}, index);
    // Replaces the name that Describe has just read; nameTooLong itself is never stored.
    if (std::optional<std::string> name = ReadOverlongShortString(source, kMaxNameLength)) {
        index.indexName = std::move(*name);
        index.nameTooLong = true;
    }
    return index;
}

TDOVUDUIndexDefinition AutoPrimaryIndexDefinition() {
    return {.keySize = 5, .keyUnique = true, .keyFieldCount = 1, .keyFields = {kRecordIdField}};
}

TDOVUDUIndexDefinition EmptyTextIndexDefinition() {
    return {
        .indexName = "Sys Text", .keySize = 68, .keyCompressionType = KeyCompression::Full, .noKeyStatistics = true};
}

}  // namespace dovudu
