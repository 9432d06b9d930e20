#pragma once

// The windows that start a ledger and close its months. They serve customers and suppliers alike.

#include "kovra/common/lookups/lists.h"
#include "kovra/procs/accounts/account_side.h"

namespace kovra {

struct AgeingDef {
    const char* window;
    const char* caption;
    const AccountSide& side;
    QStringList questions;       // each must be answered with Yes
    bool startsOnStart = false;  // Enter presses Start as the dialog opens, else Cancel
};
void RegisterAgeing(WindowRegistry& registry, const AgeingDef& ageing);

struct OpeningBalancesDef {
    const char* window;
    const char* caption;
    const AccountSide& side;
    const char* accountLabel;
    const TableColumn<QString>& accountName;
    const SearchKey& search;
};
void RegisterOpeningBalances(WindowRegistry& registry, const OpeningBalancesDef& opening);

// "fMarkAsPaid", for the documents of both ledgers.
void RegisterMarkAsPaid(WindowRegistry& registry);

}  // namespace kovra
