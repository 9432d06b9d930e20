/*
 * Words the parse errors and raises them with their place in the text. Expected, Missing and
 * Invalid phrase the message and pass it to Raise, which adds the context and the fixed details,
 * so none of them returns.
 */
#include "engine/base/expr/parse/error_scope.h"

#include <fmt/format.h>

namespace dovudu {

void ErrorScope::Raise(std::string_view message, TextPosition at) const {
    RaiseError(code, {.databaseName = databaseName,
                      .tableName = tableName,
                      .message = fmt::format("{} in {}", message, context),
                      .line = at.line,
                      .column = at.column});
}

void ErrorScope::Expected(std::string_view wanted, std::string_view found, TextPosition at) const {
    Raise(fmt::format("Expected {} but instead found {}", wanted, found), at);
}

void ErrorScope::Missing(std::string_view wanted, TextPosition at) const {
    Raise(fmt::format("Missing {}", wanted), at);
}

void ErrorScope::Invalid(std::string_view found, TextPosition at) const {
    Raise(fmt::format("Invalid expression {} found ", found), at);
}

}  // namespace dovudu
