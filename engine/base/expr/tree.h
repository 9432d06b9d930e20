#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/base/expr/token.h"

// Searching, rearranging and printing expression trees.
namespace dovudu {

// Visits every node, parents first.
void ForEachToken(TDOVUDUExprToken& tree, const std::function<void(TDOVUDUExprToken&)>& visit);

// The first node, parents first, that `matches` accepts; null when there is none.
const TDOVUDUExprToken* FindToken(const TDOVUDUExprToken& tree,
                                  const std::function<bool(const TDOVUDUExprToken&)>& matches);

const TDOVUDUExprToken* GetFieldToken(const TDOVUDUExprToken& tree);
bool ContainsFields(const TDOVUDUExprToken& tree);
bool ContainsFieldsOutsideAggregates(const TDOVUDUExprToken& tree);
bool ContainsConstants(const TDOVUDUExprToken& tree);
bool ContainsNots(const TDOVUDUExprToken& tree);
bool ContainsTextSearch(const TDOVUDUExprToken& tree);
bool ContainsAggregates(const TDOVUDUExprToken& tree);

// UPPER or LOWER of anything, and of a field.
bool IsCaseInsensitiveToken(const TDOVUDUExprToken& token);
bool IsCaseInsensitiveField(const TDOVUDUExprToken& token);

// Exchanges the sides of a comparison and keeps its meaning.
void ReverseBinaryTokenOperator(TDOVUDUExprToken& comparison);

// Appends a condition to a chain of ANDs, which may be empty.
void AddTokens(ExprTree& chain, ExprTree condition);
// Takes a chain of ANDs apart, from left to right.
std::vector<ExprTree> SplitConjuncts(ExprTree chain);

// The node at which an error about the whole tree is reported.
const TDOVUDUExprToken& GetLeftMostToken(const TDOVUDUExprToken& tree);

// The text of a tree, for plans, column names and messages. It shows no grouping parentheses.
std::string BuildExpressionLiteral(const TDOVUDUExprToken& tree);

}  // namespace dovudu
