// The rules that a data file's header and field definitions must keep. Opening a table checks them, verifying it
// reports them and repairing it mends them, all by the same walk.

#include <fmt/format.h>

#include <algorithm>
#include <unordered_map>

#include "engine/base/text/locale.h"
#include "engine/base/text/strings.h"
#include "engine/base/values/numbers.h"
#include "engine/storage/table/data_file.h"
#include "engine/storage/table/repair_log.h"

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

}  // namespace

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
        // A field whose size is not known is left as it is by a repair.
        if (!std::ranges::all_of(fields_, HasKnownType)) {
            RaiseBeyondRepair();
        }
        File().Raise(DOVUDU_HEADERCORRUPT);
    }
}

bool TDOVUDUDataFile::RepairHeader(const TDOVUDULogEvent& onLog, bool verifyOnly) {
    RepairLog log(onLog, verifyOnly);
    RepairStructure(log);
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
