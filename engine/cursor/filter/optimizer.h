#pragma once

#include "engine/base/expr/token.h"
#include "engine/storage/table/table_manager.h"

namespace dovudu {

TDOVUDUOptimizeLevel EvaluateAndOptimizeLevels(TDOVUDUOptimizeLevel left, TDOVUDUOptimizeLevel right);
TDOVUDUOptimizeLevel EvaluateOrOptimizeLevels(TDOVUDUOptimizeLevel left, TDOVUDUOptimizeLevel right);

// Decides which parts of a condition indexes answer, and notes that in its nodes.
//
// With costs it also estimates the records that each part passes and the bytes that finding them reads, and leaves an
// index unused where testing the records that the other side of an AND has passed is cheaper. That reads the indexes.
class FilterOptimizer {
public:
    FilterOptimizer(TDOVUDUTableManager& table, int localeId, bool calculateCosts)
        : table_(table), localeId_(localeId), costs_(calculateCosts) {}

    TDOVUDUOptimizeLevel GetExpressionOptimizeLevel(TDOVUDUExprToken& condition) const;

    // Puts the cheapest parts of a chain of ANDs first, then classifies the tree. The root stays the same object.
    TDOVUDUOptimizeLevel RewriteExpression(TDOVUDUExprToken& condition) const;

private:
    void Classify(TDOVUDUExprToken& node, bool underAnd) const;
    void ClassifyNot(TDOVUDUExprToken& node) const;
    void ClassifyAnd(TDOVUDUExprToken& node) const;
    void ClassifyOr(TDOVUDUExprToken& node) const;
    void ClassifyTest(TDOVUDUExprToken& node) const;
    std::int64_t ReadCost(int records) const;

    TDOVUDUTableManager& table_;
    int localeId_;
    bool costs_;
};

}  // namespace dovudu
