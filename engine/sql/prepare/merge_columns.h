#pragma once

#include "engine/sql/prepare/prepared_select.h"

namespace dovudu {

// Checks that a member of a UNION, INTERSECT or EXCEPT has columns like those of the first query, and widens the first
// query's until they hold the member's values too.
void MatchMergeColumns(const TDOVUDUExprVerifier& verifier, ResultFields& fields, const PreparedSelect& member);

}  // namespace dovudu
