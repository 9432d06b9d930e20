#pragma once

#include <string_view>

#include "engine/base/expr/filter_builder.h"

namespace dovudu {

class TDOVUDUCursor;

// The executable tree of a filter's text, over the stored fields of an open cursor. Raises DOVUDU_INVALIDFILTER.
ExprTree ParseFilter(const TDOVUDUCursor& cursor, std::string_view text, FilterOptions options);

}  // namespace dovudu
