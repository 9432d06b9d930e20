/*
 * Registers the money windows of the customer ledger in one call: some come from the other sources
 * beside this one, while the ledger tools shared through common/accounts get their customer side,
 * captions and names here.
 */
#include "kovra/customers/money/money.h"

#include "kovra/common/accounts/allocation_dialog.h"
#include "kovra/common/accounts/ledger_tools.h"

namespace kovra {

void RegisterMoneyWindows(WindowRegistry& registry) {
    RegisterReceiptDialog(registry);
    RegisterReceiptList(registry);
    RegisterDepositAndRefund(registry);
    RegisterCustomerAllocation(registry);
    RegisterAllocationViewer(registry);
    RegisterMarkAsPaid(registry);
    // The side and the wording are passed separately and have to agree, or the questions would
    // speak of customers while another ledger is aged.
    RegisterAgeing(registry, {.window = "fAgeSystemDebtors",
                              .caption = "Age System - Customers",
                              .side = kCustomers,
                              .questions = {"Have you printed the monthly statements ?", "Have you done a backup ?",
                                            "Age the customer system now ?"}});
    RegisterOpeningBalances(registry, {.window = "fDebOpen",
                                       .caption = "Customer Opening Balances",
                                       .side = kCustomers,
                                       .accountLabel = "Customer",
                                       .accountName = Debtors.Company,
                                       .search = Windows::CustomerSearch});
}

}  // namespace kovra
