/*
 * Builds the table entries of the aggregates, each pairing a name and its parameters with a rule
 * for the result type and with RowValue, which passes on one row's argument.
 */
#include "engine/base/expr/eval/functions.h"

// The types of the aggregates. Evaluating one gives the row's own contribution; SQL accumulates them.
namespace dovudu {
namespace {

using Token = TDOVUDUExprToken;

// An extreme has the type of its argument but is no longer an auto-increment value; an untyped
// argument counts as Float.
ValueType ExtremeType(const Token& call) {
    ValueType type = ArgumentValue(call, 0);
    if (type.subType == SubType::AutoInc) {
        type.subType = SubType::None;
    }
    return type.dataType == DataType::Unknown ? TypeOf(DataType::Float) : type;
}

// Small whole types widen, since a total outgrows its terms: two SmallInt values of 30000 make
// 60000, which needs Integer.
ValueType SumType(const Token& call) {
    switch (ArgumentValue(call, 0).dataType) {
        case DataType::SmallInt:
        case DataType::Word: return TypeOf(DataType::Integer);
        case DataType::Integer: return TypeOf(DataType::LargeInt);
        default: return ExtremeType(call);
    }
}

// The arguments are evaluated on demand, so the first is evaluated here. An all-fields argument
// has no single value, and the row contributes 1.
void RowValue(Token& call, const Evaluator& evaluator) {
    Token& argument = call.Argument(0);
    call.value = argument.IsAllFields() ? IntegerValue(1) : evaluator.Evaluate(argument);
}

}  // namespace

std::vector<BuiltInFunction> AggregateFunctions() {
    using enum ArgumentKind;
    constexpr auto kLazy = ArgumentUse::OnDemand;
    constexpr FunctionParameter kSeparator{Text, ",", ArgumentForm::Additive, true};
    return {
        {eoSUM, {"SUM"}, {{Number}}, SumType, RowValue, kLazy},
        {eoRUNSUM, {"RUNSUM"}, {{Number}}, SumType, RowValue, kLazy},
        {eoAVG, {"AVG"}, {{NumberOrMoment}}, SumType, RowValue, kLazy},
        {eoSTDDEV, {"STDDEV"}, {{Number}}, Returns<DataType::Float>, RowValue, kLazy},
        {eoMIN, {"MIN"}, {{Ordered}}, ExtremeType, RowValue, kLazy},
        {eoMAX, {"MAX"}, {{Ordered}}, ExtremeType, RowValue, kLazy},
        {eoCOUNT, {"COUNT"}, {{Any}}, Returns<DataType::Integer>, RowValue, kLazy},
        {eoLIST, {"LIST"}, {{Text}, kSeparator}, Returns<DataType::Blob, SubType::Memo>, RowValue, kLazy},
    };
}

}  // namespace dovudu
