/*
 * Supplies the supplier side of two shared ledger windows, ageing and opening balances. Captions,
 * questions, ledger side and account lookup are given here, and the shared functions take them
 * from there.
 */
#include "kovra/common/accounts/ledger_tools.h"
#include "kovra/suppliers/suppliers.h"

namespace kovra {

void RegisterSupplierMonthEnd(WindowRegistry& registry) {
    // Designated initialisers must follow the order in which the options type declares its
    // members, so these entries cannot be reshuffled.
    RegisterAgeing(registry, {.window = "fAgeSystemCreditors",
                              .caption = "Age System - Suppliers",
                              .side = kSuppliers,
                              .questions = {"Have you printed the monthly statements ?", "Have you done a backup ?",
                                            "Age the supplier system now ?"},
                              .startsOnStart = true});
    RegisterOpeningBalances(registry, {.window = "fCredOpen",
                                       .caption = "Supplier Opening Balances",
                                       .side = kSuppliers,
                                       .accountLabel = "Supplier",
                                       .accountName = Creditors.Company,
                                       .search = Windows::SupplierSearch});
}

}  // namespace kovra
