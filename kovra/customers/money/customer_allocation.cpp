#include "kovra/common/accounts/aged_balances.h"
#include "kovra/common/accounts/allocation_dialog.h"
#include "kovra/customers/money/money.h"

namespace kovra {
namespace {

using namespace TranKind;

AllocationMode ModeFor(const TranKey& payer) {
    AllocationMode mode{.window = "fDebAlloc", .side = kCustomers, .byClient = true};
    if (IsOneOf(payer.type, {CustomerCredit, FinalCustomerCredit})) {
        mode.caption = "Customer Credit Allocation";
        mode.kinds = {Invoice};
        mode.orderKind = Order;
        return mode;
    }
    mode.kinds = {FinalCustomerCredit, CustomerAdjustment, FinalCustomerAdjustment};
    mode.creditKind = CustomerCredit;
    if (IsOneOf(payer.type, {Order, Invoice})) {
        mode.caption = "Customer Order Allocation";
        return mode;
    }
    mode.caption = payer.no == 0 ? "Customer Allocation Cleanup" : "Customer Receipt Allocation";
    mode.kinds << Invoice;
    mode.orderKind = Order;
    return mode;
}

// Sets a customer's open documents against each other, under a receipt number 0 that stands for no document.
class CleanupDialog : public KovraWindow {
public:
    explicit CleanupDialog(Office& office) : KovraWindow(office, "fDebAllocClean", "Customer Allocation Cleanup") {
        tAlloc.SetRange(Key(cleanup_));
        AddPaidDocumentColumns(gAlloc);
        gAlloc.Add(Allocation.Amount, "Amount");
        eDebtorId.Changed += [this] { gFinancials.Show(eDebtorId.AsInteger()); };
        Stack{
            Form{{"Customer", eDebtorId}},
            Across{gAlloc, gFinancials},
            Buttons{NewButton("bAllocate", "&Allocate", [this] { Allocate(); }), CloseButton()},
        }
            .AttachTo(this);
        SetPreferredSize(680, 380);
    }

private:
    void Allocate() {
        if (eDebtorId.AsInteger() == 0)
            return Information("A customer must first be chosen to allocate to.");
        office_.Ask(Windows::CustomerAllocation, {cleanup_, eDebtorId.AsInteger()});
        tAlloc.Refresh();
    }

    const TranKey cleanup_{0, FinalReceipt};
    CompanyTable& tAlloc = Table(Allocation);
    ListLookup eDebtorId{"eDebtorId", office_, Lists::Customers};
    Grid gAlloc{"gAlloc", tAlloc};
    AgedBalances gFinancials{company_, kCustomers, "Customer Financials", false};
};

}  // namespace

void RegisterCustomerAllocation(WindowRegistry& registry) {
    registry.Add(Windows::CustomerAllocation, [](Office& office, const AllocateArgs& args) {
        const AllocationMode mode = ModeFor(args.document);
        AllocationDialog(office, mode, args).ShowModal();
        return Nothing{};
    });
    registry.AddDialog<CleanupDialog>("fDebAllocClean");
}

}  // namespace kovra
