#pragma once

#include "kovra/common/dialogs/graph_dialog.h"
#include "kovra/common/window_registry.h"
#include "kovra/procs/accounts/account_side.h"

namespace kovra {

struct AccountFinancialsDef {
    const DialogKey<int>& window;  // takes the account's id
    const char* caption;
    const AccountSide& side;
    const char* accountNoun;  // "Customer"
    const TableColumn<QString>& accountName;
    const char* ledgerTable;
    GraphKind graph;
};
// An account's aged balances, and its ledger's monthly totals but for payments, with a graph of those.
void RegisterAccountFinancials(WindowRegistry& registry, const AccountFinancialsDef& financials);

}  // namespace kovra
