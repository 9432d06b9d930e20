#include "engine/base/expr/eval/functions.h"
#include "engine/base/values/conversions.h"

// The functions that give one of their arguments in the call's own type. They evaluate no more than they need.
namespace dovudu {
namespace {

using Token = TDOVUDUExprToken;

// A text is not cut: a parameter may be longer than the verifier could know.
void Choose(Token& call, const NativeValue& chosen) {
    if (!chosen.isNull && chosen.IsText() && call.value.IsText()) {
        call.value.SetBytes(chosen.bytes);
    } else {
        ConvertExpression(chosen, call.value);
    }
}

void Cast(Token& call, const Evaluator& evaluator) {
    ConvertExpression(evaluator.Evaluate(call.Argument(0)), call.value);
}

void If(Token& call, const Evaluator& evaluator) {
    Choose(call, evaluator.Evaluate(call.Argument(evaluator.Holds(call.Argument(0)) ? 1 : 2)));
}

void IfNull(Token& call, const Evaluator& evaluator) {
    Choose(call, evaluator.Evaluate(call.Argument(evaluator.Evaluate(call.Argument(0)).isNull ? 1 : 2)));
}

void NullIf(Token& call, const Evaluator& evaluator) {
    const NativeValue& value = evaluator.Evaluate(call.Argument(0));
    if (ComparisonHolds(eoEQ, value, evaluator.Evaluate(call.Argument(1)), evaluator.Locale())) {
        call.value.SetNull();
    } else {
        Choose(call, value);
    }
}

void Coalesce(Token& call, const Evaluator& evaluator) {
    for (const ExprTree& argument : call.arguments) {
        if (!evaluator.Evaluate(*argument).isNull) {
            return Choose(call, argument->value);
        }
    }
    call.value.SetNull();
}

// There is one more result than there are conditions.
void Case(Token& call, const Evaluator& evaluator) {
    const auto& conditions = call.Argument(0).arguments;
    std::size_t branch = 0;
    while (branch < conditions.size() && !evaluator.Holds(*conditions[branch])) {
        ++branch;
    }
    Choose(call, evaluator.Evaluate(call.Argument(1).Argument(branch)));
}

}  // namespace

std::vector<BuiltInFunction> ChoiceFunctions() {
    using enum ArgumentKind;
    constexpr auto kLazy = ArgumentUse::OnDemand;
    constexpr auto kWhole = ArgumentForm::Whole;
    constexpr FunctionParameter kValue{Any, "", kWhole};
    constexpr FunctionParameter kThen{Any, "THEN", kWhole};
    constexpr FunctionParameter kElse{Any, "ELSE", kWhole};
    return {
        {eoCAST, {"CAST"}, {kValue}, nullptr, Cast, kLazy, CallSyntax::Cast},
        {eoIF, {"IF"}, {{Condition, "", kWhole}, kThen, kElse}, nullptr, If, kLazy},
        {eoIFNULL, {"IFNULL"}, {kValue, kThen, kElse}, nullptr, IfNull, kLazy},
        {eoNULLIF, {"NULLIF"}, {kValue, {Any, ",", kWhole}}, nullptr, NullIf, kLazy},
        {eoCOALESCE, {"COALESCE"}, {kValue}, nullptr, Coalesce, kLazy, CallSyntax::Repeated},
        {eoCASE, {"CASE"}, {}, nullptr, Case, kLazy, CallSyntax::Case},
    };
}

}  // namespace dovudu
