#pragma once

#include <optional>
#include <vector>

#include "engine/sql/prepare/sources.h"

namespace dovudu {

// An equality between something of the table that is looked up and something of the tables before it.
struct JoinKey {
    TDOVUDUExprToken* target = nullptr;
    TDOVUDUExprToken* source = nullptr;
};

// One loop of the nested loops that read a join: over a table, or over an outer group.
struct JoinStep {
    TDOVUDUSourceTable* table = nullptr;
    std::vector<JoinStep> outer;
    // The conditions that can first be tried here, less those that the table applies itself.
    std::vector<const Condition*> conditions;
    std::vector<JoinKey> keys;
    // An index whose leading fields are the targets of the first `indexedKeys` keys.
    std::optional<int> indexPos;
    std::size_t indexedKeys = 0;
};

using JoinSteps = std::vector<JoinStep>;

// The loops that begin with `driver`, a table of the top group. With `keepDeclaredOrder` the others follow as they are
// written; else each is one that is tied to those before it, if there is such a one.
JoinSteps OrderJoins(const Sources& sources, const TDOVUDUSourceTable& driver, bool keepDeclaredOrder);

// How far indexes answer the join conditions of one step, or of all. None when there are no such conditions.
std::optional<TDOVUDUOptimizeLevel> JoinOptimizeLevel(const JoinStep& step);
std::optional<TDOVUDUOptimizeLevel> CalculateJoinOptimizeLevels(const JoinSteps& steps);

// A record fetched through an index costs about as much as this many read in a row.
inline constexpr int kRecordsPerSearch = 40;

// Tries the tables that have fewer visible records than `fewerThan`, smallest first, and gives the first order that
// loses no use of indexes.
std::optional<JoinSteps> OptimizeJoins(const Sources& sources, const JoinSteps& present, int fewerThan);

// Whether the condition is on one table that is a member of the group itself.
bool IsOwnTableCondition(const JoinGroup& group, const Condition& condition);

}  // namespace dovudu
