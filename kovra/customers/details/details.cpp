/*
 * Registers the windows opened from a customer's record. Four have a registering function of their
 * own, and the financial one is a general account window set up here.
 */
#include "kovra/customers/details/details.h"

#include "kovra/common/accounts/account_financials.h"
#include "kovra/customers/records/records.h"

namespace kovra {

void RegisterCustomerDetails(WindowRegistry& registry) {
    RegisterCustomerDiscounts(registry);
    RegisterRoomSpecifications(registry);
    RegisterCustomerEmails(registry);
    RegisterCustomerGrossProfit(registry);
    // The account window is shared code, so everything that makes it the customers' one is passed
    // in.
    RegisterAccountFinancials(registry, {.window = Windows::CustomerFinancials,
                                         .caption = "Customer Financial Information",
                                         .side = kCustomers,
                                         .accountNoun = "Customer",
                                         .accountName = Debtors.Company,
                                         .ledgerTable = "DebtorLedger",
                                         .graph = GraphKind::DebtorFin});
}

}  // namespace kovra
