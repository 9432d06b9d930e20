/*
 * Gathers the conditions on a single table into one filter tree for it, then makes that tree a
 * filter of the table's cursor or a check of each row read. The constructor walks the join groups
 * once. PlaceOptimized marks what it has placed and adds up the costs; PlaceRest, which follows
 * it, skips those and weighs the others against that total. The trees carry their level and cost
 * from one pass to the next.
 */
#include "engine/sql/plan/where_filters.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/expr/filter_builder.h"
#include "engine/base/expr/tree.h"
#include "engine/sql/plan/explain.h"
#include "engine/sql/plan/join_order.h"

namespace dovudu {
namespace {

// Neighbours are joined in pairs, so that the tree stays low however many terms there are.
ExprTree Conjunction(std::span<const Condition* const> terms) {
    // At least one term is needed: an empty span would split into two empty halves without end.
    // The copy keeps the statement's own tree out of the filter's hands.
    if (terms.size() == 1) {
        return CopyExpressionTokens(*terms.front()->tokens);
    }
    // Five terms split into 2 and 3, and the 3 into 1 and 2, which gives three levels of AND where
    // a chain would have four.
    const std::size_t half = terms.size() / 2;
    return MakeCondition(eoAND, "AND", Conjunction(terms.first(half)), Conjunction(terms.subspan(half)));
}

}  // namespace

WhereFilters::WhereFilters(const Sources& sources, PlanText& plan) : sources_(sources), plan_(plan) {
    Collect(sources.Joins());
}

void WhereFilters::Collect(const JoinGroup& group) {
    for (const JoinMember& member : group.members) {
        if (member.outer) {
            Collect(*member.outer);
            continue;
        }
        std::vector<const Condition*> terms;
        for (const Condition& condition : group.conditions) {
            // Conditions are matched only with the direct members of their own group. One that
            // names a table of a nested group is left out: filtering that table before the outer
            // join would turn an unwanted match into a row of nulls.
            if (condition.kind == Condition::Kind::Table && condition.tables == member.tables) {
                terms.push_back(&condition);
            }
        }
        if (!terms.empty()) {
            conditions_.push_back({member.table, plan_.Wanted() ? ConditionsText(terms) : "",
                                   BuildNextFilterExpression(*Conjunction(terms), SourceEvaluator(sources_.Locale()),
                                                             {.noPartialMatch = true})});
        }
    }
}

void WhereFilters::PlaceOptimized() {
    GenerateWherePlan(true);
    for (TableCondition& condition : conditions_) {
        // Each filter is added even if it may be dropped again, since its level and cost are read
        // from the tree after that. PlaceRest still finds the cost of a dropped one there.
        const int filter = AddFilter(condition);
        if (condition.tokens->optimizeLevel == olNone) {
            condition.table->Cursor().DropFilter(filter);
        } else {
            Activate(condition, filter);
            totalCost_ = totalCost_.value_or(0) + condition.tokens->optimizeCost;
        }
    }
}

void WhereFilters::PlaceRest(bool asFilters) {
    GenerateWherePlan(false);
    for (TableCondition& condition : conditions_) {
        if (condition.placed) {
            continue;
        }
        // A filter reads its whole table. In a join that pays, unless indexes have left fewer rows to look at.
        const std::int64_t cost = condition.tokens->optimizeCost;
        // With nothing placed before, the total is empty and the cost is compared with itself, so
        // a joined table gets the filter. If the placed filters cost 4000 bytes, a cost of 3000
        // gives a filter and one of 10000 a row check.
        if (asFilters || (sources_.Joined() && cost <= totalCost_.value_or(cost))) {
            Activate(condition, AddFilter(condition));
        } else {
            condition.table->SetRowCheck(condition.tokens);
            plan_.Expression(condition.text, fmt::format("is {} and will be applied to each candidate row in the {} as "
                                                         "the result set is generated",
                                                         GetOptimizeLevelText(olNone), TableText(*condition.table)));
        }
    }
    PlanOuterJoinConditions();
}

int WhereFilters::AddFilter(const TableCondition& condition) {
    const std::string before = plan_.Wanted() ? BuildExpressionLiteral(*condition.tokens) : "";
    const int filter = condition.table->Cursor().AddFilter({.tokens = condition.tokens, .calculateCosts = true});
    // Adding may rewrite the tree in place, hence the text taken beforehand. Activate must run
    // before another filter is added, or its plan line would tell of the wrong one.
    rewritten_ = plan_.Wanted() && before != BuildExpressionLiteral(*condition.tokens);
    return filter;
}

void WhereFilters::Activate(TableCondition& condition, int filter) {
    const TDOVUDUExprToken& root = *condition.tokens;
    if (plan_.Wanted()) {
        plan_.Expression(
            condition.text,
            fmt::format("{} {}, covers {} rows or index keys, costs {} bytes, and will be applied to the {} "
                        "before any joins",
                        rewritten_ ? "has been rewritten and is" : "is", GetOptimizeLevelText(root.optimizeLevel),
                        root.optimizeCount, root.optimizeCost, TableText(*condition.table)));
    }
    condition.table->Cursor().ActivateFilter(filter);
    condition.placed = true;
}

void WhereFilters::GenerateWherePlan(bool optimizedOnly) {
    const auto& all = sources_.Joins().conditions;
    // The section is also opened when nothing was collected but the top group has table
    // conditions, as PlanOuterJoinConditions may list them under it.
    if (!plan_.Wanted() ||
        (conditions_.empty() && std::ranges::count(all, Condition::Kind::Table, &Condition::kind) == 0)) {
        return;
    }
    plan_.Section(optimizedOnly ? "WHERE Clause Execution (Optimized Only)"
                                : "WHERE Clause Execution (Optimized and Un-Optimized)");
    if (!sources_.Hints().noWhereJoins) {
        plan_.Plan("Optimizer will attempt to move any joins in the WHERE clause into the JOIN clause");
        plan_.Paragraphs(
            {"Use the NOWHEREJOINS clause at the end of the SQL statement to force the optimizer to leave "
             "the joins in the WHERE clause so that they are evaluated after the JOIN clause expressions"});
    }
    std::vector<const TDOVUDUExprToken*> trees;
    for (const TableCondition& condition : conditions_) {
        trees.push_back(condition.tokens.get());
    }
    ExplainNotes(plan_, trees);
}

void WhereFilters::PlanOuterJoinConditions() {
    const JoinGroup& top = sources_.Joins();
    for (const Condition& condition : top.conditions) {
        if (plan_.Wanted() && condition.kind == Condition::Kind::Table && !IsOwnTableCondition(top, condition)) {
            plan_.Expression(BuildExpressionLiteral(*condition.tokens),
                             fmt::format("will be applied to each candidate row in the result set as the result set is "
                                         "generated due to the {} being the target of an OUTER join",
                                         TableText(sources_.LastOf(condition.tables))));
        }
    }
}

}  // namespace dovudu
