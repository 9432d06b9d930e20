// A customer adjustment is stored open, and finalised on OK once the user agrees. One that was stored but not
// finalised can be opened again and finalised later.

#include "kovra/customers/adjustments/adjustments.h"

#include "kovra/common/accounts/adjustment_windows.h"
#include "kovra/posting/accounts/finalise_receipts.h"
#include "kovra/posting/accounts/receipts.h"
#include "kovra/procs/accounts/periods.h"

namespace kovra {
namespace {

// Holds as data what is particular to customer adjustments: kinds, names, captions, rules and the
// functions to call. The initialisers must follow the order in which AdjustmentDef declares its
// members, or this does not compile. The search and post entries are set to null, while newDate,
// dateAllowed and finalise supply functions for the customer side.
const AdjustmentDef kCustomerAdjustments{
    .side = kCustomers,
    .openKind = TranKind::CustomerAdjustment,
    .finalKind = TranKind::FinalCustomerAdjustment,
    .list = "fDAdjust",
    .listCaption = "Customer Adjustments",
    .accountName = Debtors.Company,
    .columns = {.number = "Adjustment No",
                .account = "Customer",
                .date = "Adjustment Date",
                .total = "Amount (Inc GST)"},
    .searchByText = true,
    .record = Windows::AdjustmentRecord,
    .caption = "Customer Adjustment Maintenance",
    .accountLabel = "Customer",
    .accountBox = "eDebtorId",
    .accounts = Lists::Customers,
    .search = nullptr,
    .noAccount = "A customer must be chosen.",
    .amountLabel = "Amount (Inc GST)",
    .codeLabel = "Adjustment Code",
    .financials = "Customer Financials",
    .byBranch = true,
    .newDate = [](Company& company) { return DebtorSystemDate(company, false).date; },
    .typedDate = &System.AlterDAdjDate,
    .dateAllowed = ReceiptDateAllowed,
    .post = nullptr,
    .finalise =
        [](Company& company, int number, Date date) {
            // The flag is the opposite of the month test: a date in the debtors' current month
            // passes false, and one outside it passes true.
            return FinaliseDebtorAdjustment(company, number, {date, !TransactionInDebtorCurrentMonth(company, date)});
        },
    .print = Prints::Adjustment,
    .printOnSave = PrintControl.DAdj,
};

}  // namespace

void RegisterCustomerAdjustments(WindowRegistry& registry) {
    // The list and the dialog get the same definition, so they agree on the kinds and on the key
    // by which a record is opened.
    RegisterAdjustmentList(registry, kCustomerAdjustments);
    RegisterAdjustmentDialog(registry, kCustomerAdjustments);
}

}  // namespace kovra
