#pragma once

#include "platform/report/design/design.h"

namespace kovra {

// A customer's ledger for one month, with the aged balances and a remittance slip at the foot of its last page.
platform::report::Design StatementDesign();

}  // namespace kovra
