// INSERT, UPDATE and DELETE.
//
// UPDATE and DELETE find all their rows before they write the first, so no write can change what is found.

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/base/scope_exit.h"
#include "engine/base/values/conversions.h"
#include "engine/sql/execute/join_reader.h"
#include "engine/sql/execute/query_manager.h"
#include "engine/sql/execute/select_rows.h"
#include "engine/sql/execute/statement_transaction.h"
#include "engine/sql/plan/explain.h"
#include "engine/sql/plan/planner.h"
#include "engine/storage/format/record_layout.h"

namespace dovudu {
namespace {

// A conversion keeps the low bits of a whole number that is too large, and so would store another number.
bool LosesWholePart(const NativeValue& value, const NativeValue& converted) {
    // The test is negated so that a NaN difference counts as a loss too. Dropping a fraction
    // passes: 2.7 stored as 2 differs by 0.7. 70000 cut to 16 bits becomes 4464, differs by 65536
    // and is refused.
    return IsIntegerType(converted.dataType) && IsNumericType(value.dataType) &&
           !(std::abs(value.AsReal() - converted.AsReal()) < 1);
}

class ChangeQuery final : public TDOVUDUQueryManager {
public:
    ChangeQuery(Binder& binder, StatementType type, ChangeStatement statement)
        : change_(binder, type, std::move(statement)),
          target_(change_.Target()),
          cursor_(target_.Cursor()),
          evaluator_(SourceEvaluator(change_.sources.Locale())) {}

    void Describe(StatementInfo& info) const override { info.tableName = target_.Name(); }

    int ExecuteQuery(Execution& execution) override {
        // Blobs that were stored before an exception would otherwise stay held by the cursor.
        const ScopeFailure freeBlobs([this] { cursor_.FreeAllBlobs(true); });
        if (change_.type != INSERT_STATEMENT) {
            return ChangeMatchingRows(execution);
        }
        return change_.select ? ExecuteSubSelectInsertQuery(execution) : ExecuteInsertQuery(execution);
    }

private:
    // The record numbers of the target's rows and, one after the other, the packed rows that each was joined with.
    struct Matches {
        // An UPDATE lists a row once for each match, in the order found. The packed rows carry no
        // record numbers, so the two members are paired by that order alone.
        std::vector<std::int32_t> recordNumbers;
        Bytes joinedRecords;
    };

    // The append is one write, a commit of its own; one that asks for a flush goes in a transaction of its own, whose
    // commit takes it to the disk.
    int ExecuteInsertQuery(const Execution& execution) {
        // Comes before the assignments: a column that the statement does not name keeps what this
        // call puts in the record.
        cursor_.InitRecord(target_.Record());
        StoreAssignments(execution);
        if (!change_.commit.flush) {
            cursor_.AppendRecord(target_.Record());
            return 1;
        }
        StatementTransaction transaction(change_);
        cursor_.AppendRecord(target_.Record());
        transaction.End(false);
        return 1;
    }

    int ExecuteSubSelectInsertQuery(Execution& execution) {
        StatementTransaction transaction(change_);
        ProduceNestedRows(*change_.select, execution, [&](const Row& row) {
            // The nested query may still hand over rows after an abort; none of them is written.
            if (execution.aborted) {
                return;
            }
            cursor_.InitRecord(target_.Record());
            // Values and assignments are paired by position, so the SELECT may not give more
            // columns than there are assignments.
            for (std::size_t column = 0; column < row.values.size(); ++column) {
                Store(execution, change_.assignments[column], row.values[column]);
            }
            cursor_.AppendRecord(target_.Record());
            transaction.RowWritten();
        });
        ExplainTables(execution.plan, change_.sources);
        return transaction.End(execution.aborted);
    }

    int ChangeMatchingRows(Execution& execution) {
        StatementTransaction transaction(change_);
        // The sub-selects run ahead of the search, whose conditions may use their results. They
        // can be aborted as well, hence the check before any row is looked for.
        RunSubSelects(change_.sources, execution);
        if (execution.aborted) {
            return transaction.End(true);
        }
        const Matches matches = FindMatches(execution);
        // From here on rows are reached by record number alone. A filter that served the search
        // could hide a row that is already in the list.
        target_.DropFilters();

        Progress progress(execution, static_cast<int>(matches.recordNumbers.size()));
        const Byte* joined = matches.joinedRecords.data();
        for (const std::int32_t recordNumber : matches.recordNumbers) {
            // An abort stops before the current row is written. The rows before it are written by
            // then, and End is told of the abort below.
            if (!progress.Step()) {
                break;
            }
            // Unpacking comes before the target is read, even when that read then fails. `joined`
            // must move past this match's rows, or the next match would be given the wrong ones.
            for (const auto& table : JoinedTables()) {
                joined = table->UnpackRecord(joined);
            }
            if (ReadTarget(recordNumber)) {
                change_.type == UPDATE_STATEMENT ? UpdateTarget(execution)
                                                 : cursor_.DeleteRecord(target_.Record(), false);
                // Reached only for a row that could still be read, so one that has vanished is not
                // counted.
                transaction.RowWritten();
            }
        }
        // The transaction ends before 100 percent is reported. An abort that the event asks for at
        // that point comes too late, and Finish discards it.
        const int rowsAffected = transaction.End(execution.aborted);
        progress.Finish();
        return rowsAffected;
    }

    // The tables beside the target whose fields the new values may use.
    std::span<const std::unique_ptr<TDOVUDUSourceTable>> JoinedTables() const {
        // Relies on the target being the first of the source tables. A DELETE gets an empty span,
        // so it neither packs nor unpacks anything.
        const std::span tables = change_.sources.Tables();
        return change_.type == UPDATE_STATEMENT ? tables.subspan(1) : tables.first(0);
    }

    Matches FindMatches(Execution& execution) {
        const JoinSteps steps = PlanChange(change_.sources, execution.plan);
        Matches matches;
        // Without a Progress the search is not counted; the percentages cover the writes only. The
        // number of driver records is left at 0, which keeps the reader from reading ahead.
        for (JoinReader reader(change_.sources, steps, nullptr); reader.NextRecordRead();) {
            matches.recordNumbers.push_back(GetRecordNo(target_.Record().data()));
            for (const auto& table : JoinedTables()) {
                table->PackRecord(matches.joinedRecords);
            }
        }
        // A join can match one target row several times, but it can be deleted only once: 7, 3, 7
        // becomes 3, 7. Sorting is allowed here because a DELETE has no packed rows that must stay
        // in step. An UPDATE keeps its repeats, as each may bring other joined values.
        if (change_.type == DELETE_STATEMENT) {
            auto& numbers = matches.recordNumbers;
            std::ranges::sort(numbers);
            numbers.erase(std::unique(numbers.begin(), numbers.end()), numbers.end());
        }
        return matches;
    }

    // False when a trigger has deleted the record meanwhile.
    bool ReadTarget(std::int32_t recordNumber) {
        // The bookmark is the record number as four bytes, low byte first.
        std::array<Byte, sizeof recordNumber> bookmark;
        WriteLE<std::int32_t>(bookmark.data(), recordNumber);
        return cursor_.SetToBookmark(bookmark) && cursor_.GetCurrentRecord(target_.Record()) == ReadResult::Ok;
    }

    void UpdateTarget(const Execution& execution) {
        cursor_.GetCurrentRecord(target_.Record(), true);
        // Set up after the read, so that it covers a failing assignment or a failing write, but
        // not the read itself.
        const ScopeFailure cancel([this] { cursor_.CancelRecord(); });
        StoreAssignments(execution);
        cursor_.ModifyRecord(target_.Record(), {.refreshFilter = false});
    }

    // In order: a value sees the columns that are assigned before it.
    void StoreAssignments(const Execution& execution) {
        for (const Assignment& assignment : change_.assignments) {
            // With A = 1, SET A = A + 1, B = A stores 2 in both columns.
            Store(execution, assignment, evaluator_.Evaluate(*assignment.value));
        }
    }

    // Takes one value to its field in the target's record. INSERT, INSERT from a SELECT and UPDATE
    // all come through here, so they share the same conversions and the same error.
    void Store(const Execution& execution, const Assignment& assignment, const NativeValue& value) {
        const TDOVUDUFieldDefinition& field = *assignment.field;
        const ByteSpan record = target_.Record();
        // Blobs are handled before the NULL test and without a conversion: the value's bytes are
        // passed on as they are.
        if (field.IsBlob()) {
            return cursor_.PutBlobValue(field, record, AsBytes(value.bytes));
        }
        if (value.isNull) {
            return cursor_.PutField(field.fieldNum, record, std::nullopt);
        }
        // The empty value carries the field's type, which tells the conversion what to produce.
        NativeValue converted = NullValue(TypeOf(field));
        if (!ConvertExpression(value, converted) || LosesWholePart(value, converted)) {
            ExecuteError(
                execution.database,
                fmt::format("Internal error: type mismatch between column {} and constant value {} in {} statement",
                            field.fieldName, assignment.literal, InternalStatementTypeToString(change_.type)));
        }
        // The buffer is not initialised and is large enough for the largest field; only the first
        // `dataSize` bytes are passed on.
        std::array<Byte, kMaxFieldSize + 1> data;
        converted.Store(data.data());
        cursor_.PutField(field.fieldNum, record, std::span(data).first(static_cast<std::size_t>(field.dataSize)));
    }

    // The order of these members matters: the others are initialised from `change_`, and the two
    // references point to what it gives access to.
    PreparedChange change_;
    TDOVUDUSourceTable& target_;
    TDOVUDUCursor& cursor_;
    Evaluator evaluator_;
};

}  // namespace

std::unique_ptr<TDOVUDUQueryManager> PrepareQuery(const Preparation& preparation, ChangeStatement statement) {
    return std::make_unique<ChangeQuery>(preparation.binder, preparation.type, std::move(statement));
}

}  // namespace dovudu
