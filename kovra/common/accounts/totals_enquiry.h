#pragma once

#include "kovra/common/window_registry.h"
#include "kovra/procs/accounts/account_side.h"

namespace kovra {

// A kind of document that the total may include.
struct TotalledKind {
    const char* box;
    const char* caption;
    const char* kind;
    bool finalised;  // counted by its FinalisedDate when it is the only kind included
};

struct TotalsEnquiryDef {
    const char* window;
    const char* caption;
    const AccountSide& side;  // whose ledger month the period starts as
    std::vector<TotalledKind> kinds;
    bool credits;  // with the sum of the handling charges
    bool byBranch;
    bool exTax;                          // offers "Show Total as GST Ex"
    const char* totalCaption = nullptr;  // where it is not "Sales Total" or "Credits Total"
};
// The sum of the documents of some kinds over a period.
void RegisterTotalsEnquiry(WindowRegistry& registry, const TotalsEnquiryDef& enquiry);

}  // namespace kovra
