#pragma once

#include <string>
#include <string_view>

#include "engine/sql/parse/syntax.h"

namespace dovudu {

// Reads one statement, up to a ";" or the end. Every fault raises DOVUDU_SQLPARSE, with `databaseName` and a position
// that counts from `start`.
Statement ParseQuery(std::string_view text, TextPosition start, const std::string& databaseName);

}  // namespace dovudu
