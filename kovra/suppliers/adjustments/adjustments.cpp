// A supplier adjustment is posted as it is saved; after that it can only be looked at and printed.

#include "kovra/common/accounts/adjustment_windows.h"
#include "kovra/posting/accounts/supplier_adjustments.h"
#include "kovra/suppliers/suppliers.h"
#include "platform/core/clock.h"

namespace kovra {
namespace {

// Describes the adjustment windows as data for the shared list and dialog. Posting is given in
// post and finalise is null, as no second step follows a save. newDate ignores the company it is
// handed and gives today; typedDate and dateAllowed are null, so no rule for typed dates is
// supplied.
const AdjustmentDef kSupplierAdjustments{
    .side = kSuppliers,
    .openKind = TranKind::SupplierAdjustment,
    .finalKind = TranKind::FinalSupplierAdjustment,
    .list = "fCAdjust",
    .listCaption = "Supplier Adjustments",
    .accountName = Creditors.Company,
    .columns = {.number = "Adj. No", .account = "Supplier", .date = "Adj. Date", .total = "Total"},
    .searchByText = false,
    .record = Windows::SupplierAdjustmentRecord,
    .caption = "Supplier Adjustment Maintenance",
    .accountLabel = "Supplier Id",
    .accountBox = "eCreditorId",
    .accounts = Lists::Suppliers,
    .search = &Windows::SupplierSearch,
    .noAccount = "A creditor must be chosen.",
    .amountLabel = "Amount (inc GST)",
    .codeLabel = "Adjustment",
    .financials = "Supplier Financials",
    .byBranch = false,
    .newDate = [](Company&) { return Today(); },
    .typedDate = nullptr,
    .dateAllowed = nullptr,
    .post = PostSupplierAdjustment,
    .finalise = nullptr,
    .print = Prints::SupplierAdjustment,
    .printOnSave = PrintControl.CAdj,
};

}  // namespace

// Both functions get the same definition, so the list and the dialog agree on the window keys, the
// kinds and the account field. It stands at namespace scope and so outlives this call.
void RegisterSupplierAdjustments(WindowRegistry& registry) {
    RegisterAdjustmentList(registry, kSupplierAdjustments);
    RegisterAdjustmentDialog(registry, kSupplierAdjustments);
}

}  // namespace kovra
