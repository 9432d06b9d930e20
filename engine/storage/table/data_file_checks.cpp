// The rules that a data file's header and field definitions must keep. Opening a table checks them, verifying it
// reports them and repairing it mends them, all by the same walk.

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

#include "engine/base/text/locale.h"
#include "engine/base/text/strings.h"
#include "engine/base/values/numbers.h"
#include "engine/storage/cipher.h"
#include "engine/storage/format/record_hash.h"
#include "engine/storage/table/data_file.h"
#include "engine/storage/table/repair_log.h"
#include "engine/storage/table/table_manager.h"

namespace dovudu {
namespace {

constexpr std::string_view kCannotBeFixed = ", error cannot be fixed";

// How many fields have each name, trimmed and in upper case.
using NameCounts = std::unordered_map<std::string, int>;

std::string NameKey(const TDOVUDUFieldDefinition& field) {
    return UpperCase(Trim(field.fieldName));
}

std::string Invalid(std::string_view what, const TDOVUDUFieldDefinition& field) {
    return fmt::format("Invalid {} for field {} in table header", what, field.fieldName);
}

bool HasKnownType(const TDOVUDUFieldDefinition& field) {
    return DefaultDataSize(field.dataType) != 0;
}

void RepairName(TDOVUDUFieldDefinition& field, NameCounts& names, RepairLog& log) {
    const auto rename = [&](const std::string& name) {
        --names[NameKey(field)];
        field.fieldName = name.substr(0, kMaxNameLength);
        ++names[NameKey(field)];
    };
    if (field.fieldName.empty()) {
        if (log.Fault(fmt::format("Invalid field name (blank) for field # {} in table header", field.fieldNum))) {
            rename(fmt::format("Repaired_Fld{}", field.fieldNum));
        }
    } else if (!IsAlpha(field.fieldName.front()) && log.Fault(Invalid("field name (first character)", field))) {
        rename('_' + field.fieldName);
    }
    // The name holds the characters that fit; written again, it claims no more than it has.
    if (field.nameTooLong && log.Fault(Invalid("field name (too long)", field))) {
        field.nameTooLong = false;
    }
    // The underscore keeps the new name valid: one that began with the number would fail the next check.
    if (names[NameKey(field)] > 1 && log.Fault(Invalid("field name (duplicate)", field))) {
        rename(fmt::format("_{}{}", field.fieldNum, field.fieldName));
    }
}

void RepairType(TDOVUDUFieldDefinition& field, RepairLog& log) {
    const auto invalidLength = [&] { return fmt::format("{} ({})", Invalid("field length", field), field.length); };
    if (!field.HasLength()) {
        if (field.length != 0 && log.Fault(Invalid("field length", field))) {
            field.length = 0;
        }
    } else if (field.length > field.MaximumLength() && log.Fault(invalidLength())) {
        field.length = field.MaximumLength();
    }
    UpdateFieldSize(field);
}

void RepairRules(TDOVUDUFieldDefinition& field, RepairLog& log) {
    for (const auto& [what, literal] :
         {std::pair{"default value", &field.defaultValue}, std::pair{"minimum value", &field.minimum},
          std::pair{"maximum value", &field.maximum}}) {
        if (!VerifyBasicExpression(*literal, field.dataType) && log.Fault(Invalid(what, field))) {
            literal->clear();
        }
    }
    if (field.decimals != 0 && field.dataType != DataType::Bcd && log.Fault(Invalid("field decimals", field))) {
        field.decimals = field.dataDecimals = 0;
    }
}

// Returns the record length that the fields need.
int RepairFields(std::vector<TDOVUDUFieldDefinition>& fields, RepairLog& log) {
    NameCounts names;
    for (const TDOVUDUFieldDefinition& field : fields) {
        ++names[NameKey(field)];
    }
    int offset = kRecordPrefixSize;
    int number = 1;
    for (TDOVUDUFieldDefinition& field : fields) {
        RepairName(field, names, log);
        RepairType(field, log);
        RepairRules(field, log);
        if (field.offset != offset && log.Fault(Invalid("field offset", field))) {
            field.offset = offset;
        }
        if (field.fieldNum != number && log.Fault(Invalid("field number", field))) {
            field.fieldNum = number;
        }
        offset += field.dataSize + 1;
        ++number;
    }
    return BlockOffset(offset, kRecordAlignment);
}

// Whether the mended definitions put some value elsewhere than the stored ones: a field of another size, or two fields
// in a row at other offsets. One field's offset alone is mended, since its neighbours tell where it lies; a size that
// disagrees with the offsets after it cannot be told from damage to them, and mending either would lay every record
// out anew from a guess.
bool FieldsMoved(const std::vector<TDOVUDUFieldDefinition>& stored, const std::vector<TDOVUDUFieldDefinition>& mended) {
    bool lastMoved = false;
    for (std::size_t i = 0; i < stored.size(); ++i) {
        if (stored[i].dataSize != mended[i].dataSize) {
            return true;
        }
        const bool moved = stored[i].offset != mended[i].offset;
        if (moved && lastMoved) {
            return true;
        }
        lastMoved = moved;
    }
    return false;
}

// Records of the file's start that a look at the header reads, at most.
constexpr int kRecordsLookedAt = 1024;
constexpr std::int64_t kBytesLookedAt = std::int64_t{4} << 20;

}  // namespace

TDOVUDUDataFile::RecordEvidence TDOVUDUDataFile::EvidenceFor(const std::vector<TDOVUDUFieldDefinition>& fields,
                                                             int recordLength) {
    RecordEvidence evidence;
    const std::int64_t start = kFileHeaderSize + std::int64_t{kFieldDefinitionSize} * header_.fieldCount;
    if (recordLength < kRecordPrefixSize) {
        return evidence;
    }
    const std::int64_t records = std::min({(File().GetSize() - start) / recordLength, std::int64_t{kRecordsLookedAt},
                                           std::max<std::int64_t>(kBytesLookedAt / recordLength, 1)});
    if (records <= 0) {
        return evidence;
    }
    Bytes bytes(static_cast<std::size_t>(records * recordLength));
    File().ReadAt(start, bytes);
    const bool plainFieldsOnly = std::ranges::any_of(fields, &TDOVUDUFieldDefinition::IsBlob);
    for (std::int64_t at = 0; at < std::ssize(bytes); at += recordLength) {
        const ByteSpan record = ByteSpan(bytes).subspan(at, recordLength);
        if (TDOVUDUPassword* const password = Table().Password()) {
            password->Decrypt(record);
        }
        if (GetRecordStatus(record.data()) != RecordStatus::Active || GetRecordID(record.data()) == 0) {
            continue;
        }
        ++evidence.claimed;
        evidence.whole += CalcRecordHash(fields, record, plainFieldsOnly) == GetRecordHash(record.data()) ? 1 : 0;
    }
    return evidence;
}

// A field count that lost some: the definition after those counted is still there, where the records should begin.
bool TDOVUDUDataFile::FollowedByDefinition() {
    const std::size_t count = fields_.size();
    if (count == 0) {
        return false;
    }
    if (File().GetSize() < kFileHeaderSize + std::int64_t{kFieldDefinitionSize} * std::ssize(fields_) + 1) {
        return false;
    }
    Bytes area((count + 1) * kFieldDefinitionSize);
    if (File().ReadSomeAt(kFileHeaderSize, area) < area.size()) {
        return false;
    }
    if (TDOVUDUPassword* const password = Table().Password()) {
        password->Decrypt(area);
    }
    TDOVUDUFieldDefinition next = DecodeFieldDefinition(&area[count * kFieldDefinitionSize]);
    UpdateFieldSize(next);
    const TDOVUDUFieldDefinition& last = fields_.back();
    return next.fieldNum == std::ssize(fields_) + 1 && HasKnownType(next) && !next.fieldName.empty() &&
           next.offset == last.offset + last.dataSize + 1;
}

// The records are the witness of their layout: most of those that a header lays out agree with their digests, where
// a header damaged in its definitions puts their values elsewhere. A record's digest covers its values as the fields
// place them where the table has BLOB fields, and always the record's length.
std::optional<std::string> TDOVUDUDataFile::LayoutInDoubt() {
    if (fields_.empty() || !std::ranges::all_of(fields_, HasKnownType)) {
        return std::nullopt;  // told, and left alone, by the walk itself
    }
    std::vector<TDOVUDUFieldDefinition> mended = fields_;
    const TDOVUDULogEvent silent;
    RepairLog mending(silent, false);
    const int recordLength = RepairFields(mended, mending);
    if (recordLength > kMaxRecordLength) {
        return std::nullopt;
    }
    if (FieldsMoved(fields_, mended)) {
        return "The sizes of the fields in the table header do not match their offsets";
    }
    if (FollowedByDefinition()) {
        return fmt::format("The table header counts {} fields, and the definition of field {} follows them",
                           fields_.size(), fields_.size() + 1);
    }
    const RecordEvidence evidence = EvidenceFor(mended, recordLength);
    if (evidence.claimed > 0 && evidence.whole * 2 <= evidence.claimed && recordLength != header_.recordLength) {
        return fmt::format("The fields in the table header make records of {} bytes, where the header says {}",
                           recordLength, header_.recordLength);
    }
    // Nothing moved, and yet most records disagree with their digests: a flag of a field that the digest depends on.
    if (evidence.claimed > 1 && evidence.whole * 2 < evidence.claimed) {
        return fmt::format("{} of the first {} records do not match the field definitions in the table header",
                           evidence.claimed - evidence.whole, evidence.claimed);
    }
    return std::nullopt;
}

void TDOVUDUDataFile::RepairStructure(RepairLog& log) {
    // Without the size of every field, mending offsets and the record length would ruin the records.
    if (const auto unknown = std::ranges::find_if_not(fields_, HasKnownType); unknown != fields_.end()) {
        log.Fault(Invalid("field data type (Unknown)", *unknown), kCannotBeFixed);
        return;
    }
    const int recordLength = RepairFields(fields_, log);
    if (recordLength > kMaxRecordLength) {
        RaiseBeyondRepair();
    }
    if (header_.recordLength != recordLength && log.Fault("Invalid physical record length in table header")) {
        header_.recordLength = recordLength;
    }
    RepairBlockCount(log, "Physical records not aligned on even record size boundaries",
                     "Physical record count not correct");
    if (!CheckBlockNumber(header_.nextFree) && log.Fault("Invalid next free record pointer")) {
        header_.nextFree = 0;
    }
    const auto blobFields = static_cast<int>(std::ranges::count_if(fields_, &TDOVUDUFieldDefinition::IsBlob));
    if (header_.blobFieldCount != blobFields && log.Fault("Invalid BLOB field count in table header")) {
        header_.blobFieldCount = blobFields;
    }
}

bool TDOVUDUDataFile::RecordsReadable() const {
    if (layoutInDoubt_) {
        return false;
    }
    const auto fits = [this](const TDOVUDUFieldDefinition& field) {
        return HasKnownType(field) && field.fieldNum == &field - fields_.data() + 1 &&
               field.offset >= kRecordPrefixSize && field.offset + field.dataSize < header_.recordLength;
    };
    return !fields_.empty() && std::ranges::all_of(fields_, fits) &&
           header_.blobFieldCount == std::ranges::count_if(fields_, &TDOVUDUFieldDefinition::IsBlob);
}

void TDOVUDUDataFile::CheckHeader() {
    if (!IsValidLocale(header_.localeId)) {
        File().Raise(DOVUDU_CANNOTLOADLDDRV);
    }
    const TDOVUDULogEvent silent;
    RepairLog log(silent, true);
    RepairStructure(log);
    if (!log.Clean() || header_.recordCount < 0 || header_.recordCount > BlocksUsed()) {
        // A field whose size is not known, or whose size disagrees with the offsets, is left as it is by a repair.
        if (!std::ranges::all_of(fields_, HasKnownType)) {
            RaiseBeyondRepair();
        }
        std::vector<TDOVUDUFieldDefinition> mended = fields_;
        const TDOVUDULogEvent quiet;
        RepairLog mending(quiet, false);
        RepairFields(mended, mending);
        if (FieldsMoved(fields_, mended) || FollowedByDefinition()) {
            RaiseBeyondRepair();
        }
        File().Raise(DOVUDU_HEADERCORRUPT);
    }
}

// A header that does not lay out the records is told as found, and nothing of the table is changed: mending it, or
// the records by it, would put every value elsewhere.
bool TDOVUDUDataFile::RepairHeader(const TDOVUDULogEvent& onLog, bool verifyOnly) {
    freeChainAsFound_ = header_.nextFree;
    layoutInDoubt_ = LayoutInDoubt();
    RepairLog log(onLog, verifyOnly || layoutInDoubt_);
    RepairStructure(log);
    // The locale orders the keys, and another would put them out of order: the table stays shut until it is restored.
    if (!IsValidLocale(header_.localeId)) {
        log.Fault(fmt::format("Invalid locale ID {} in table header", header_.localeId), kCannotBeFixed);
    }
    if (layoutInDoubt_) {
        RepairLog(onLog, verifyOnly)
            .Fault(*layoutInDoubt_ + ": the table must be restored from a backup", ", error cannot be fixed");
        return false;
    }
    for (const TDOVUDUFieldDefinition& field : fields_) {
        if (field.HasLength() && field.length == 0) {
            log.Fault(Invalid("field length", field) + " (0)", kCannotBeFixed);
        }
    }
    if (!verifyOnly && RecordsReadable()) {
        // The repair of the records links the chain anew.
        EditHeader().nextFree = 0;
        MarkDefinitionsDirty();
        InitializeBuffers();
    }
    return log.Clean();
}

}  // namespace dovudu
