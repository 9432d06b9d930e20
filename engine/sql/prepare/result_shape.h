#pragma once

#include "engine/sql/prepare/prepared_select.h"

namespace dovudu {

// Decides whether a bound SELECT is live or a simple function, and which index or columns order it.
void ChooseResultShape(PreparedSelect& select, bool wantLive);

}  // namespace dovudu
