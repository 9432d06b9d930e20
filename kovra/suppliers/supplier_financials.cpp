/*
 * Registers the supplier form of the shared account financials window, giving it the supplier
 * side, the ledger table and the graph; its key is the one that the Financial button of the
 * suppliers list uses.
 */
#include "kovra/common/accounts/account_financials.h"
#include "kovra/suppliers/suppliers.h"

namespace kovra {

void RegisterSupplierFinancials(WindowRegistry& registry) {
    RegisterAccountFinancials(registry, {.window = Windows::SupplierFinancials,
                                         .caption = "Supplier Financial Information",
                                         .side = kSuppliers,
                                         .accountNoun = "Supplier",
                                         .accountName = Creditors.Company,
                                         .ledgerTable = "CreditorLedger",
                                         .graph = GraphKind::CreditorFin});
}

}  // namespace kovra
