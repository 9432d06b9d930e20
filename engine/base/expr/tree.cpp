/*
 * Walks, reshapes and prints expression trees by plain recursion over a token's children. Most of
 * the Contains questions hand a small test to FindToken, which stops testing nodes once one
 * matches. Chains of AND are built by AddTokens and taken apart by SplitConjuncts, and both take
 * ownership of the trees passed in. Printing starts at BuildExpressionLiteral, whose helpers for
 * predicates and calls come back to it for each argument.
 */
#include "engine/base/expr/tree.h"

#include <fmt/format.h>

#include <tuple>

#include "engine/base/expr/eval/functions.h"

namespace dovudu {
namespace {

using Token = TDOVUDUExprToken;

bool IsAggregateCall(const Token& token) {
    return token.tokenType == etFUNC && IsAggregate(token.op);
}

// Needs a non-null tree, which SplitConjuncts checks for. `(a AND b) AND (c OR d)` gives a, b and
// `c OR d`: only AND nodes are opened and dropped, so an AND below an OR stays where it is.
void CollectConjuncts(ExprTree tree, std::vector<ExprTree>& conjuncts) {
    if (tree->IsBinary(eoAND)) {
        CollectConjuncts(std::move(tree->left), conjuncts);
        CollectConjuncts(std::move(tree->right), conjuncts);
    } else {
        conjuncts.push_back(std::move(tree));
    }
}

std::string JoinArguments(const Token& token, std::size_t first, std::string_view separator) {
    std::string text;
    for (std::size_t i = first; i < token.arguments.size(); ++i) {
        text.append(i == first ? "" : separator).append(BuildExpressionLiteral(token.Argument(i)));
    }
    return text;
}

// Argument 0 is the operand under test and the rest are what it is tested against: `x IN (1 , 2)`,
// or `x BETWEEN 1 AND 5`.
std::string PredicateText(const Token& token) {
    const std::string start = BuildExpressionLiteral(token.Argument(0)) + ' ' + token.literal + ' ';
    switch (token.op) {
        case eoIN:
        case eoNOTIN: return start + '(' + JoinArguments(token, 1, " , ") + ')';
        case eoBETWEEN:
        case eoNOTBETWEEN: return start + JoinArguments(token, 1, " AND ");
        default: return start + JoinArguments(token, 1, " ");
    }
}

std::string CallText(const Token& call) {
    if (call.op == eoCAST) {
        // For a cast the token's value supplies the target type to print.
        const ValueType& type = call.value;
        return fmt::format("{}({},{})", call.literal, BuildExpressionLiteral(call.Argument(0)),
                           NativeDataTypeToSQLString(type.dataType, type.subType, type.dataSize, type.decimals));
    }
    std::string keyword;
    if (const BuiltInFunction* function = FindFunction(call.op); function && !function->keyword.empty()) {
        // The keyword stands before the arguments inside the parentheses. With keyword K, one
        // argument prints as `F(K,a)` and two as `F(K a,b)`.
        keyword = std::string(function->keyword) + (call.arguments.size() == 1 ? ',' : ' ');
    }
    return fmt::format("{}({}{})", call.literal, keyword, JoinArguments(call, 0, ","));
}

}  // namespace

void ForEachToken(Token& tree, const std::function<void(Token&)>& visit) {
    visit(tree);
    // Children are enumerated only after the visit, so the walk goes on into whatever children the
    // visitor left in place.
    tree.ForEachChild([&](ExprTree& child) { ForEachToken(*child, visit); });
}

const Token* FindToken(const Token& tree, const std::function<bool(const Token&)>& matches) {
    const Token* found = matches(tree) ? &tree : nullptr;
    // Later siblings are still enumerated after a match but no longer searched, which keeps the
    // first match.
    tree.ForEachChild([&](const ExprTree& child) { found = found ? found : FindToken(*child, matches); });
    return found;
}

const Token* GetFieldToken(const Token& tree) {
    return FindToken(tree, [](const Token& token) { return token.tokenType == etFIELD; });
}

bool ContainsFields(const Token& tree) {
    return GetFieldToken(tree) != nullptr;
}

bool ContainsFieldsOutsideAggregates(const Token& tree) {
    bool found = tree.tokenType == etFIELD;
    // Does not descend into an aggregate call: `SUM(a) + 1` gives false, `SUM(a) + b` gives true
    // because of b.
    if (!IsAggregateCall(tree)) {
        tree.ForEachChild([&](const ExprTree& child) { found = found || ContainsFieldsOutsideAggregates(*child); });
    }
    return found;
}

bool ContainsConstants(const Token& tree) {
    return FindToken(tree, [](const Token& token) { return token.tokenType == etCONST; }) != nullptr;
}

bool ContainsNots(const Token& tree) {
    // Negated predicates such as eoNOTIN have operators of their own and do not count here.
    return FindToken(tree, [](const Token& token) { return token.op == eoNOT; }) != nullptr;
}

bool ContainsTextSearch(const Token& tree) {
    return FindToken(tree, [](const Token& token) { return token.IsCallOf(eoTEXTSEARCH); }) != nullptr;
}

bool ContainsAggregates(const Token& tree) {
    return FindToken(tree, IsAggregateCall) != nullptr;
}

bool IsCaseInsensitiveToken(const Token& token) {
    return token.IsCallOf(eoUPPER) || token.IsCallOf(eoLOWER);
}

bool IsCaseInsensitiveField(const Token& token) {
    // The call test must come first, as it ensures that argument 0 is asked only of UPPER or
    // LOWER.
    return IsCaseInsensitiveToken(token) && token.Argument(0).tokenType == etFIELD;
}

void ReverseBinaryTokenOperator(Token& comparison) {
    std::swap(comparison.left, comparison.right);
    // Swapping alone would change the result: `a < 5` has to become `5 > a`.
    comparison.op = ReverseBinaryOperator(comparison.op);
}

void AddTokens(ExprTree& chain, ExprTree condition) {
    // The old chain becomes the left side, so adding a, b, c builds `(a AND b) AND c` and
    // SplitConjuncts returns them in that order.
    chain = chain ? MakeCondition(eoAND, "AND", std::move(chain), std::move(condition)) : std::move(condition);
}

std::vector<ExprTree> SplitConjuncts(ExprTree chain) {
    std::vector<ExprTree> conjuncts;
    if (chain) {
        CollectConjuncts(std::move(chain), conjuncts);
    }
    return conjuncts;
}

const Token& GetLeftMostToken(const Token& tree) {
    if (!tree.left) {
        return tree;
    }
    const Token& left = GetLeftMostToken(*tree.left);
    const Token& right = tree.right ? GetLeftMostToken(*tree.right) : left;
    return std::tie(left.line, left.column) > std::tie(right.line, right.column) ? left : right;
}

// Different trees can print alike: a product whose left side is the sum `a + b` gives `a + b * c`,
// so equal text does not prove equal trees.
std::string BuildExpressionLiteral(const Token& tree) {
    switch (tree.tokenType) {
        case etUNARY: return tree.op == eoNOT ? tree.literal + ' ' + BuildExpressionLiteral(*tree.left) : tree.literal;
        case etBINARY:
        case etCOMPARE:
            return BuildExpressionLiteral(*tree.left) + ' ' + tree.literal + ' ' + BuildExpressionLiteral(*tree.right);
        case etEXTBINARY: return PredicateText(tree);
        case etFUNC: return CallText(tree);
        default: return tree.literal;
    }
}

}  // namespace dovudu
