#include "engine/base/expr/eval/functions.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/text/strings.h"

namespace dovudu {
namespace {

struct FunctionTable {
    std::vector<BuiltInFunction> functions;
    std::unordered_map<std::string_view, const BuiltInFunction*> byName;
    std::array<const BuiltInFunction*, 256> byOperator{};

    FunctionTable() {
        for (const auto part : {TextFunctions, NumberFunctions, DateFunctions, ChoiceFunctions, AggregateFunctions}) {
            std::ranges::move(part(), std::back_inserter(functions));
        }
        for (const BuiltInFunction& function : functions) {
            for (const std::string_view name : function.names) {
                byName.try_emplace(name, &function);
            }
            if (!byOperator[function.op]) {
                byOperator[function.op] = &function;
            }
        }
    }
};

const FunctionTable& Table() {
    static const FunctionTable table;
    return table;
}

}  // namespace

std::size_t BuiltInFunction::RequiredArguments() const {
    return std::ranges::count(parameters, false, &FunctionParameter::optional);
}

std::span<const BuiltInFunction> BuiltInFunctions() {
    return Table().functions;
}

const BuiltInFunction* FindFunction(std::string_view name) {
    const auto found = Table().byName.find(UpperCase(name));
    return found == Table().byName.end() ? nullptr : found->second;
}

const BuiltInFunction* FindFunction(TDOVUDUExprOperator op) {
    return Table().byOperator[op];
}

bool HasValidArguments(const TDOVUDUExprToken& call) {
    if (call.op == eoCASE) {
        return call.arguments.size() == 2 && call.Argument(0).IsCallOf(eoCASEOPTION) &&
               call.Argument(1).IsCallOf(eoCASERESULT) &&
               call.Argument(0).arguments.size() + 1 == call.Argument(1).arguments.size();
    }
    if (const BuiltInFunction* function = FindFunction(call.op)) {
        return call.arguments.size() >= function->RequiredArguments();
    }
    return call.op == eoCUSTOMFUNC || call.op == eoCASEOPTION || call.op == eoCASERESULT;
}

}  // namespace dovudu
