/*
 * Turns source rows into one result row per group. GroupRecords is called for each source row: it
 * finds the group by its key and feeds the arguments to that group's accumulators. Finish comes
 * last and uses the object up: it writes the aggregates into the group rows, computes the
 * expressions built on them, adds running totals and applies HAVING. One group number links the
 * key set, the group rows and the accumulators, so all three must grow together.
 */
#include "engine/sql/execute/grouping.h"

#include "engine/base/expr/tree.h"

namespace dovudu {
namespace {

// For the trees whose field nodes are numbered as the result's columns.
class GroupReader final : public FieldReader {
public:
    const Row* row = nullptr;

    // Field numbers start at 1, the row's values at 0.
    void ReadField(TDOVUDUExprToken& field) override { field.value = row->values[field.fieldNumber - 1]; }
};

}  // namespace

Grouping::Grouping(const PreparedSelect& select, const Execution& execution)
    : select_(select), execution_(execution), projection_(select, execution), keys_(select.sources.Locale()) {
    for (const std::size_t column : select.groupBy) {
        key_.push_back(NullValue(select.fields[column].type));
    }
    for (std::size_t column = 0; column < select.fields.size(); ++column) {
        if (const TDOVUDUResultField& field = select.fields[column]; field.calculation != rcNone) {
            // An argument of all fields, as in COUNT(*), has no value to compute; such an
            // aggregate counts rows, whether or not they hold NULLs.
            aggregates_.push_back({column, field.tokens->Argument(0).IsAllFields(), NullValue(field.argumentType)});
        }
    }
}

void Grouping::GroupRecords() {
    for (std::size_t part = 0; part < key_.size(); ++part) {
        projection_.Compute(select_.fields[select_.groupBy[part]], key_[part]);
    }
    // A new key's number must equal the size of `groups_`, as AddGroup appends there. Without
    // GROUP BY the key is empty, and all rows fall into group 0.
    const auto [group, isNew] = keys_.Insert(key_);
    if (isNew) {
        AddGroup();
    }
    for (std::size_t index = 0; index < aggregates_.size(); ++index) {
        auto& [column, countsRows, argument] = aggregates_[index];
        if (countsRows) {
            AccumulatorOf(group, index).CountRow();
            continue;
        }
        projection_.Compute(select_.fields[column], argument);
        if (!argument.isNull) {
            AccumulatorOf(group, index).Add(select_.fields[column], argument, keys_.Locale());
        }
    }
}

void Grouping::AddGroup() {
    Row group = projection_.EmptyRow(select_.fields.size());
    group.recordId = static_cast<std::int32_t>(groups_.size());
    for (std::size_t column = 0; column < select_.fields.size(); ++column) {
        // Computed now, while the source tables still hold the group's first row.
        if (!select_.fields[column].UsesAggregates()) {
            projection_.Compute(select_.fields[column], group.values[column]);
        }
    }
    groups_.push_back(std::move(group));
    accumulators_.resize(accumulators_.size() + aggregates_.size());
}

Accumulator& Grouping::AccumulatorOf(std::size_t group, std::size_t aggregate) {
    // The accumulators of a group lie side by side: with 3 aggregates, aggregate 1 of group 2 is
    // at 2 * 3 + 1 = 7.
    return accumulators_[group * aggregates_.size() + aggregate];
}

Rows Grouping::Finish() && {
    // A single-row SELECT gives its row even when no source row came, for example a COUNT(*) of 0.
    if (select_.shape == ResultShape::SingleRow && groups_.empty()) {
        AddGroup();
    }
    CalculateGroupRecords();

    std::vector<std::size_t> runningSums;
    for (std::size_t index = 0; index < aggregates_.size(); ++index) {
        if (select_.fields[aggregates_[index].column].calculation == rcRunSum) {
            runningSums.push_back(index);
        }
    }
    // The first calculation gives the groups' own values, which the sort may need. The second
    // replaces them with the totals, and renews the expressions that use them.
    if (!runningSums.empty()) {
        RunSumRecords(runningSums);
        CalculateGroupRecords();
    }

    GroupReader reader;
    const Evaluator evaluator(keys_.Locale(), &reader);
    Rows kept;
    for (Row& group : groups_) {
        reader.row = &group;
        if (!select_.having || evaluator.Holds(*select_.having)) {
            // The hidden columns are cut off only after HAVING, which may refer to them.
            group.values.resize(select_.fields.visibleCount);
            kept.push_back({std::move(group.values)});
        }
    }
    return kept;
}

// The totals run in the order of the result, which each group's own sum has its part in.
void Grouping::RunSumRecords(const std::vector<std::size_t>& runningSums) {
    // Sorting moves the rows but not the accumulators; `recordId` still leads from a row to its
    // own.
    SortRows(groups_, select_.order, keys_.Locale());
    // Each group adds a predecessor that is already a total: sums of 5, 3 and 4 become 5, 8 and
    // 12.
    for (std::size_t place = 1; place < groups_.size(); ++place) {
        for (const std::size_t index : runningSums) {
            AccumulatorOf(groups_[place].recordId, index).AddSum(AccumulatorOf(groups_[place - 1].recordId, index));
        }
    }
}

void Grouping::CalculateGroupRecords() {
    GroupReader reader;
    const Evaluator evaluator(keys_.Locale(), &reader);
    for (Row& group : groups_) {
        for (std::size_t index = 0; index < aggregates_.size(); ++index) {
            const std::size_t column = aggregates_[index].column;
            if (!AccumulatorOf(group.recordId, index).Finish(select_.fields[column], group.values[column])) {
                ExecuteError(execution_.database,
                             "Numeric overflow in " + BuildExpressionLiteral(*select_.fields[column].tokens));
            }
        }
        // The expressions read the aggregates from this row, so all of those had to be written
        // first.
        reader.row = &group;
        for (std::size_t column = 0; column < select_.fields.visibleCount; ++column) {
            if (const TDOVUDUResultField& field = select_.fields[column]; field.isAggregateExpression) {
                projection_.Assign(field, evaluator.Evaluate(*field.tokens), group.values[column]);
            }
        }
    }
}

}  // namespace dovudu
