/*
 * Keeps one process-wide table of application functions, keyed by upper-cased name and guarded by
 * a mutex. Setting replaces the whole table under the lock, and a lookup hands out a shared
 * pointer, so a function already found stays valid after a later replacement.
 */
#include "engine/base/expr/custom_functions.h"

#include <mutex>
#include <unordered_map>

#include "engine/base/text/strings.h"

namespace dovudu {
namespace {

struct Registry {
    std::mutex mutex;
    std::unordered_map<std::string, std::shared_ptr<const CustomFunction>> byUpperCaseName;
};

// Never destroyed: the engine may still clear it while the process ends.
Registry& TheRegistry() {
    static Registry& registry = *new Registry;
    return registry;
}

}  // namespace

void SetCustomFunctions(const std::vector<TDOVUDUFunctionDefinition>& definitions,
                        const TDOVUDUFunctionEvent& handler) {
    Registry& registry = TheRegistry();
    const std::scoped_lock lock(registry.mutex);
    registry.byUpperCaseName.clear();
    for (const TDOVUDUFunctionDefinition& definition : definitions) {
        // try_emplace leaves an existing key alone, so of "Tax" and "TAX" the one listed first
        // stays.
        registry.byUpperCaseName.try_emplace(UpperCase(definition.name),
                                             std::make_shared<CustomFunction>(definition, handler));
    }
}

std::shared_ptr<const CustomFunction> FindCustomFunction(std::string_view name) {
    Registry& registry = TheRegistry();
    const std::scoped_lock lock(registry.mutex);
    const auto found = registry.byUpperCaseName.find(UpperCase(name));
    return found == registry.byUpperCaseName.end() ? nullptr : found->second;
}

}  // namespace dovudu
