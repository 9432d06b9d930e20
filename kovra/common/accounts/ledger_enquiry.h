#pragma once

// The enquiries on the accounts of customers and suppliers. Each serves both sides, told apart by a definition.

#include <functional>

#include "kovra/common/lookups/lists.h"
#include "kovra/procs/accounts/account_side.h"

namespace kovra {

class Office;

// What a double click on a ledger row of this type opens: the document behind it, by its number.
struct LedgerOpener {
    const char* type;
    const char* window;  // nothing is opened where the program has no such window
    std::function<void(Office&, int transNo)> open;
};

struct LedgerEnquiryDef {
    const char* window;
    const char* caption;
    const AccountSide& side;
    const char* accountLabel;
    const char* accountBox;
    const ListDef& accounts;
    const TableIndex& byName;  // of the accounts, in which the navigator steps
    const char* reportName;
    const char* accountDataset;  // under which the report sees the account
    std::vector<LedgerOpener> opens;
};
// An account's ledger between two dates, which the first and last day of the ledger's month start as.
void RegisterLedgerEnquiry(WindowRegistry& registry, const LedgerEnquiryDef& enquiry);

}  // namespace kovra
