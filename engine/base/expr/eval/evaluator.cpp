#include "engine/base/expr/eval/evaluator.h"

#include <fmt/format.h>

#include <algorithm>

#include "engine/base/errors.h"
#include "engine/base/expr/eval/arithmetic.h"
#include "engine/base/expr/eval/functions.h"
#include "engine/base/text/patterns.h"
#include "engine/base/values/conversions.h"

namespace dovudu {
namespace {

using Token = TDOVUDUExprToken;

[[noreturn]] void RaiseIllegalColumn(std::string_view name) {
    RaiseError(DOVUDU_SQLPARSE, {.message = fmt::format("Internal error: Column \"{}\" specified illegally", name)});
}

bool Satisfies(TDOVUDUExprOperator op, std::partial_ordering order) {
    switch (op) {
        case eoEQ: return order == 0;
        case eoNE: return order != 0;
        case eoGT: return order > 0;
        case eoLT: return order < 0;
        case eoGE: return order >= 0;
        default: return order <= 0;
    }
}

void SetTruth(Token& token, bool truth) {
    token.value.dataType = DataType::Boolean;
    token.value.SetInteger(truth);
}

}  // namespace

bool ComparisonHolds(TDOVUDUExprOperator op, const NativeValue& left, const NativeValue& right,
                     const TDOVUDULocale& locale) {
    if ((left.isNull || right.isNull) && (op == eoEQ || op == eoNE || !left.IsText() || !right.IsText())) {
        const bool bothNull = left.isNull == right.isNull;
        return Satisfies(op, bothNull ? std::partial_ordering::equivalent : std::partial_ordering::unordered);
    }
    return Satisfies(op, CompareValues(left, right, locale));
}

void Evaluator::Compute(Token& token) const {
    switch (token.tokenType) {
        case etFIELD:
            if (!fields_) {
                RaiseIllegalColumn(token.fieldName);
            }
            return fields_->ReadField(token);
        case etUNARY:
            if (token.op == eoNOT) {
                return SetTruth(token, !Holds(*token.left));
            }
            return EvaluateSign(token.op, Evaluate(*token.left), token.value);
        case etBINARY: return ComputeBinary(token);
        case etCOMPARE: return SetTruth(token, StringComparisonHolds(token));
        case etEXTBINARY: return SetTruth(token, PredicateHolds(token));
        case etFUNC: return ComputeCall(token);
        default: return;
    }
}

void Evaluator::ComputeBinary(Token& token) const {
    if (token.op == eoAND) {
        return SetTruth(token, Holds(*token.left) && Holds(*token.right));
    }
    if (token.op == eoOR) {
        return SetTruth(token, Holds(*token.left) || Holds(*token.right));
    }
    const NativeValue& left = Evaluate(*token.left);
    const NativeValue& right = Evaluate(*token.right);
    if (IsComparison(token.op)) {
        SetTruth(token, ComparisonHolds(token.op, left, right, locale_));
    } else {
        EvaluateArithmetic(token.op, left, right, token.value);
    }
}

void Evaluator::ComputeCall(Token& call) const {
    const BuiltInFunction* function = FindFunction(call.op);
    if (!function) {
        return ComputeCustomCall(call, *this);
    }
    if (function->use != ArgumentUse::OnDemand) {
        bool anyNull = false;
        for (const ExprTree& argument : call.arguments) {
            anyNull |= Evaluate(*argument).isNull;
        }
        if (anyNull && function->use == ArgumentUse::NullGivesNull) {
            return call.value.SetNull();
        }
    }
    function->compute(call, *this);
}

bool Evaluator::StringComparisonHolds(Token& token) const {
    const NativeValue& left = Evaluate(*token.left);
    const NativeValue& right = Evaluate(*token.right);
    if (left.isNull || right.isNull || !left.IsText() || !right.IsText()) {
        return ComparisonHolds(token.op, left, right, locale_);
    }
    return Satisfies(token.op,
                     locale_.Compare(left.bytes, right.bytes, token.caseInsensitive, token.partialLength) <=> 0);
}

bool Evaluator::PredicateHolds(Token& token) const {
    switch (token.op) {
        case eoLIKE: return IsLike(token);
        case eoNOTLIKE: return !IsLike(token);
        case eoIN: return IsInList(token);
        case eoNOTIN: return !IsInList(token);
        case eoBETWEEN: return IsBetween(token);
        case eoNOTBETWEEN: return !IsBetween(token);
        case eoSUBIN: return IsInSubSelect(token);
        default: return !IsInSubSelect(token);
    }
}

bool Evaluator::IsLike(Token& token) const {
    const NativeValue& value = Evaluate(token.Argument(0));
    const NativeValue& pattern = Evaluate(token.Argument(1));
    const char escape = token.arguments.size() > 2 ? Evaluate(token.Argument(2)).bytes[0] : '\0';
    return !value.isNull && !pattern.isNull && LikeString(locale_, value.bytes, pattern.bytes, escape);
}

bool Evaluator::IsInList(Token& token) const {
    const NativeValue& value = Evaluate(token.Argument(0));
    return std::any_of(token.arguments.begin() + 1, token.arguments.end(), [&](const ExprTree& member) {
        return ComparisonHolds(eoEQ, value, Evaluate(*member), locale_);
    });
}

bool Evaluator::IsBetween(Token& token) const {
    const NativeValue& value = Evaluate(token.Argument(0));
    return ComparisonHolds(eoGE, value, Evaluate(token.Argument(1)), locale_) &&
           ComparisonHolds(eoLE, value, Evaluate(token.Argument(2)), locale_);
}

bool Evaluator::IsInSubSelect(Token& token) const {
    const Token& subSelect = token.Argument(1);
    if (!subSelect.sourceObject) {
        RaiseIllegalColumn(subSelect.literal);
    }
    return subSelect.sourceObject->ContainsValue(Evaluate(token.Argument(0)));
}

}  // namespace dovudu
