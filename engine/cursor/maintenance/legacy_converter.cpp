#include "engine/cursor/maintenance/legacy_converter.h"

#include <fmt/format.h>

#include "engine/base/text/strings.h"
#include "engine/base/values/conversions.h"
#include "engine/base/values/text_formats.h"
#include "engine/cursor/maintenance/progress_meter.h"
#include "engine/cursor/records/record_rules.h"

namespace dovudu {
namespace {

constexpr int kLegacyPrefixSize = 9;
constexpr int kLegacyPageSize = 4096;
constexpr int kRightPageOffset = 7;

// The bytes that a field takes in an old record, with its null flag if it has one.
int LegacyValueSize(const TDOVUDUFieldDefinition& field, int version) {
    if (IsAutoInc(field)) {
        return field.dataSize;
    }
    if (field.IsBlob() && version < kVersion200) {
        return 1 + sizeof(std::int32_t);
    }
    return 1 + (field.dataType == DataType::Bcd && version < kVersion300 ? sizeof(std::int64_t) : field.dataSize);
}

}  // namespace

std::string ConvertExpressionToAnsi(const std::string& literal, DataType type, int localeId) {
    const struct {
        DataType type;
        std::string_view oldWord;
        std::string_view word;
    } kForms[] = {{DataType::TimeStamp, "NOW", "CURRENT_TIMESTAMP"},
                  {DataType::Date, "DATE", "CURRENT_DATE"},
                  {DataType::Time, "TIME", "CURRENT_TIME"},
                  {DataType::Float},
                  {DataType::Bcd}};
    const TDOVUDULocaleSettings& regional = GetLocale(localeId).Settings();
    for (const auto& form : kForms) {
        if (literal.empty() || (form.type != type && !(type == DataType::TimeStamp && IsTemporalType(form.type)))) {
            continue;
        }
        if (SameText(literal, form.oldWord)) {
            return std::string(form.word);
        }
        NativeValue value = NullValue(TypeOf(form.type));
        value.decimals = Currency::kDecimals;
        for (const std::string& timeFormat : {regional.LongTimeFormat, regional.ShortTimeFormat}) {
            if (ConvertFormatToValue(literal, {regional.ShortDateFormat, timeFormat, regional.DecimalSeparator},
                                     value)) {
                return ValueToText(value);
            }
        }
        if (IsNumericType(type)) {
            throw EConvertError(fmt::format("'{}' is not a valid floating point value", literal));
        }
    }
    return literal;
}

LegacyConverter::LegacyConverter(TDOVUDUCursor& cursor, StoredHeader stored)
    : cursor_(cursor), old_(std::move(stored.header)), version_(old_.versionNum) {
    const bool blocksPossible = old_.blobBlockSize >= kMinBlobBlockSize && old_.blobBlockSize <= kMaxBlobBlockSize;
    if (old_.fieldCount < 1 || old_.fieldCount > kMaxFields || old_.recordLength < kLegacyPrefixSize ||
        old_.nextEnding < 1 || (old_.blobFieldCount > 0 && !blocksPossible)) {
        cursor_.Raise(DOVUDU_HEADERCORRUPT);
    }
    if (!blocksPossible) {
        old_.blobBlockSize = kDefaultBlobBlockSize;
    }
    if (old_.encrypted) {
        password_.emplace(stored.password);
    }
}

Bytes LegacyConverter::ReadOld(TDOVUDUEngineFile& file, std::size_t size, std::size_t scrambledSize) const {
    Bytes bytes(size);
    file.Read(bytes);
    if (password_) {
        V123DecryptBuffer(ByteSpan(bytes).first(std::min(size, scrambledSize)), kLegacyDataKeys);
    }
    return bytes;
}

void LegacyConverter::WriteNew(TDOVUDUEngineFile& file, ByteSpan bytes) {
    if (password_) {
        password_->Encrypt(bytes);
    }
    file.Write(bytes);
}

void LegacyConverter::LogUpgraded(const std::string& what) const {
    cursor_.DoLog(fmt::format("{} of {} upgraded to latest table version {}", what, cursor_.ProperTableName(),
                              VersionToStr(kCurrentVersion)));
}

// Before format 3.00 a block was named by its place in the file.
std::int32_t LegacyConverter::BlockNumberOf(std::int32_t position) const {
    return version_ < kVersion300 && position > 0 ? (position - kFileHeaderSize) / old_.blobBlockSize + 1 : position;
}

std::vector<LegacyField> LegacyConverter::ConvertFields(TDOVUDUEngineFile& oldFile) {
    ProgressMeter progress(cursor_, "Upgrading field definitions for " + cursor_.ProperTableName());
    const std::size_t size = old_.fieldCount * LegacyFieldSize(version_);
    oldFile.Seek(kLegacyHeaderSize);
    const Bytes area = ReadOld(oldFile, size, version_ < kVersion200 ? size % 65536 : size);
    std::vector<LegacyField> fields;
    int offset = kRecordPrefixSize;
    for (int i = 0; i < old_.fieldCount; progress.Advance(++i, old_.fieldCount)) {
        LegacyField& legacy = fields.emplace_back(DecodeLegacyField(&area[i * LegacyFieldSize(version_)], version_));
        TDOVUDUFieldDefinition& field = legacy.definition;
        field.offset = std::exchange(offset, offset + 1 + field.dataSize);
        if (legacy.offset + LegacyValueSize(field, version_) > old_.recordLength || offset > kMaxRecordLength) {
            cursor_.Raise(DOVUDU_HEADERCORRUPT);
        }
        if (version_ < kVersion300) {
            for (std::string* literal : {&field.minimum, &field.maximum, &field.defaultValue}) {
                *literal = ConvertExpressionToAnsi(*literal, field.dataType, old_.localeId);
            }
        }
        if (SameText(field.fieldName, PseudoField(kRecordIdField).fieldName) ||
            SameText(field.fieldName, PseudoField(kRecordHashField).fieldName)) {
            cursor_.DoLog(fmt::format("Field name '{0}' is a reserved field name and has been changed to '_{0}'",
                                      field.fieldName));
            field.fieldName.insert(0, "_");
        }
    }
    progress.Finish();
    return fields;
}

void LegacyConverter::ConvertRecord(const std::vector<LegacyField>& fields, ConstByteSpan oldRecord,
                                    std::int32_t number, ByteSpan record) const {
    std::copy_n(oldRecord.begin(), kLegacyPrefixSize, record.begin());
    auto blobSignature = static_cast<std::uint32_t>(number - 1) * old_.blobFieldCount;
    Bytes hashed(record.size());
    for (const auto& [field, oldOffset, bcdDecimals] : fields) {
        const Byte* const source = &oldRecord[oldOffset];
        Byte* const flag = &record[field.offset];
        *flag = 1;
        std::copy_n(source, LegacyValueSize(field, version_), IsAutoInc(field) ? flag + 1 : flag);
        if (field.IsBlob()) {
            WriteLE<std::int32_t>(flag + 1, BlockNumberOf(ReadLE<std::int32_t>(source + 1)));
            if (version_ < kVersion200) {
                WriteLE<std::uint32_t>(flag + 1 + sizeof(std::int32_t), ++blobSignature);
            }
            continue;
        }
        if (field.dataType == DataType::Bcd && version_ < kVersion300) {
            CurrToTBCD(RoundCurr({ReadLE<std::int64_t>(source + 1)}, bcdDecimals), bcdDecimals, flag + 1);
        }
        std::copy_n(flag, 1 + field.dataSize, &hashed[field.offset]);
    }
    PutRecordHash(record.data(), MD5Buffer(ConstByteSpan(hashed).subspan(kRecordPrefixSize)));
}

void LegacyConverter::ConvertDataFile(TDOVUDUEngineFile& oldFile, const FileName& newName) {
    const std::vector<LegacyField> fields = ConvertFields(oldFile);
    const std::int32_t records = old_.nextEnding - 1;
    const TDOVUDUFieldDefinition& last = fields.back().definition;
    TDOVUDUDataHeader header = old_;
    header.versionNum = kCurrentVersion;
    header.recordLength = BlockOffset(last.offset + 1 + last.dataSize, kRecordAlignment);
    header.blobBlockSize = BlockOffset(old_.blobBlockSize, 8);
    header.digest = password_ ? password_->TableDigest() : MD5Digest{};
    if (version_ < kVersion200) {
        header.lastBlobSignature = static_cast<std::int32_t>(std::int64_t{old_.blobFieldCount} * records);
    }
    TDOVUDUEngineFile file(newName, FileAccess::CreateAlways);
    file.Write(EncodeHeader(header));
    Bytes area(fields.size() * kFieldDefinitionSize);
    for (std::size_t i = 0; i < fields.size(); ++i) {
        EncodeFieldDefinition(fields[i].definition, &area[i * kFieldDefinitionSize]);
    }
    WriteNew(file, area);
    LogUpgraded("Field definitions");

    ProgressMeter progress(cursor_, "Upgrading records for " + cursor_.ProperTableName());
    for (std::int32_t number = 1; number <= records; progress.Advance(number++, records)) {
        Bytes record(header.recordLength);
        ConvertRecord(fields, ReadOld(oldFile, old_.recordLength), number, record);
        WriteNew(file, record);
    }
    progress.Finish();
    LogUpgraded(fmt::format("{} records", records));
}

// The pages get the numbers 1, 2, ... Answers how many there are.
std::int32_t LegacyConverter::CopyDataPages(TDOVUDUEngineFile& oldFile, std::int32_t firstPage,
                                            TDOVUDUEngineFile& file) {
    const std::int64_t pagesInFile = oldFile.GetSize() / kLegacyPageSize;
    std::int32_t count = 0;
    file.Seek(kAlignedIndexPagesStart);
    for (std::int32_t next = firstPage; next > 0 && next < pagesInFile && count < pagesInFile;) {
        oldFile.Seek(std::int64_t{next} * kLegacyPageSize);
        Bytes page = ReadOld(oldFile, kLegacyPageSize);
        next = ReadLE<std::int32_t>(&page[kRightPageOffset]);
        ++count;
        WriteLE<std::int32_t>(&page[kRightPageOffset], next > 0 ? count + 1 : 0);
        WriteNew(file, page);
    }
    return count;
}

void LegacyConverter::ConvertIndexFile(const FileName& oldName, const FileName& newName) {
    TDOVUDUEngineFile oldFile(oldName, FileAccess::Exclusive);
    const auto indexes = DecodeLegacyIndexes(ReadOld(oldFile, LegacyIndexHeaderSize(version_)), version_);
    if (!indexes) {
        cursor_.Raise(DOVUDU_HEADERCORRUPT);
    }
    TDOVUDUEngineFile file(newName, FileAccess::CreateAlways);
    const std::int32_t dataPages = CopyDataPages(oldFile, indexes->firstDataPage, file);
    TDOVUDUIndexHeader header{{.updateStamp = indexes->updateStamp,
                               .versionNum = kAlignedIndexVersion,
                               .fileSignature = old_.fileSignature,
                               .nextEnding = dataPages + 1},
                              indexes->indexCount};
    header.dataRootPages[kTextIndexPos] = dataPages > 0 ? 1 : 0;
    HeaderBytes headerBytes = EncodeHeader(header);
    Bytes area(kIndexPositions * kIndexDefinitionSize);
    for (int pos = 0; pos < kIndexPositions; ++pos) {
        EncodeIndexDefinition(indexes->definitions[pos], &area[pos * kIndexDefinitionSize]);
    }
    file.Seek(0);
    WriteNew(file, headerBytes);
    WriteNew(file, area);
    file.Write(Bytes(kAlignedIndexPagesStart - kIndexFileHeaderSize));
    ProgressMeter(cursor_, "Upgrading index definitions for " + cursor_.ProperTableName()).Finish();
    LogUpgraded("Index definitions");
}

void LegacyConverter::ConvertBlobFile(const FileName& oldName, const FileName& newName) {
    TDOVUDUEngineFile oldFile(oldName, FileAccess::Exclusive);
    const Bytes oldHeader = ReadOld(oldFile, kFileHeaderSize);
    const TDOVUDUBlobHeader header{{.updateStamp = ReadLE<std::uint32_t>(&oldHeader[0]),
                                    .fileSignature = old_.fileSignature,
                                    .nextFree = BlockNumberOf(ReadLE<std::int32_t>(&oldHeader[9])),
                                    .nextEnding = std::max(BlockNumberOf(ReadLE<std::int32_t>(&oldHeader[13])), 1)}};
    TDOVUDUEngineFile file(newName, FileAccess::CreateAlways);
    HeaderBytes headerBytes = EncodeHeader(header);
    WriteNew(file, headerBytes);
    LogUpgraded("BLOB header");

    ProgressMeter progress(cursor_, "Upgrading BLOB blocks for " + cursor_.ProperTableName());
    const std::int32_t blocks = header.nextEnding - 1;
    for (std::int32_t number = 1; number <= blocks; progress.Advance(number++, blocks)) {
        Bytes block = ReadOld(oldFile, kBlockHeaderSize);
        for (Byte* link : {&block[0], &block[sizeof(std::int32_t)]}) {
            WriteLE<std::int32_t>(link, BlockNumberOf(ReadLE<std::int32_t>(link)));
        }
        const Bytes data = ReadOld(oldFile, old_.blobBlockSize - kBlockHeaderSize);
        block.insert(block.end(), data.begin(), data.end());
        block.resize(BlockOffset(old_.blobBlockSize, 8));
        WriteNew(file, block);
    }
    progress.Finish();
    LogUpgraded(fmt::format("{} BLOB blocks", blocks));
}

void RefillBlobChains(TDOVUDUTableManager& table) {
    TDOVUDUBlobFile& file = table.Blobs();
    for (std::int32_t first = 1; first <= file.BlocksUsed(); ++first) {
        table.BeginWrite();
        const TDOVUDUBlockHeader start = file.GetBlock(first)->Header();
        Bytes value;
        std::vector<Pinned<TDOVUDUBlock>> chain;
        std::int32_t next = start.prevNumber == 0 ? first : 0;
        while (next != 0 && file.CheckBlockNumber(next) && std::ssize(value) < start.totalLength &&
               std::ssize(chain) < file.BlocksUsed()) {
            const TDOVUDUBlock& block = *chain.emplace_back(file.GetBlock(next));
            value.insert(value.end(), block.GetBlockData().begin(), block.GetBlockData().end());
            next = block.Header().nextNumber;
        }
        ConstByteSpan rest = value;
        for (const auto& block : chain) {
            const std::size_t size = std::min<std::size_t>(rest.size(), file.BlockDataSize());
            block->PutBlockData(rest.first(size));
            rest = rest.subspan(size);
        }
    }
}

}  // namespace dovudu
