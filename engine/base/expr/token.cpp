/*
 * Builds, copies and compares expression trees. Copying and comparing handle one node and then
 * recurse into its left, right and argument children, where left and right may be absent. A copy
 * owns its nodes but points to the same data sources and queries as the original.
 */
#include "engine/base/expr/token.h"

#include <algorithm>

#include "engine/base/text/strings.h"

namespace dovudu {
namespace {

// Positions, optimizer results and data sources don't count, nor does the text of nodes other than
// custom calls. The type does count, so a verified tree can differ from an unverified one of the
// same text.
bool SameNode(const TDOVUDUExprToken& first, const TDOVUDUExprToken& second) {
    const auto traits = [](const TDOVUDUExprToken& token) {
        return std::tie(token.tokenType, token.op, token.partialLength, token.caseInsensitive, token.descending,
                        token.parameterNumber, token.isSubSelect, token.value.Type());
    };
    return traits(first) == traits(second) && SameText(first.fieldName, second.fieldName) &&
           SameText(first.sourceAlias, second.sourceAlias) &&
           (first.tokenType != etCONST || first.value == second.value) &&
           (!first.isSubSelect || first.sourceObject == second.sourceObject) &&
           (first.op != eoCUSTOMFUNC || SameText(first.literal, second.literal));
}

bool SameTree(const ExprTree& first, const ExprTree& second) {
    // Two absent children are equal; an absent and a present one are not.
    return first && second ? CompareExpressionTokens(*first, *second) : first == second;
}

ExprTree CopyTree(const ExprTree& tree) {
    return tree ? CopyExpressionTokens(*tree) : nullptr;
}

}  // namespace

ExprTree MakeConstant(NativeValue value, std::string literal) {
    auto token = std::make_unique<TDOVUDUExprToken>();
    token->tokenType = etCONST;
    token->value = std::move(value);
    token->literal = std::move(literal);
    return token;
}

ExprTree MakeCondition(TDOVUDUExprOperator op, std::string literal, ExprTree left, ExprTree right) {
    auto token = std::make_unique<TDOVUDUExprToken>();
    token->tokenType = etBINARY;
    token->op = op;
    token->value = BooleanValue(false);
    token->literal = std::move(literal);
    // Position and height are read before the children are moved away below. Heights 3 and 5 give
    // 6.
    token->line = left->line;
    token->column = left->column;
    token->height = std::max(left->height, right->height) + 1;
    token->left = std::move(left);
    token->right = std::move(right);
    return token;
}

ExprTree CopyToken(const TDOVUDUExprToken& token) {
    auto copy = std::make_unique<TDOVUDUExprToken>();
    // Assigns the data part alone, because the children are unique_ptrs and can't be copied. A
    // field added to ExprNodeData is carried along without a change here.
    static_cast<ExprNodeData&>(*copy) = token;
    return copy;
}

ExprTree CopyExpressionTokens(const TDOVUDUExprToken& tree) {
    ExprTree copy = CopyToken(tree);
    copy->left = CopyTree(tree.left);
    copy->right = CopyTree(tree.right);
    std::ranges::transform(tree.arguments, std::back_inserter(copy->arguments), CopyTree);
    return copy;
}

bool CompareExpressionTokens(const TDOVUDUExprToken& first, const TDOVUDUExprToken& second) {
    return SameNode(first, second) && SameTree(first.left, second.left) && SameTree(first.right, second.right) &&
           std::ranges::equal(first.arguments, second.arguments, SameTree);
}

}  // namespace dovudu
