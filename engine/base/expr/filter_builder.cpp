/*
 * Rewrites a condition into a second tree for running against records, with its fixed parts
 * already computed. FilterBuilder starts at the root: Build picks a path by node kind, copies the
 * node, then either builds a child in turn or has Operand fold it through EvaluateConstant when it
 * holds no field or aggregate. The tested side of a comparison or predicate is built first,
 * because its type decides the form of the constants it meets. Prefix rewriting comes last, since
 * it looks at constants that folding has produced.
 */
#include "engine/base/expr/filter_builder.h"

#include <algorithm>
#include <optional>

#include "engine/base/expr/tree.h"
#include "engine/base/values/conversions.h"

namespace dovudu {
namespace {

using Token = TDOVUDUExprToken;

// Whether the value can differ from one evaluation to the next for a reason other than the clock or chance.
bool Varies(const Token& tree) {
    // Aggregates count as varying even over constants: COUNT(*) or SUM(1) depends on the records
    // seen so far, so folding it would freeze one value.
    return FindToken(tree, [](const Token& token) { return token.tokenType == etFIELD || IsAggregate(token.op); }) !=
           nullptr;
}

bool IsFixedString(const Token& token) {
    return token.tokenType == etCONST && token.value.dataType == DataType::String && !token.value.isNull;
}

// UPPER(field) against UPPER(...), or the same with LOWER.
bool IsLikeCased(const Token& tested, const Token& other) {
    // Both sides must use the same function. UPPER(Name) against LOWER('x') does not qualify, and
    // neither does a plain constant.
    return IsCaseInsensitiveField(tested) && other.IsCallOf(tested.op);
}

// The text before the first wildcard, when nothing but wildcards follow it.
std::optional<std::string> PrefixOf(std::string_view pattern, char wildcard, char escape) {
    std::string prefix;
    for (std::size_t at = 0; at < pattern.size(); ++at) {
        if (escape != 0 && pattern[at] == escape && at + 1 < pattern.size()) {
            ++at;
        } else if (pattern[at] == wildcard) {
            // With wildcard %, Sm% and Sm%% give Sm, while S%m gives nothing because text follows
            // the wildcard. When escape and wildcard are the same character the result is nothing
            // as well. A pattern without a wildcard falls through to the end and also yields
            // nothing.
            const bool onlyWildcards = pattern.find_first_not_of(wildcard, at) == pattern.npos;
            return onlyWildcards && escape != wildcard ? std::optional(prefix) : std::nullopt;
        }
        prefix += pattern[at];
    }
    return std::nullopt;
}

// Everything starts with the empty prefix, NULL too.
void CompareWithPrefix(Token& comparison, const std::string& prefix) {
    // The operator stays as it was, so TRUE = TRUE accepts every record and TRUE <> TRUE rejects
    // every one. The type is set back to etBINARY because BuildComparison may already have made
    // the node etCOMPARE.
    if (prefix.empty()) {
        comparison.tokenType = etBINARY;
        comparison.left = MakeConstant(BooleanValue(true));
        comparison.right = MakeConstant(BooleanValue(true));
    } else {
        comparison.tokenType = etCOMPARE;
        comparison.partialLength = static_cast<int>(prefix.size());
        comparison.right->value = StringValue(prefix);
    }
}

class FilterBuilder {
public:
    FilterBuilder(const Evaluator& evaluator, FilterOptions options) : evaluator_(evaluator), options_(options) {}

    ExprTree Build(Token& token) const {
        if (token.tokenType == etUNARY && !Varies(token)) {
            // The whole node collapses to a constant here, so a signed literal such as -5 is
            // already a plain constant when it forms the left side of a comparison.
            return Operand(token, token.value);
        }
        if (token.tokenType == etBINARY && IsComparison(token.op)) {
            return BuildComparison(token);
        }
        if (token.tokenType == etEXTBINARY) {
            return BuildPredicate(token);
        }
        ExprTree built = CopyToken(token);
        built->left = token.left ? Operand(*token.left, token.left->value) : nullptr;
        built->right = token.right ? Operand(*token.right, token.right->value) : nullptr;
        for (const ExprTree& argument : token.arguments) {
            // The arguments of CASE go through Build, not Operand, so one without fields keeps its
            // own node and has its parts folded instead of becoming a single constant.
            const bool isList = token.IsCallOf(eoCASE);
            built->arguments.push_back(isList ? Build(*argument) : Operand(*argument, argument->value));
        }
        return built;
    }

private:
    ExprTree Operand(Token& token, const ValueType& against) const {
        return Varies(token) ? Build(token) : EvaluateConstant(against, token, evaluator_);
    }

    ExprTree BuildComparison(Token& token) const {
        ExprTree built = CopyToken(token);
        built->caseInsensitive = token.caseInsensitive || IsLikeCased(*token.left, *token.right);
        built->left = Build(*token.left);
        // The left side must be built by now: its value supplies the type that the right constant
        // is converted to.
        built->right = Operand(*token.right, built->left->value);
        if ((token.op == eoEQ || token.op == eoNE) && IsFixedString(*built->right)) {
            const auto prefix = PrefixOf(built->right->value.bytes, '*', 0);
            // Name = 'Sm*' becomes etCOMPARE with partialLength 2 and the constant Sm. Under
            // noPartialMatch it still becomes etCOMPARE but keeps its asterisk. From here on the
            // option alone decides about case, replacing the index mark set above.
            if (prefix || options_.caseInsensitive) {
                built->tokenType = etCOMPARE;
                built->caseInsensitive = options_.caseInsensitive;
            }
            if (prefix && !options_.noPartialMatch) {
                CompareWithPrefix(*built, *prefix);
            }
        }
        return built;
    }

    ExprTree BuildPredicate(Token& token) const {
        const bool isLike = token.op == eoLIKE || token.op == eoNOTLIKE;
        const auto others = std::span(token.arguments).subspan(1);
        ExprTree built = CopyToken(token);
        // For LIKE just the pattern has to match the casing of the tested field; the escape is
        // left out. For the other predicates a single argument without the same function is enough
        // to withhold the mark.
        built->caseInsensitive =
            token.caseInsensitive || std::ranges::all_of(isLike ? others.first(1) : others, [&](const ExprTree& other) {
                return IsLikeCased(token.Argument(0), *other);
            });
        built->arguments.push_back(Build(token.Argument(0)));
        for (const ExprTree& other : others) {
            built->arguments.push_back(Operand(*other, built->Argument(0).value));
        }
        if (isLike) {
            SimplifyLike(*built);
        }
        return built;
    }

    static void SimplifyLike(Token& like) {
        const bool hasEscape = like.arguments.size() > 2;
        // A pattern or escape that varies by record, or is NULL, cannot be analysed in advance, so
        // the node stays a LIKE.
        if (!IsFixedString(like.Argument(1)) || (hasEscape && !IsFixedString(like.Argument(2)))) {
            return;
        }
        const std::string& pattern = like.Argument(1).value.bytes;
        const auto prefix = PrefixOf(pattern, '%', hasEscape ? like.Argument(2).value.bytes[0] : '\0');
        // An underscore anywhere keeps the LIKE, even an escaped one. Otherwise Name LIKE 'Sm%'
        // turns into an etCOMPARE node with eoEQ, and NOT LIKE into one with eoNE. The children
        // must move to left and right before CompareWithPrefix, which writes to the right one.
        if (prefix && pattern.find('_') == std::string::npos) {
            like.op = like.op == eoLIKE ? eoEQ : eoNE;
            like.left = std::move(like.arguments[0]);
            like.right = std::move(like.arguments[1]);
            like.arguments.clear();
            CompareWithPrefix(like, *prefix);
        }
    }

    // Held by reference, so the evaluator must outlive the builder.
    const Evaluator& evaluator_;
    FilterOptions options_;
};

}  // namespace

ExprTree BuildNextFilterExpression(Token& condition, const Evaluator& evaluator, FilterOptions options) {
    return FilterBuilder(evaluator, options).Build(condition);
}

ExprTree EvaluateConstant(const ValueType& against, Token& expression, const Evaluator& evaluator) {
    const NativeValue& value = evaluator.Evaluate(expression);
    if (value.dataType == against.dataType || (value.IsText() && against.IsText())) {
        return MakeConstant(value);
    }
    NativeValue converted = NullValue(against);
    const bool isNumber = !value.isNull && IsNumericType(value.dataType);
    // A converted number is compared with its source. Against an integer field 2.0 may become 2,
    // but if 2.5 came out as 2 the two would differ and 2.5 is kept, so Field = 2.5 does not start
    // to match 2.
    const bool convertible = against.dataType != DataType::Unknown && ConvertConstant(value, converted) &&
                             (!isNumber || CompareValues(value, converted, evaluator.Locale()) == 0);
    return MakeConstant(convertible ? converted : value);
}

}  // namespace dovudu
