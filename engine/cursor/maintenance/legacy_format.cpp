#include "engine/cursor/maintenance/legacy_format.h"

#include "engine/base/values/date_time.h"
#include "engine/storage/format/layout_codec.h"
#include "engine/storage/session/local_database_manager.h"

namespace dovudu {
namespace {

constexpr std::size_t kNameLength = 30;
constexpr std::size_t kTextLength = 50;
constexpr std::size_t kPasswordLength = 15;
constexpr int kKeyFields = 16;

StoredHeader DecodeLegacyHeader(ByteSpan bytes) {
    constexpr std::size_t kDescriptionOffset = 35;
    constexpr std::size_t kPasswordOffset = 87;
    const LayoutReader reader{bytes.data()};
    StoredHeader stored;
    TDOVUDUDataHeader& header = stored.header;
    At<std::uint32_t>(reader, 0, header.updateStamp);
    At<std::int32_t>(reader, 4, header.blobBlockSize);
    At<Byte>(reader, kVersionOffset, header.versionNum);
    At<std::int32_t>(reader, 9, header.nextFree);
    At<std::int32_t>(reader, 13, header.nextEnding);
    At<std::int32_t>(reader, 17, header.lastRecordId);
    At<std::uint16_t>(reader, 21, header.recordLength);
    At<std::uint16_t>(reader, 23, header.fieldCount);
    At<std::uint16_t>(reader, 25, header.blobFieldCount);
    At<double>(reader, 27, header.lastUpdated);
    At<Byte>(reader, 86, header.encrypted);
    At<std::int32_t>(reader, 103, header.localeId);  // The language, then the sort order.
    At<std::uint16_t>(reader, 107, header.userMajorVersion);
    At<std::uint16_t>(reader, 109, header.userMinorVersion);
    At<std::int32_t>(reader, 112, header.lastBlobSignature);
    if (header.encrypted) {
        V123DecryptBuffer(bytes.subspan(kDescriptionOffset, 1 + kTextLength), kLegacyHeaderKeys);
        V123DecryptBuffer(bytes.subspan(kPasswordOffset, 1 + kPasswordLength), kLegacyHeaderKeys);
        reader.Text(kPasswordOffset, kPasswordLength, stored.password);
    }
    reader.Text(kDescriptionOffset, kTextLength, header.description);
    header.lastUpdated += kDateTimeEpochDay;
    header.fileSignature = EngineManager().SignatureDigest();
    header.lastAutoIncId = header.lastRecordId;
    header.indexPageSize = kDefaultIndexPageSize;
    return stored;
}

void DecodeKeyFields(const Byte* source, TDOVUDUIndexDefinition& index) {
    for (int i = 0; i < kKeyFields; ++i) {
        index.keyFields[i] = ReadLE<std::int16_t>(source + 2 * i);
    }
}

TDOVUDUIndexDefinition DecodeLegacyIndex(const Byte* source, bool wideForm) {
    const LayoutReader reader{source};
    TDOVUDUIndexDefinition index;
    reader.Text(0, kNameLength, index.indexName);
    index.keySize = wideForm ? ReadLE<std::uint16_t>(source + 31) : source[31];
    const std::size_t flags = wideForm ? 33 : 32;
    At<Byte>(reader, flags, index.keyDescending);
    At<Byte>(reader, flags + 1, index.keyCaseInsensitive);
    At<Byte>(reader, flags + 2, index.keyUnique);
    if (wideForm) {
        At<Byte>(reader, 36, index.keyCompressionType);
    }
    At<Byte>(reader, wideForm ? 37 : 35, index.keyFieldCount);
    DecodeKeyFields(source + (wideForm ? 54 : 36), index);
    std::fill_n(index.keyDescendingFields.begin(), std::min(index.keyFieldCount, kKeyFields), index.keyDescending);
    return index;
}

}  // namespace

void V123DecryptBuffer(ByteSpan buffer, ScrambleKeys keys) {
    for (Byte& byte : buffer) {
        byte ^= keys.first++ ^ keys.second--;
    }
}

StoredHeader ReadStoredHeader(LocalDatabaseManager& database, const std::string& tableName) {
    TDOVUDUEngineFile file(database.FilesOf(tableName, EngineManager().settings.extensions).data, FileAccess::Shared);
    return ReadStoredHeader(database, file);
}

StoredHeader ReadStoredHeader(LocalDatabaseManager& database, TDOVUDUEngineFile& dataFile) {
    HeaderBytes bytes{};
    const auto size = static_cast<int>(dataFile.ReadSomeAt(0, bytes));
    const bool legacy = bytes[kVersionOffset] < kCurrentVersion;
    if (!ValidVersion(bytes[kVersionOffset])) {
        dataFile.Raise(DOVUDU_BADSIGNATURE);
    }
    if (size < (legacy ? kLegacyHeaderSize : kFileHeaderSize)) {
        dataFile.Raise(DOVUDU_READERR);
    }
    StoredHeader stored;
    if (legacy) {
        stored = DecodeLegacyHeader(bytes);
    } else {
        DecodeHeader(bytes, stored.header);
    }
    if (!EngineManager().AcceptsSignature(stored.header.fileSignature)) {
        dataFile.Raise(DOVUDU_BADSIGNATURE);
    }
    if (stored.header.encrypted) {
        LocalSessionManager& session = database.LocalSession();
        const auto password = legacy ? session.GetDataPassword(stored.password, true)
                                     : session.CheckForDigest(stored.header.digest, true);
        if (!password) {
            dataFile.Raise(DOVUDU_NOTSUFFTABLERIGHTS);
        }
        stored.password = password->Text();
    }
    return stored;
}

int LegacyFieldSize(int version) {
    return version < kVersion108 ? 265 : 768;
}

LegacyField DecodeLegacyField(const Byte* source, int version) {
    const LayoutReader reader{source};
    const std::size_t shift = version < kVersion108 ? 0 : 2;
    LegacyField legacy;
    TDOVUDUFieldDefinition& field = legacy.definition;
    At<std::int16_t>(reader, 0, field.fieldNum);
    reader.Text(2, kNameLength, field.fieldName);
    reader.Text(33, kTextLength, field.description);
    At<Byte>(reader, 84, field.dataType);
    At<Byte>(reader, 85, field.subType);
    At<Byte>(reader, 86, field.length);
    At<Byte>(reader, 87, field.decimals);
    At<Byte>(reader, 87 + shift, legacy.bcdDecimals);
    At<std::uint16_t>(reader, 88 + shift, legacy.offset);
    At<Byte>(reader, 90 + shift, field.required);
    if (version >= kVersion200) {
        At<Byte>(reader, 93, field.charCase);
    }
    reader.Text(92 + shift, kTextLength, field.minimum);
    reader.Text(143 + shift, kTextLength, field.maximum);
    reader.Text(194 + shift, kTextLength, field.defaultValue);
    if (field.IsBlob() && field.subType != SubType::Memo && field.subType != SubType::Graphic) {
        field.subType = SubType::None;
    }
    UpdateFieldSize(field);
    UpdateFieldDecimals(field);
    return legacy;
}

int LegacyIndexHeaderSize(int version) {
    return version < kVersion108 ? 2560 : 4096;
}

std::optional<LegacyIndexes> DecodeLegacyIndexes(ConstByteSpan header, int version) {
    const bool wideForm = version >= kVersion108;
    LegacyIndexes indexes{.updateStamp = ReadLE<std::uint32_t>(header.data()), .indexCount = header[13]};
    if (indexes.indexCount > kMaxSecondaryIndexes) {
        return std::nullopt;
    }
    for (int pos = 0; pos <= indexes.indexCount; ++pos) {
        indexes.definitions[pos] = DecodeLegacyIndex(&header[14 + pos * (wideForm ? 120 : 76)], wideForm);
    }
    if (wideForm && header[3978] != 0) {
        indexes.definitions[kPrimaryIndexPos] = AutoPrimaryIndexDefinition();
    }
    TDOVUDUIndexDefinition& text = indexes.definitions[kTextIndexPos] = EmptyTextIndexDefinition();
    if (version == kVersion300) {
        text.keyFieldCount = header[3891];
        DecodeKeyFields(&header[3908], text);
        indexes.firstDataPage = ReadLE<std::int32_t>(&header[3950]);
    }
    return indexes;
}

}  // namespace dovudu
