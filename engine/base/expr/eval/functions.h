#pragma once

#include <array>
#include <span>
#include <string_view>
#include <vector>

#include "engine/base/expr/eval/evaluator.h"
#include "engine/base/expr/token.h"

// The table of built-in functions. One entry tells the parser how a call is written, the verifier what it takes and
// gives, and the evaluator how to compute it.
namespace dovudu {

enum class ArgumentKind {
    Any,
    Condition,
    Text,
    TextField,
    Integer,
    Number,
    Milliseconds,
    Moment,
    NumberOrMoment,
    Ordered
};

// How much of the grammar an argument may use.
enum class ArgumentForm { Whole, Additive, Primary };

struct FunctionParameter {
    ArgumentKind kind;
    std::string_view separator;  // The keyword or the comma before the argument.
    ArgumentForm form = ArgumentForm::Additive;
    bool optional = false;
};

enum class CallSyntax {
    Listed,      // The parameters in parentheses, which a call that needs no argument may leave out.
    Repeated,    // Any number of further arguments follow.
    Cast,        // A type follows.
    TrimBlanks,  // The first argument, a blank, is not written.
    Case,
};

// What the evaluator does before it calls `compute`.
enum class ArgumentUse {
    NullGivesNull,  // Evaluates all; the result is NULL when one is.
    Evaluated,      // Evaluates all.
    OnDemand,       // Nothing.
};

struct BuiltInFunction {
    TDOVUDUExprOperator op;
    std::array<std::string_view, 2> names;
    std::vector<FunctionParameter> parameters;
    // Null for a function that returns one of its arguments or a named type.
    ValueType (*resultType)(const TDOVUDUExprToken& call);
    // Leaves the result in `call.value`.
    void (*compute)(TDOVUDUExprToken& call, const Evaluator& evaluator);
    ArgumentUse use = ArgumentUse::NullGivesNull;
    CallSyntax syntax = CallSyntax::Listed;
    std::string_view keyword;  // Follows the parenthesis and tells the functions of one name apart.

    std::size_t RequiredArguments() const;
};

std::span<const BuiltInFunction> BuiltInFunctions();

// The first entry; null when there is none.
const BuiltInFunction* FindFunction(std::string_view name);
const BuiltInFunction* FindFunction(TDOVUDUExprOperator op);

// Whether a call that did not come from the parser has the arguments that computing it reads.
bool HasValidArguments(const TDOVUDUExprToken& call);

// The parts of the table.
std::vector<BuiltInFunction> TextFunctions();
std::vector<BuiltInFunction> NumberFunctions();
std::vector<BuiltInFunction> DateFunctions();
std::vector<BuiltInFunction> ChoiceFunctions();
std::vector<BuiltInFunction> AggregateFunctions();

void ComputeCustomCall(TDOVUDUExprToken& call, const Evaluator& evaluator);

template <DataType dataType, SubType subType = SubType::None>
ValueType Returns(const TDOVUDUExprToken&) {
    return TypeOf(dataType, subType);
}

inline const NativeValue& ArgumentValue(const TDOVUDUExprToken& call, std::size_t index) {
    return call.Argument(index).value;
}

}  // namespace dovudu
