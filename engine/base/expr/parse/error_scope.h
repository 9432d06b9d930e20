#pragma once

#include <string>
#include <string_view>

#include "engine/base/errors.h"

namespace dovudu {

struct TextPosition {
    int line = 1;
    int column = 1;
};

// What every error about a text carries beside its own words. Each message ends in " in " and the context.
struct ErrorScope {
    int code = DOVUDU_SQLPARSE;
    std::string databaseName;
    std::string tableName;
    std::string context;  // Such as "filter expression".

    [[noreturn]] void Raise(std::string_view message, TextPosition at) const;
    // "Expected ... but instead found ...", "Missing ..." and "Invalid expression ... found ".
    [[noreturn]] void Expected(std::string_view wanted, std::string_view found, TextPosition at) const;
    [[noreturn]] void Missing(std::string_view wanted, TextPosition at) const;
    [[noreturn]] void Invalid(std::string_view found, TextPosition at) const;
};

}  // namespace dovudu
