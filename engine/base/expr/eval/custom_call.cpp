#include <fmt/format.h>

#include "engine/base/expr/custom_functions.h"
#include "engine/base/expr/eval/functions.h"
#include "engine/base/text/strings.h"
#include "engine/base/values/conversions.h"

namespace dovudu {
namespace {

std::string ArgumentName(const TDOVUDUExprToken& argument, std::size_t number) {
    if (argument.tokenType != etFIELD) {
        return fmt::format("Param_{}", number);
    }
    const std::string table = argument.dataSource ? argument.dataSource->SourceTableName() : argument.sourceAlias;
    return fmt::format("{}_{}_{}", table, argument.fieldName, number);
}

// A string is passed without its trailing blanks, a long one as a memo.
NativeValue AsParameter(NativeValue value) {
    if (value.dataType != DataType::String) {
        return value;
    }
    if (value.subType != SubType::FixedChar) {
        value.bytes.erase(value.bytes.find_last_not_of(' ') + 1);
    }
    value.isNull = value.bytes.empty();
    value.dataSize = std::max(value.dataSize, static_cast<int>(value.bytes.size()) + 1);
    if (value.dataSize > DefaultDataSize(DataType::String)) {
        value.SetType({DataType::Blob, SubType::Memo, kBlobReferenceSize});
    }
    return value;
}

}  // namespace

void ComputeCustomCall(TDOVUDUExprToken& call, const Evaluator& evaluator) {
    call.value.SetNull();
    const auto function = FindCustomFunction(call.literal);
    if (!function || !function->handler || function->definition.parameters.size() != call.arguments.size()) {
        return;
    }
    std::vector<FunctionArgument> arguments;
    for (const ExprTree& argument : call.arguments) {
        arguments.push_back(
            {ArgumentName(*argument, arguments.size() + 1), AsParameter(evaluator.Evaluate(*argument))});
    }
    NativeValue result = call.value;
    try {
        function->handler(UpperCase(call.literal), arguments, result);
    } catch (const std::exception&) {
        return;  // By contract, a function that fails gives NULL and the statement goes on.
    }
    ConvertExpression(result, call.value);
}

}  // namespace dovudu
