// Verifying and repairing a table. Both are the same walk: over the headers, the records with their keys and BLOB
// values, the index trees and the counters. A verification writes nothing.

#include <fmt/format.h>

#include <algorithm>
#include <cstdlib>
#include <limits>
#include <unordered_set>
#include <utility>

#include "engine/base/values/conversions.h"
#include "engine/cursor/filter/record_fields.h"
#include "engine/cursor/index/index_file.h"
#include "engine/cursor/local_cursor.h"
#include "engine/cursor/maintenance/blob_repair.h"
#include "engine/cursor/maintenance/progress_meter.h"
#include "engine/cursor/records/field_access.h"
#include "engine/cursor/records/record_rules.h"
#include "engine/cursor/text/text_index.h"

namespace dovudu {
namespace {

constexpr std::int32_t kLargestNumber = std::numeric_limits<std::int32_t>::max();

std::string Describe(std::int32_t number, const Byte* record) {
    return fmt::format("physical record # {} (logical record ID of {})", number, GetRecordID(record));
}

std::string StepName(const RepairOptions& options, std::string_view subject) {
    return fmt::format("{} {}", options.verifyOnly ? "Verifying" : "Repairing", subject);
}

// All that follows the headers, on a cursor that is open but has no position.
class TableRepair {
public:
    TableRepair(TDOVUDULocalCursor& cursor, const RepairOptions& options, RepairLog& log, bool indexesValid)
        : cursor_(cursor),
          data_(cursor.Table().Data()),
          options_(options),
          log_(log),
          blobs_(cursor.Table(), log, options.fixBlobSignatures),
          indexesValid_(indexesValid),
          lastRecordId_(data_.Header().lastRecordId) {}

    void CheckTextParams() {
        try {
            text_ = cursor_.GetTextIndexParams();
        } catch (const EDOVUDUEngineError&) {
            log_.Fault("Invalid or corrupt text indexing parameters in index");
            indexesValid_ = false;
        }
    }

    void Run() {
        FindFreeChain();
        CheckRecords();
        if (ChecksIndexes()) {
            CheckTrees();
        }
        if (options_.forceIndexRebuild) {
            RebuildIndexes("Rebuilding indexes");
        } else if (!indexesValid_ &&
                   log_.Fault("Indexes do not match record data and are invalid", ", starting to fix indexes") &&
                   RebuildIndexes("Repairing indexes")) {
            cursor_.DoLog("Invalid indexes fixed");
        }
        CheckCounters();
    }

private:
    bool ChecksIndexes() const { return indexesValid_ && !options_.forceIndexRebuild; }

    // An index that cannot even be read is no valid one.
    template <typename Check>
    void CheckIndexes(Check check) {
        try {
            indexesValid_ = indexesValid_ && (options_.forceIndexRebuild || check());
        } catch (const EDOVUDUEngineError&) {
            indexesValid_ = false;
        }
    }

    void LogUnexpected(const std::exception& error, std::string_view during, const std::string& record) {
        log_.Fault(fmt::format("Unexpected error '{}' during {} for {}, continuing with {}", error.what(), during,
                               record, Activity()),
                   "");
    }
    std::string_view Activity() const { return options_.verifyOnly ? "verification" : "repair"; }

    void CheckRecords() {
        ProgressMeter progress(cursor_, StepName(options_, "record, index, and BLOB data"));
        const std::int64_t total = RecordsHeld();
        for (std::int32_t number = 1; number <= total; progress.Advance(number++, total)) {
            cursor_.Table().BeginWrite();
            const Pinned<TDOVUDURecord> record =
                data_.GetRecord(number, {static_cast<int>(total - number + 1), ReadDirection::Forward});
            try {
                CheckRecord(*record);
            } catch (const EDOVUDUEngineError& error) {
                LogUnexpected(error, Activity(), Describe(number, record->Data()));
            }
        }
        progress.Finish();
    }

    // The deleted records as the free chain had them before the repair: the one witness of a status byte's value
    // where that byte itself is damaged.
    // A chain that leads beyond the records that the file holds, or cannot be read, witnesses no further.
    void FindFreeChain() {
        const std::int32_t held = RecordsHeld();
        try {
            for (std::int32_t next = data_.FreeChainAsFound();
                 next >= 1 && next <= held && freeChain_.insert(next).second;) {
                next = GetRecordNo(data_.GetRecord(next)->Data());
            }
        } catch (const EDOVUDUEngineError&) {
        }
    }

    // A verification has not mended a count that goes beyond the file's end.
    std::int32_t RecordsHeld() const {
        const std::int64_t missing = std::max<std::int64_t>(data_.GetFileSize() - data_.File().GetSize(), 0);
        return static_cast<std::int32_t>(data_.BlocksUsed() - (missing + data_.BlockSize() - 1) / data_.BlockSize());
    }

    // A status byte is 0 or 1. Any other is damage, and the free chain tells which it was: a record on it stays a
    // deleted one, so that no deleted row comes back; another is a row, if it reads as one.
    RecordStatus CheckStatus(TDOVUDURecord& record) {
        const RecordStatus found = GetRecordStatus(record.Data());
        if (found == RecordStatus::Active || found == RecordStatus::Deleted) {
            return found;
        }
        const RecordStatus status = freeChain_.contains(record.Number()) ? RecordStatus::Deleted : RecordStatus::Active;
        if (log_.Fault(fmt::format("Record status {} for {} is invalid", static_cast<int>(found),
                                   Describe(record.Number(), record.Data())),
                       status == RecordStatus::Deleted ? ", error fixed and record kept deleted" : ", error fixed")) {
            PutRecordStatus(record.Edit(), status);
        }
        return status;
    }

    void CheckRecord(TDOVUDURecord& record) {
        const ConstByteSpan bytes(record.Data(), record.Size());
        RecordStatus status = CheckStatus(record);
        if (options_.recoverDeletedRecords && status == RecordStatus::Deleted) {
            PutRecordStatus(record.Edit(), status = RecordStatus::Active);
        }
        if (status == RecordStatus::Active && !data_.RecordIsWhole(bytes) &&
            (!ReadsAsRow(bytes) || data_.EndsUnwritten(record.Number(), bytes))) {
            return RemoveRecord(record);
        }
        CheckRecordID(record);
        const bool active = status == RecordStatus::Active;
        if (active) {
            ++recordCount_;
            CheckValues(record);
        } else if (!options_.verifyOnly) {
            data_.SetNextFreeRecord(record);
        }
        for (const TDOVUDUFieldDefinition& field : data_.Fields()) {
            if (field.IsBlob()) {
                blobs_.RepairField(field, record, Describe(record.Number(), bytes.data()));
            }
        }
        if (active) {
            CheckIndexes([&] { return HasItsKeys(bytes, record.Number()); });
        }
    }

    // A record whose values disagree with its digest is still a row where it has an ID and each of its fields a null
    // flag of 0 or 1: damage to a value leaves the rest of the row, which the repair keeps with a new digest. Only a
    // slot that was never written (zeros: no ID), or written in part (zeros from a sector on), or bytes that cannot be
    // read as a row are none.
    bool ReadsAsRow(ConstByteSpan record) {
        const bool written =
            GetRecordID(record.data()) != 0 || cursor_.CalcRecordHash(record) == GetRecordHash(record.data());
        return written && std::ranges::all_of(data_.Fields(), [&](const TDOVUDUFieldDefinition& field) {
                   return field.expressionField || record[field.offset] == 0 || record[field.offset] == 1;
               });
    }

    // The row's primary key as text, so that the log says which row a physical record held.
    std::string KeyOf(const Byte* record) {
        std::string key;
        const TDOVUDUIndexDefinition& primary = cursor_.GetIndexDefinition(kPrimaryIndexPos);
        for (const std::int16_t number : primary.keyFields) {
            const TDOVUDUFieldDefinition* const field = data_.GetFieldDefinitionByNumber(std::abs(number));
            if (number == 0 || field == nullptr) {
                break;
            }
            std::string value = "NULL";
            if (HasValue(*field, record)) {
                try {
                    NativeValue native = NullValue(TypeOf(*field));
                    LoadFieldValue(cursor_, *field, {record, static_cast<std::size_t>(data_.BlockSize())}, native);
                    value = ValueToText(native);
                } catch (const std::exception&) {
                    value = "(unreadable)";
                }
            }
            key += fmt::format("{}{} = {}", key.empty() ? "" : ", ", field->fieldName, value);
        }
        return key.empty() ? fmt::format("record ID {}", GetRecordID(record)) : key;
    }
    void LogKey(const TDOVUDURecord& record, std::string_view outcome) {
        cursor_.DoLog(
            fmt::format("Physical record # {} {} the row of key {}", record.Number(), outcome, KeyOf(record.Data())));
    }

    // What such a record holds is no row, nor BLOB references to follow: a repair deletes it, its values made zeros,
    // and its slot goes to the free chain with an ID of its own, since what it held may be any number.
    void RemoveRecord(TDOVUDURecord& record) {
        const std::int32_t id = GetRecordID(record.Data());
        const std::string text = id == 0
                                     ? fmt::format("Record ID 0 for physical record # {} is invalid", record.Number())
                                     : fmt::format("Checksum for {} is invalid and the data is most likely corrupted",
                                                   Describe(record.Number(), record.Data()));
        ++removed_;
        if (id != 0) {
            LogKey(record, options_.verifyOnly ? "does not read as" : "deleted, unreadable as");
        }
        if (log_.Fault(text, ", error fixed and physical record deleted")) {
            Byte* const bytes = record.Edit();
            std::fill(bytes + kRecordPrefixSize, bytes + record.Size(), Byte{0});
            do {
                PutRecordID(bytes,
                            data_.EditHeader().lastRecordId = WrapIncInteger(std::max(data_.Header().lastRecordId, 0)));
            } while (idsMet_.BitSet(GetRecordID(bytes)));
            PutRecordHash(bytes, cursor_.CalcRecordHash({bytes, record.Size()}));
            data_.SetNextFreeRecord(record);
            idsMet_.SetBit(GetRecordID(bytes));
            highestRecordId_ = std::max(highestRecordId_, GetRecordID(bytes));
        }
    }

    void CheckRecordID(TDOVUDURecord& record) {
        std::int32_t id = GetRecordID(record.Data());
        if ((id < 1 || idsMet_.BitSet(id)) &&
            log_.Fault(fmt::format("Record ID {} for physical record # {} is invalid", id, record.Number()))) {
            while (id < 1 || idsMet_.BitSet(id)) {
                id = data_.EditHeader().lastRecordId = WrapIncInteger(std::max(data_.Header().lastRecordId, 0));
            }
            PutRecordID(record.Edit(), id);
        }
        idsMet_.SetBit(id);
        highestRecordId_ = std::max(highestRecordId_, id);
    }

    void CheckValues(TDOVUDURecord& record) {
        const MD5Digest hash = cursor_.CalcRecordHash({record.Data(), record.Size()});
        if (hash != GetRecordHash(record.Data())) {
            const bool mend = log_.Fault(fmt::format("Checksum for {} is invalid and the data is most likely corrupted",
                                                     Describe(record.Number(), record.Data())));
            LogKey(record, mend ? "keeps" : "holds");
            if (mend) {
                PutRecordHash(record.Edit(), hash);
            }
        }
        highestAutoInc_ = std::max(highestAutoInc_, LastAutoIncAfter(data_.Fields(), record.Data(), 0));
    }

    bool HasItsKeys(ConstByteSpan record, std::int32_t number) const {
        for (int pos = kPrimaryIndexPos; pos <= cursor_.IndexCount(); ++pos) {
            const BTree tree = cursor_.Tree(pos);
            if (tree.FindRecord(tree.Keys().KeyOf(record).data()) != number) {
                return false;
            }
        }
        return TextIndex(cursor_, cursor_.IndexFile()).VerifyTextIndexes(record, number);
    }

    void CheckTrees() {
        ProgressMeter progress(cursor_, StepName(options_, "index data"));
        for (int pos = kPrimaryIndexPos; pos <= cursor_.IndexCount(); progress.Advance(pos++, cursor_.IndexCount())) {
            CheckIndexes([&] { return cursor_.Tree(pos).Verify(recordCount_, data_.BlocksUsed()); });
        }
        CheckIndexes([&] { return cursor_.Tree(kTextIndexPos).Verify(-1, data_.BlocksUsed()); });
        progress.Finish();
    }

    // A unique index whose definition the header's check found at odds with itself (a key field changed) cannot be
    // trusted with the rows: two that share a key under it tell that the index file is what is damaged, not the data.
    // The data is left whole and the index as it is, and the log says so. Rows that share a key under a definition
    // that holds are the data's own fault, which the rebuild deletes as it always has.
    bool RowsFitUniqueIndexes() {
        for (int pos = kPrimaryIndexPos; pos <= cursor_.IndexCount(); ++pos) {
            const BTree tree = cursor_.Tree(pos);
            if (!tree.Keys().Unique() || !cursor_.IndexFile().DefinitionInDoubt(pos)) {
                continue;
            }
            std::vector<std::pair<Bytes, std::int32_t>> keys;
            cursor_.ForEachRecord([&](std::int32_t number, ConstByteSpan record) {
                keys.emplace_back(tree.Keys().KeyOf(record), number);
                return true;
            });
            const auto before = [&](const auto& a, const auto& b) {
                return tree.Keys().Compare(a.first.data(), b.first) < 0;
            };
            std::ranges::sort(keys, before);
            const auto same =
                std::ranges::adjacent_find(keys, [&](const auto& a, const auto& b) { return !before(a, b); });
            if (same != keys.end()) {
                const Pinned<TDOVUDURecord> first = data_.GetRecord(same->second);
                const Pinned<TDOVUDURecord> second = data_.GetRecord(std::next(same)->second);
                log_.Fault(fmt::format("The rows of key {} and {} (physical records # {} and # {}) share a key in the "
                                       "unique index {}: the index definitions in the index file are damaged, and the "
                                       "index file must be restored from a backup",
                                       KeyOf(first->Data()), KeyOf(second->Data()), same->second,
                                       std::next(same)->second, ProperIndexName(cursor_.GetIndexDefinition(pos))),
                           ", error cannot be fixed and no record deleted");
                return false;
            }
        }
        return true;
    }

    bool RebuildIndexes(const std::string& step) {
        // Deleted records brought back may share keys with later rows; the rebuild deletes those again.
        if (!options_.recoverDeletedRecords && !RowsFitUniqueIndexes()) {
            return false;
        }
        ProgressMeter progress(cursor_, step);
        cursor_.Table().EmptyIndex();
        cursor_.SetTextIndexParams(text_);
        cursor_.FlushBuffers();
        cursor_.ForEachRecord([&](std::int32_t number, ConstByteSpan record) {
            AddKeys(number, record);
            progress.Advance(number, data_.BlocksUsed());
            return true;
        });
        progress.Finish();
        return true;
    }

    void AddKeys(std::int32_t number, ConstByteSpan record) {
        try {
            cursor_.CheckForKeyViolation(record);
            cursor_.AddIndexKeys(record, number);
        } catch (const EDOVUDUEngineError& error) {
            const std::string description = Describe(number, record.data());
            if (error.ErrorCode() != DOVUDU_KEYVIOL) {
                return LogUnexpected(error, "rebuild of index keys", description);
            }
            log_.Fault("Error rebuilding index keys for " + description, ", error fixed but physical record deleted");
            cursor_.RemoveDuplicateRecord(number);
            --recordCount_;
        }
    }

    void CheckCounters() {
        if (removed_ > 0) {
            cursor_.DoLog(fmt::format("Physical records never written whole{}: {}",
                                      options_.verifyOnly ? "" : ", deleted", removed_));
        }
        const TDOVUDUDataHeader& header = data_.Header();
        if ((header.lastRecordId < highestRecordId_ || lastRecordId_ == kLargestNumber) &&
            log_.Fault(fmt::format("Invalid next available record ID of {}", lastRecordId_))) {
            data_.EditHeader().lastRecordId = highestRecordId_;
        }
        if ((header.lastAutoIncId < highestAutoInc_ || header.lastAutoIncId == kLargestNumber) &&
            log_.Fault(fmt::format("Invalid next available auto-increment value of {}", header.lastAutoIncId))) {
            data_.EditHeader().lastAutoIncId = highestAutoInc_;
        }
        if (header.recordCount != recordCount_ &&
            (options_.recoverDeletedRecords
                 ? log_.Fault("Record count adjusted to reflect undeleted records", "")
                 : log_.Fault(fmt::format("Invalid total record count of {}", header.recordCount)))) {
            data_.EditHeader().recordCount = recordCount_;
        }
    }

    TDOVUDULocalCursor& cursor_;
    TDOVUDUDataFile& data_;
    const RepairOptions& options_;
    RepairLog& log_;
    BlobRepair blobs_;
    TextIndexParams text_ = GetDefaultTextIndexParams();
    bool indexesValid_;
    std::int32_t lastRecordId_;  // as the header had it
    SparseBitmap idsMet_{kLargestNumber};
    std::unordered_set<std::int32_t> freeChain_;
    std::int32_t highestRecordId_ = 0;
    std::int32_t highestAutoInc_ = 0;
    std::int32_t recordCount_ = 0;
    std::int32_t removed_ = 0;  // records never written whole
};

}  // namespace

bool TDOVUDULocalCursor::RepairTable(RepairOptions options) {
    CheckTransaction();
    CheckNotOpen();
    CheckExclusive();
    if (options.verifyOnly) {
        options.recoverDeletedRecords = options.forceIndexRebuild = false;
    } else {
        CheckNotReadOnly();
    }
    options.forceIndexRebuild |= options.recoverDeletedRecords;

    // The cursor takes the table's definitions only once they have been looked at.
    TableOpenOptions openOptions = OpenOptions();
    openOptions.headerChecks = false;
    openOptions.replaceIndexHeader = true;
    openOptions.mendBlobVersion = true;
    TDOVUDUTableManager& table = *(table_ = &Database().OpenTable(TableName(), openOptions));
    const ScopeFailure close([this] { CloseCursor(); });
    if (table.ReadOnly() && !options.verifyOnly) {
        Raise(DOVUDU_OSEACCES);
    }

    const std::string title =
        fmt::format("{} of table {}", options.verifyOnly ? "Verification" : "Repair", ProperTableName());
    DoLog(fmt::format("{} started at {}", title, LogTime()));
    RepairLog log(Events().OnLog, options.verifyOnly);
    ProgressMeter progress(*this, StepName(options, "headers"));
    const SoundHeaders headers = table.RepairHeaders(Events().OnLog, options.verifyOnly);
    if (table.Data().RecordsReadable()) {
        // The records of a table whose index file was lost get their keys after their own repair.
        if (!options.verifyOnly) {
            table.IndexRebuilt();
        }
        Attach(table);
        TableRepair repair(*this, options, log, headers.index);
        repair.CheckTextParams();
        progress.Finish();
        repair.Run();
    }
    table.FlushBuffers(true);
    DoLog(fmt::format("{} completed at {}", title, LogTime()));
    CloseCursor();
    return headers.data && headers.index && headers.blobs && log.Clean();
}

}  // namespace dovudu
