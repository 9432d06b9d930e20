/*
 * Runs a prepared SELECT and hands its rows to a sink or straight to a result table. Sub-selects
 * and the members of a merge run first, then the join is planned, and each joined candidate
 * becomes a row by projection or goes into a grouping. The source tables' current records are the
 * shared state: the join reader moves them, and the projection and the grouping read them. Rows
 * stream through where they can, and are gathered in memory when a sort, a TOP that needs one, or
 * a merge calls for it.
 */
#include "engine/sql/execute/select_rows.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>

#include "engine/sql/execute/grouping.h"
#include "engine/sql/execute/join_reader.h"
#include "engine/sql/plan/planner.h"

namespace dovudu {
namespace {

// With TOP, the rows beyond it are dropped whenever this many have gathered.
constexpr std::size_t kSpareTopRows = 4096;

// Serves a single run. The join steps are empty until Run has planned them, and ForEachCandidate
// relies on there being a first one.
class SelectRun {
public:
    SelectRun(const PreparedSelect& select, Execution& execution, int maxNumOfRows)
        : select_(select), execution_(execution), projection_(select, execution) {
        // A negative number means no limit, which is what nested queries pass. Zero is a real
        // limit and reads nothing.
        if (maxNumOfRows >= 0) {
            maxCandidates_ = maxNumOfRows;
        }
        // The smaller limit wins: at most 100 rows with TOP 10 gives 10 candidates.
        if (select.StopsAtTop()) {
            maxCandidates_ = std::min<std::int64_t>(maxCandidates_, *select.topRows);
        }
    }

    // `into`, if given, is where the sink puts the rows.
    void Run(const RowSink& sink, bool inOrder, ResultTable* into = nullptr) {
        // The planning and the reading below may use the values of the IN sub-selects, so these
        // are filled before anything else.
        RunSubSelects(select_.sources, execution_);
        std::vector<Rows> members;
        for (const auto& member : select_.mergeQueries) {
            // The reference holds only until the next emplace_back, which may move the vector's
            // elements. The member is therefore run to its end within this pass.
            Rows& rows = members.emplace_back();
            ProduceNestedRows(*member, execution_, [&](const Row& row) { rows.push_back(AsMerged(row)); });
        }
        if (execution_.aborted) {
            return;
        }
        steps_ = PlanSelect(select_, execution_.plan);

        // A TOP that cannot stop early needs the sort even if the caller wants no order, because
        // the order decides which rows survive. A live SELECT is not sorted for the caller's sake.
        const bool mustSort = (inOrder && !select_.live) || (select_.topRows && !select_.StopsAtTop());
        if (!mustSort && members.empty()) {
            // Only a plain query can skip the Row values: DISTINCT looks them up in its set, and
            // grouping computes rows of its own.
            const bool plain = select_.shape == ResultShape::Plain && !select_.simpleFunction;
            return plain && into != nullptr && into->TakesRecords() ? ExecuteIntoRecords(*into) : Generate(sink);
        }
        Rows rows = members.empty() ? CollectTopRows() : ExecuteMerge(std::move(members));
        if (mustSort) {
            SortAndCut(rows);
        }
        std::ranges::for_each(rows, sink);
    }

private:
    void Generate(const RowSink& sink) {
        if (select_.simpleFunction) {
            ExecuteSimpleFunction(sink);
        } else if (select_.shape == ResultShape::Grouped || select_.shape == ResultShape::SingleRow) {
            ExecuteGroupedSelectQuery(sink);
        } else {
            ExecuteSelectQuery(sink);
        }
    }

    // Calls `take` once for each joined row, while the source tables hold the records that make it
    // up.
    template <typename Take>
    void ForEachCandidate(Take take) {
        const int drivers = steps_.front().table->Cursor().RecordCount();
        Progress progress(execution_, drivers);
        // Unless a number of rows stops it, every record of the driver is read.
        const bool readsAll = maxCandidates_ == std::numeric_limits<std::int64_t>::max();
        // The reader is told the driver's record count only when nothing cuts the reading short.
        // Under a limit it gets 0, as the number of drivers to be read is not known beforehand.
        JoinReader reader(select_.sources, steps_, &progress, readsAll ? drivers : 0);
        // The limit is tested before the read, so no further match is searched for once the last
        // wanted candidate is taken.
        for (std::int64_t taken = 0; taken < maxCandidates_ && reader.NextRecordRead(); ++taken) {
            take();
        }
        progress.Finish();
    }

    void ExecuteSelectQuery(const RowSink& sink) {
        // The same row is filled again for each candidate, so a sink that keeps rows must copy
        // them.
        Row row = projection_.EmptyRow(select_.fields.visibleCount);
        RowSet seen(select_.sources.Locale());
        ForEachCandidate([&] {
            projection_.PopulateResultRecord(row);
            if (select_.shape != ResultShape::Distinct || seen.Insert(row.values).second) {
                sink(row);
            }
        });
    }

    void ExecuteIntoRecords(ResultTable& result) {
        Row row = projection_.EmptyRow(select_.fields.visibleCount);
        ForEachCandidate([&] {
            // The span points into the result's batch, which the next NewRecord may move or write
            // out, so it is filled at once and not kept.
            const ByteSpan record = result.NewRecord(projection_.RecordId());
            projection_.FillRecord(result.Fields(), row, record.data());
        });
    }

    // The totals of an aborted run would be wrong, so it gives none.
    void ExecuteGroupedSelectQuery(const RowSink& sink) {
        Grouping grouping(select_, execution_);
        ForEachCandidate([&] { grouping.GroupRecords(); });
        if (!execution_.aborted) {
            std::ranges::for_each(std::move(grouping).Finish(), sink);
        }
    }

    // Answers a COUNT from the cursor's record count, and a MIN or MAX from one end of an index,
    // without reading through the join.
    void ExecuteSimpleFunction(const RowSink& sink) {
        const TDOVUDUResultField& column = select_.fields.front();
        TDOVUDUSourceTable& table = select_.sources.Master();
        TDOVUDUCursor& cursor = table.Cursor();
        Row row = projection_.EmptyRow(1);
        NativeValue& value = row.values.front();
        if (column.calculation == rcCount) {
            value.SetInteger(cursor.RecordCount());
        } else {
            cursor.SetIndexPos(select_.simpleFunctionIndexPos);
            const bool descending = cursor.GetIndexDefinition(cursor.IndexPos()).keyDescendingFields[0];
            // MAX on an ascending index compares false with true and starts at the end. MAX on a
            // descending index, or MIN on an ascending one, compares equal values and starts at
            // the beginning.
            const bool forwards = descending == (column.calculation == rcMax);
            forwards ? cursor.SetToBegin() : cursor.SetToEnd();
            // NULLs at that end are stepped over. If the table is empty or holds nothing else, the
            // value stays NULL and the row is still given.
            while (value.isNull && (forwards ? table.NextRecord() : table.PriorRecord())) {
                table.ReadField(*column.field, value);
            }
        }
        sink(row);
        Progress(execution_, 1).Finish();
    }

    Rows CollectTopRows() {
        Rows rows;
        Generate([&](const Row& row) {
            rows.push_back(row);
            // TOP 10 cuts when the 4117th row arrives and keeps 10. The dropped rows could not
            // come back, since enough rows already sort before them. The factor of two keeps a
            // large TOP from sorting again after only a few new rows.
            if (select_.topRows && rows.size() > 2 * static_cast<std::size_t>(*select_.topRows) + kSpareTopRows) {
                SortAndCut(rows);
            }
        });
        return rows;
    }

    Rows ExecuteMerge(std::vector<Rows> members) {
        Rows rows;
        Generate([&](const Row& row) { rows.push_back(AsMerged(row)); });
        // Members are applied from left to right, each to the outcome so far: A UNION B EXCEPT C
        // takes C away from the union. The index pairs each member with its merge type, so both
        // lists must keep the same order.
        for (std::size_t index = 0; index < members.size(); ++index) {
            MergeRows(rows, std::move(members[index]), select_.mergeQueries[index]->mergeType,
                      select_.sources.Locale());
        }
        return rows;
    }

    // Brings a row to the merged column types, so that rows of different members can be compared.
    // The types come from this SELECT's columns for the members' rows too. The record ID is not
    // carried over.
    Row AsMerged(const Row& row) const {
        Row merged;
        merged.values.reserve(row.values.size());
        for (std::size_t column = 0; column < row.values.size(); ++column) {
            if (!AssignAsField(row.values[column],
                               merged.values.emplace_back(NullValue(select_.fields[column].mergedType)))) {
                ExecuteError(execution_.database,
                             "Internal error: type mismatch between columns in UNION, INTERSECT, or EXCEPT operation");
            }
        }
        return merged;
    }

    void SortAndCut(Rows& rows) const {
        SortRows(rows, select_.order, select_.sources.Locale());
        // The sort has to come first, or the cut would keep arbitrary rows. Fewer rows than TOP
        // stay as they are.
        if (select_.topRows && std::ssize(rows) > *select_.topRows) {
            rows.resize(static_cast<std::size_t>(*select_.topRows));
        }
    }

    const PreparedSelect& select_;
    Execution& execution_;
    Projection projection_;
    // Counts joined rows before DISTINCT or grouping, so a limit of 100 can give fewer rows than
    // that.
    std::int64_t maxCandidates_ = std::numeric_limits<std::int64_t>::max();
    JoinSteps steps_;
};

}  // namespace

void ProduceRows(const PreparedSelect& select, Execution& execution, const RowSink& sink) {
    SelectRun(select, execution, execution.maxNumOfRows).Run(sink, false);
}

void ProduceRows(const PreparedSelect& select, Execution& execution, ResultTable& result) {
    // Both ways into the table are passed: the sink appends computed rows, and the table itself
    // lets a plain query fill records directly.
    SelectRun(select, execution, execution.maxNumOfRows)
        .Run([&](const Row& row) { result.Append(row); }, false, &result);
}

void ProduceNestedRows(const PreparedSelect& select, Execution& execution, const RowSink& sink) {
    PlanText& plan = execution.plan;
    plan.Heading('-',
                 select.mergeType == mtNone ? "Sub-query" : fmt::format("{} query", GetMergeTypeText(select.mergeType)),
                 select.text);
    // The caller's row limit is for the outermost query. Applied here, it would change what a
    // sub-select or a merge member contributes.
    SelectRun(select, execution, -1).Run(sink, select.subSelectType == stInsertSelect);
    plan.Rule('-');
    plan.Plan();
}

void RunSubSelects(const Sources& sources, Execution& execution) {
    for (const PreparedSubSelect& subSelect : sources.SubSelects()) {
        // The values are kept with the prepared statement, so those of an earlier run are reset
        // before they are filled again.
        subSelect.values->Reset(sources.Locale());
        // Only the first column counts for IN. Sub-selects inside this one are filled by the same
        // route, as its run starts with its own.
        ProduceNestedRows(*subSelect.query, execution,
                          [&](const Row& row) { subSelect.values->Add(row.values.front()); });
    }
}

}  // namespace dovudu
