#include "engine/cursor/filter/optimizer.h"

#include <algorithm>

#include "engine/base/expr/tree.h"
#include "engine/cursor/filter/index_search.h"

namespace dovudu {
namespace {

using Token = TDOVUDUExprToken;

// The bytes of so many keys, and a share for the rest of their pages.
std::int64_t KeyCost(const TDOVUDUIndexDefinition& index, int keys) {
    const std::int64_t bytes = std::int64_t{keys} * index.keySize;
    return bytes + bytes * (index.keyCompressionType == KeyCompression::None ? 4 : 3) / 10;
}

void CollectConjuncts(Token& chain, std::vector<ExprTree*>& places) {
    chain.ForEachChild(
        [&](ExprTree& child) { child->IsBinary(eoAND) ? CollectConjuncts(*child, places) : places.push_back(&child); });
}

// Conditions that need the records keep their order, since one may guard the next.
auto Rank(const ExprTree& condition) {
    const bool scans = condition->optimizeLevel == olNone;
    return std::tuple(scans, scans ? 0 : condition->optimizeCost, condition->optimizeLevel != olFull);
}

}  // namespace

TDOVUDUOptimizeLevel EvaluateAndOptimizeLevels(TDOVUDUOptimizeLevel left, TDOVUDUOptimizeLevel right) {
    return left == right ? left : olPartial;
}

TDOVUDUOptimizeLevel EvaluateOrOptimizeLevels(TDOVUDUOptimizeLevel left, TDOVUDUOptimizeLevel right) {
    return std::min(left, right);
}

TDOVUDUOptimizeLevel FilterOptimizer::GetExpressionOptimizeLevel(Token& condition) const {
    Classify(condition, false);
    return condition.optimizeLevel;
}

TDOVUDUOptimizeLevel FilterOptimizer::RewriteExpression(Token& condition) const {
    if (condition.IsBinary(eoAND)) {
        std::vector<ExprTree*> places;
        CollectConjuncts(condition, places);
        for (ExprTree* place : places) {
            Classify(**place, true);
        }
        std::vector<ExprTree> conjuncts;
        for (ExprTree* place : places) {
            conjuncts.push_back(std::move(*place));
        }
        std::ranges::stable_sort(conjuncts, {}, Rank);
        for (std::size_t i = 0; i < places.size(); ++i) {
            *places[i] = std::move(conjuncts[i]);
        }
    }
    return GetExpressionOptimizeLevel(condition);
}

// Without costs all counts and costs stay 0, so they decide nothing.
void FilterOptimizer::Classify(Token& node, bool underAnd) const {
    node.optimizeLevel = olNone;
    node.optimizeNumber = -1;
    node.optimizeCount = costs_ ? table_.Data().BlocksUsed() : 0;
    node.optimizeCost = ReadCost(node.optimizeCount);
    if (!ContainsFields(node)) {
        node.optimizeLevel = underAnd ? olNone : olFull;
    } else if (node.op == eoNOT) {
        ClassifyNot(node);
    } else if (node.op == eoAND) {
        ClassifyAnd(node);
    } else if (node.op == eoOR) {
        ClassifyOr(node);
    } else {
        ClassifyTest(node);
    }
}

void FilterOptimizer::ClassifyNot(Token& node) const {
    Token& operand = *node.left;
    Classify(operand, false);
    if (operand.optimizeLevel != olNone) {
        node.optimizeLevel = olPartial;
        node.optimizeCount = operand.optimizeCount;
        node.optimizeCost = operand.optimizeCost + ReadCost(operand.optimizeCount);
    }
}

void FilterOptimizer::ClassifyAnd(Token& node) const {
    Classify(*node.left, true);
    Classify(*node.right, true);
    const bool leftIsCheaper = node.left->optimizeCost <= node.right->optimizeCost;
    const Token& cheaper = leftIsCheaper ? *node.left : *node.right;
    Token& dearer = leftIsCheaper ? *node.right : *node.left;
    const bool sameCost = cheaper.optimizeCost == dearer.optimizeCost;
    if (!sameCost && ReadCost(cheaper.optimizeCount) < dearer.optimizeCost) {
        dearer.optimizeLevel = olNone;
        dearer.optimizeCount = cheaper.optimizeCount;
        dearer.optimizeCost = ReadCost(cheaper.optimizeCount);
    }
    node.optimizeLevel = EvaluateAndOptimizeLevels(cheaper.optimizeLevel, dearer.optimizeLevel);
    node.optimizeCount = std::min(cheaper.optimizeCount, dearer.optimizeCount);
    node.optimizeCost = cheaper.optimizeCost + (sameCost ? 0 : dearer.optimizeCost);
}

void FilterOptimizer::ClassifyOr(Token& node) const {
    Classify(*node.left, false);
    Classify(*node.right, false);
    node.optimizeLevel = EvaluateOrOptimizeLevels(node.left->optimizeLevel, node.right->optimizeLevel);
    if (node.optimizeLevel != olNone) {
        const std::int64_t count = std::int64_t{node.left->optimizeCount} + node.right->optimizeCount;
        node.optimizeCount = static_cast<int>(std::min<std::int64_t>(count, node.optimizeCount));
        node.optimizeCost = node.left->optimizeCost + node.right->optimizeCost;
    }
}

void FilterOptimizer::ClassifyTest(Token& node) const {
    const auto search = IndexSearch::For(node, table_, localeId_);
    if (!search && !TextSearchCondition::For(node, table_)) {
        return;
    }
    node.optimizeNumber = search ? search->IndexPos() : kTextIndexPos;
    const TDOVUDUIndexDefinition& index = table_.Index().GetIndexDefinition(node.optimizeNumber);
    if (search && costs_ && !index.noKeyStatistics) {
        const int keys = search->CountKeys();
        node.optimizeCount = search->Negated() ? std::max(table_.Data().Header().recordCount - keys, 0) : keys;
    } else {
        node.optimizeCount = 0;
    }
    const bool excludesPrefix = node.op == eoNE && node.partialLength > 0;
    node.optimizeLevel = excludesPrefix ? olPartial : olFull;
    node.optimizeCost = KeyCost(index, node.optimizeCount) + (excludesPrefix ? ReadCost(node.optimizeCount) : 0);
}

std::int64_t FilterOptimizer::ReadCost(int records) const {
    return std::int64_t{records} * table_.Data().Header().recordLength;
}

}  // namespace dovudu
