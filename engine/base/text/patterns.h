#pragma once

#include <string_view>

#include "engine/base/text/locale.h"

namespace dovudu {

// The LIKE operator: '%' stands for any run of characters and '_' for one. An `escape` of 0 means none.
bool LikeString(const TDOVUDULocale& locale, std::string_view value, std::string_view pattern, char escape = 0,
                bool caseInsensitive = false);

// Tests a name or an address against a mask whose only wildcard is '*', whatever the case.
bool MatchString(std::string_view value, std::string_view mask);

}  // namespace dovudu
