#pragma once

#include <functional>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/values/native_value.h"

// The functions that an application adds to the expression language. They hold for the whole process.
namespace dovudu {

struct TDOVUDUFunctionDefinition {
    std::string name;
    ValueType result;
    std::vector<ValueType> parameters;
};

struct FunctionArgument {
    std::string name;  // "Table_Field_2" for a field, else "Param_2".
    NativeValue value;
};

// `result` arrives as a NULL of the function's result type. An exception makes the result NULL.
using TDOVUDUFunctionEvent = std::function<void(const std::string& upperCaseName,
                                                std::span<const FunctionArgument> arguments, NativeValue& result)>;

struct CustomFunction {
    TDOVUDUFunctionDefinition definition;
    TDOVUDUFunctionEvent handler;
};

// Replaces all custom functions.
void SetCustomFunctions(const std::vector<TDOVUDUFunctionDefinition>& definitions, const TDOVUDUFunctionEvent& handler);

// The first function of that name, whatever its case; null when there is none.
std::shared_ptr<const CustomFunction> FindCustomFunction(std::string_view name);

}  // namespace dovudu
