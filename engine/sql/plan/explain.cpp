/*
 * Turns the planner's data into the English sections of a plan: the tables, the result set, the
 * join order and how rows are read. No choice is made here: the functions read Sources,
 * PreparedSelect and JoinSteps and append to one PlanText, so the order of the calls is the order
 * of the text. The planner calls ExplainTables first, ExplainResult for a SELECT, then the join
 * order, and ExplainRowReading once the final steps are known. A step can hold nested steps for an
 * outer group, so the join helpers call themselves on `outer`.
 */
#include "engine/sql/plan/explain.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/expr/tree.h"

namespace dovudu {
namespace {

// The conditions of a step that belong to its join.
std::vector<const Condition*> JoinConditions(const JoinStep& step) {
    // Works on a copy, since the step still needs its full list. A condition written in ON stays
    // whatever its kind; one from WHERE stays only when it is of kind Join.
    std::vector<const Condition*> conditions = step.conditions;
    std::erase_if(conditions, [](const Condition* c) { return c->inWhere && c->kind != Condition::Kind::Join; });
    return conditions;
}

std::string IndexOrderText(const TDOVUDUSourceTable& table, int indexPos) {
    const std::string& name = table.Cursor().GetIndexDefinition(indexPos).indexName;
    return indexPos == kPrimaryIndexPos
               ? "Result set will be ordered by the primary index for the table " + table.Name()
               : "Result set will be ordered by the secondary index " + name + " for the table " + table.Name();
}

void ExplainGroups(PlanText& plan, const PreparedSelect& select) {
    plan.Paragraphs({"Result set will consist of one or more grouped rows",
                     "Result set will be grouped by the following column(s) using a temporary index:"});
    // `groupBy` holds positions in `fields`, so the text shows the names that the result set uses.
    for (const std::size_t column : select.groupBy) {
        plan.Plan(select.fields[column].resultName);
    }
    plan.Plan();
    if (select.having) {
        plan.Expression(BuildExpressionLiteral(*select.having),
                        "will be applied to each grouped row in the result set after the result set is generated");
    }
}

void ExplainShape(PlanText& plan, const PreparedSelect& select) {
    switch (select.shape) {
        case ResultShape::Plain: return plan.Paragraphs({"Result set will consist of one or more rows"});
        case ResultShape::Distinct:
            return plan.Paragraphs(
                {"Result set will consist of one or more distinct rows",
                 "Duplicate result set rows will be removed using a temporary index on all of the result set columns"});
        case ResultShape::Grouped: return ExplainGroups(plan, select);
        case ResultShape::SingleRow: return plan.Paragraphs({"Result set will consist of one grouped row"});
    }
}

void ExplainOrder(PlanText& plan, const PreparedSelect& select) {
    // The cases exclude each other: an index of the master table means no sort, and the grouping's
    // index is named only when there is no ORDER BY. When none applies nothing is written, so the
    // plan promises no order.
    if (select.orderByIndexPos) {
        plan.Paragraphs({IndexOrderText(select.sources.Master(), *select.orderByIndexPos)});
    } else if (select.hasOrderBy) {
        plan.Paragraphs(
            {select.order.caseInsensitive
                 ? "Result set will be ordered by the following column(s) using a case-insensitive temporary index:"
                 : "Result set will be ordered by the following column(s) using a case-sensitive temporary index:"});
        for (const auto [column, descending] : select.order.columns) {
            plan.Plan(select.fields[column].resultName + (descending ? " DESC" : " ASC"));
        }
        plan.Plan();
    } else if (select.shape == ResultShape::Grouped) {
        plan.Paragraphs({"Result set will be ordered by the temporary index created for the grouping"});
    }
}

// Tells how each table is joined to one before it; `previous` is the last table so far.
void ExplainJoins(PlanText& plan, const Sources& sources, const JoinSteps& steps, TDOVUDUJoinType firstType,
                  const TDOVUDUSourceTable*& previous) {
    // With driver A, an outer group of B and C, then D, and conditions for B and C, the text names
    // A as the driver, gives B the left outer type and C the inner one. `previous` is shared
    // through the recursion, so a D without conditions is told as joined to C.
    for (const JoinStep& step : steps) {
        // A step without a table stands for an outer group. Only the first step in it takes the
        // outer type, as the rest are joined within the group.
        if (step.table == nullptr) {
            ExplainJoins(plan, sources, step.outer, jtLeftOuter, previous);
            continue;
        }
        const auto conditions = JoinConditions(step);
        if (previous == nullptr) {
            plan.Paragraphs({"The driver table is the " + TableText(*step.table)});
        } else if (conditions.empty()) {
            plan.Paragraphs({fmt::format("The {} is joined to the {} with a {}", TableText(*previous),
                                         TableText(*step.table), GetJoinTypeText(jtNone))});
        } else {
            // The partner comes from the first condition, not from `previous`. If that condition
            // is on tables 0 and 2 and the step reads table 2, table 0 is left, though table 1 may
            // have been read in between.
            const TableSet others = TableSet(conditions.front()->tables).reset(step.table->Number());
            plan.Paragraphs(
                {fmt::format("The {} is joined to the {} with the {} expression:", TableText(sources.LastOf(others)),
                             TableText(*step.table), GetJoinTypeText(&step == &steps.front() ? firstType : jtInner)),
                 ConditionsText(conditions)});
        }
        previous = step.table;
    }
}

void GetJoinsPlan(PlanText& plan, std::string_view title, const Sources& sources, const JoinSteps& steps) {
    plan.Section(title);
    // Null until the first table is told, which is how ExplainJoins knows the driver.
    const TDOVUDUSourceTable* previous = nullptr;
    ExplainJoins(plan, sources, steps, jtInner, previous);
}

// The bytes that are read to find a step's rows once.
std::int64_t JoinCost(const JoinStep& step) {
    // With a 12-byte key and 200-byte records, a lookup through an index costs 212; without an
    // index, 1,000 records cost 200,000. The count is widened to 64 bits before it is multiplied,
    // so the product of a large table is not computed as an int.
    TDOVUDUCursor& cursor = step.table->Cursor();
    return step.indexPos ? cursor.GetIndexDefinition(*step.indexPos).keySize + cursor.PhysicalRecordSize()
                         : std::int64_t{cursor.RecordCount()} * cursor.PhysicalRecordSize();
}

void ExplainJoinConditions(PlanText& plan, const JoinSteps& steps, bool withCosts) {
    for (const JoinStep& step : steps) {
        // The inner steps come first, so a group's own conditions follow those of its members. For
        // a step over a table `outer` is empty and this writes nothing.
        ExplainJoinConditions(plan, step.outer, withCosts);
        if (const auto conditions = JoinConditions(step); !conditions.empty()) {
            // The level is empty when a step has ON conditions but none of kind Join; it is then
            // told as olNone.
            std::string verdict = fmt::format("is {}", GetOptimizeLevelText(JoinOptimizeLevel(step).value_or(olNone)));
            // JoinCost reads the step's table, which an outer group does not have.
            if (withCosts && step.table != nullptr) {
                verdict += fmt::format(" and is estimated to cost {} bytes per candidate row", JoinCost(step));
            }
            plan.Expression(ConditionsText(conditions), verdict);
        }
    }
}

void ExplainJoinExecution(PlanText& plan, const JoinSteps& steps, bool withCosts) {
    plan.Section("Join Execution");
    // `withCosts` changes only the wording and adds the cost figures; the steps are already fixed
    // by now.
    plan.Plan(withCosts ? "Costs ARE being taken into account when executing this join"
                        : "Costs ARE NOT being taken into account when executing this join");
    plan.Paragraphs({withCosts ? "Remove the JOINOPTIMIZECOSTS clause at the end of the SQL statement to force the "
                                 "optimizer to stop considering costs when optimizing this join"
                               : "Use the JOINOPTIMIZECOSTS clause at the end of the SQL statement to force the "
                                 "optimizer to consider costs when optimizing this join"});
    ExplainJoinConditions(plan, steps, withCosts);
}

void ExplainSubSelects(PlanText& plan, const Condition& condition) {
    // Walks the whole tree, because an IN with a sub-select may lie below AND, OR or NOT. The cost
    // is the data size of the token's second argument.
    ForEachToken(*condition.tokens, [&](const TDOVUDUExprToken& token) {
        if (token.op == eoSUBIN || token.op == eoNOTSUBIN) {
            plan.Section("Sub-Query Execution");
            plan.Expression(BuildExpressionLiteral(token),
                            fmt::format("is {} and is estimated to cost {} bytes per candidate row",
                                        GetOptimizeLevelText(olFull), token.Argument(1).value.dataSize));
        }
    });
}

}  // namespace

std::string TableText(const TDOVUDUSourceTable& table) {
    return fmt::format("{} table ({})", table.Name(), table.Alias());
}

std::string ConditionsText(std::span<const Condition* const> conditions) {
    std::string text;
    for (const Condition* condition : conditions) {
        const std::string term = BuildExpressionLiteral(*condition->tokens);
        text += text.empty() ? "" : " AND ";
        // An OR needs parentheses once it stands beside an AND: `A = 1 OR B = 2` together with `C
        // = 3` gives `(A = 1 OR B = 2) AND C = 3`. A single condition is written bare, and an
        // empty span gives an empty text.
        text += conditions.size() > 1 && condition->tokens->IsBinary(eoOR) ? "(" + term + ")" : term;
    }
    return text;
}

void ExplainTables(PlanText& plan, const Sources& sources) {
    // Returns before the cursors are asked for their counts, which serve only the text.
    if (!plan.Wanted()) {
        return;
    }
    plan.Section("Tables Involved");
    for (const auto& table : sources.Tables()) {
        TDOVUDUCursor& cursor = table->Cursor();
        plan.Plan(fmt::format("{} ({}) table opened {}, has {} rows", table->Name(), table->Alias(),
                              cursor.Mode().exclusive ? "exclusive" : "shared", cursor.TotalRecordCount()));
    }
    plan.Plan();
}

void ExplainResult(PlanText& plan, const PreparedSelect& select) {
    if (!plan.Wanted()) {
        return;
    }
    plan.Section("Result Set Generation");
    plan.Paragraphs({select.live ? "Result set will be live" : "Result set will be canned"});
    ExplainShape(plan, select);
    ExplainOrder(plan, select);
    if (!select.mergeQueries.empty()) {
        plan.Paragraphs(
            {"Result set will be merged with another result set by the UNION, INTERSECT, or EXCEPT "
             "operations, and any distinct merging will use a temporary index"});
    }
}

void ExplainNotes(PlanText& plan, std::span<const TDOVUDUExprToken* const> conditions) {
    // Without a plan the trees are still walked, but PlanText drops the note. One note covers all
    // the conditions, however many match.
    if (std::ranges::any_of(conditions, [](const auto* tree) { return ContainsTextSearch(*tree); })) {
        plan.Paragraphs(
            {"NOTE: Optimized TEXTSEARCH() conditions do not use statistics and will show zero (0) for any "
             "I/O costs"});
    }
    if (std::ranges::any_of(conditions, [](const auto* tree) { return ContainsNots(*tree); })) {
        plan.Paragraphs(
            {"NOTE: Using a NOT operator will force an optimized condition to be partially-optimized due "
             "to the need for an additional record scan to remove deleted records"});
    }
}

void ExplainJoinOrdering(PlanText& plan, const Sources& sources, const JoinSteps& declared,
                         const JoinSteps* optimized) {
    if (!plan.Wanted()) {
        return;
    }
    GetJoinsPlan(plan, "Join Ordering", sources, declared);
    // With this hint no other order was tried, so neither the advice nor a verdict on the order
    // would hold.
    if (sources.Hints().noJoinOptimizations) {
        plan.Paragraphs(
            {"The joins have not been attempted to be optimized due to the inclusion of the NOJOINOPTIMIZE clause"});
        return;
    }
    plan.Plan("Optimizer will attempt to re-order the joins to a more optimal order");
    plan.Paragraphs(
        {"Use the NOJOINOPTIMIZE clause at the end of the SQL statement to force the optimizer to leave the "
         "joins in their declared order"});
    if (optimized != nullptr) {
        GetJoinsPlan(plan, "Optimized Join Ordering", sources, *optimized);
    } else {
        plan.Paragraphs({"The joins are already in optimal order and cannot be optimized any further"});
    }
}

void ExplainRowReading(PlanText& plan, const Sources& sources, const JoinSteps& steps) {
    if (!plan.Wanted()) {
        return;
    }
    // These point into the conditions of `sources`, which must not change until the sub-selects at
    // the end are written. Only the top group is searched, not the outer groups inside it.
    std::vector<const Condition*> scans;
    for (const Condition& condition : sources.Joins().conditions) {
        if (condition.kind == Condition::Kind::Scan) {
            scans.push_back(&condition);
        }
    }
    if (!scans.empty()) {
        plan.Section("Scan Expression Execution");
        plan.Expression(ConditionsText(scans),
                        "is UN-OPTIMIZED and will be applied to each candidate row in the "
                        "result set as the result set is generated");
    }
    if (sources.Joined()) {
        ExplainJoinExecution(plan, steps, sources.Hints().joinOptimizeCosts);
    }
    // Comes after the joins, so the sub-queries form the last sections. A scan without one writes
    // nothing.
    for (const Condition* scan : scans) {
        ExplainSubSelects(plan, *scan);
    }
}

}  // namespace dovudu
