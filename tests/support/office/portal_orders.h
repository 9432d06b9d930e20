#pragma once

#include <vector>

#include "kovra/procs/company.h"

namespace testing_support {

struct PortalLine {
    int stockId = 0;
    double qty = 0;  // in the item's own unit
    QString shade;   // the item's first, when empty
};

// A web portal order as the outside portal writes it: rows of Tran and TranDetail under the portal's own number, for
// the company's first branch and staff member, priced at retail, without a word to the program's rules.
kovra::TranKey WritePortalOrder(kovra::Company& company, int number, int debtorId, const std::vector<PortalLine>& lines,
                                const kovra::Changes& more = {});

}  // namespace testing_support
