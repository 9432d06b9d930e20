/*
 * Opens the allocation dialog for the customer ledger, where payments and credits are matched with
 * what is owed. The kind of the document passed in decides the caption and the kinds of document
 * on the other side. The cleanup window is given the same registered dialog to allocate with.
 */
#include "kovra/common/accounts/allocation_dialog.h"
#include "kovra/customers/money/money.h"

namespace kovra {
namespace {

using namespace TranKind;

// The kinds listed are those the payer can be matched with, not its own: a credit gets invoices
// and orders, while an order or invoice gets credits and adjustments.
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
    // Number 0 changes the caption only; the kinds stay those of a receipt, which takes invoices
    // and orders as well.
    mode.caption = payer.no == 0 ? "Customer Allocation Cleanup" : "Customer Receipt Allocation";
    mode.kinds << Invoice;
    mode.orderKind = Order;
    return mode;
}

}  // namespace

void RegisterCustomerAllocation(WindowRegistry& registry) {
    registry.Add(Windows::CustomerAllocation, [](Office& office, const AllocateArgs& args) {
        const AllocationMode mode = ModeFor(args.document);
        AllocationDialog(office, mode, args).ShowModal();
        return Nothing{};
    });
    RegisterAllocationCleanup(registry, {.window = "fDebAllocClean",
                                         .caption = "Customer Allocation Cleanup",
                                         .side = kCustomers,
                                         .accountLabel = "Customer",
                                         .accountBox = "eDebtorId",
                                         .accounts = Lists::Customers,
                                         .allocation = Windows::CustomerAllocation,
                                         .payerKind = TranKind::FinalReceipt});
}

}  // namespace kovra
