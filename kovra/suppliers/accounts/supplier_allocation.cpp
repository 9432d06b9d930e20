/*
 * Registers the supplier allocation dialog and its clean-up window. The key of the paying document
 * decides which mode the dialog runs in. The clean-up is handed the key of the same allocation
 * window, so both ways in end at the handler registered here.
 */
#include "kovra/common/accounts/allocation_dialog.h"
#include "kovra/suppliers/suppliers.h"

namespace kovra {
namespace {

using namespace TranKind;

// A credit takes up purchase orders; a payment and the clean-up settle orders, credits and adjustments.
const AllocationMode& ModeFor(const TranKey& payer) {
    // The modes are local statics, built on the first call and alive until the program ends, so
    // returning them by reference is sound.
    static const AllocationMode kCredit{.window = "fCredAlloc",
                                        .caption = "Supplier Credit Allocation",
                                        .side = kSuppliers,
                                        .kinds = {PurchaseOrder, FinalPurchaseOrder},
                                        .detailed = true};
    static const AllocationMode kPayment{.window = "fCredAlloc",
                                         .caption = "Supplier Payment Allocation",
                                         .side = kSuppliers,
                                         .kinds = {PurchaseOrder, FinalPurchaseOrder, SupplierCredit,
                                                   FinalSupplierCredit, SupplierAdjustment, FinalSupplierAdjustment},
                                         .detailed = true};
    // Copies kPayment, so it has to stand after it. A kind added to the payment's list reaches the
    // clean-up too; the caption is all that differs.
    static const AllocationMode kCleanup = [] {
        AllocationMode cleanup = kPayment;
        cleanup.caption = "Supplier Allocation Cleanup";
        return cleanup;
    }();
    // The type is tested before the number: a credit gets kCredit even with number 0. Of the rest,
    // number 0 gives the clean-up and, say, 57 the payment mode.
    if (IsOneOf(payer.type, {SupplierCredit, FinalSupplierCredit}))
        return kCredit;
    return payer.no == 0 ? kCleanup : kPayment;
}

}  // namespace

void RegisterSupplierAllocation(WindowRegistry& registry) {
    registry.Add(Windows::SupplierAllocation, [](Office& office, const AllocateArgs& args) {
        AllocationDialog(office, ModeFor(args.document), args).ShowModal();
        return Nothing{};
    });
    RegisterAllocationCleanup(registry, {.window = "fCredAllocClean",
                                         .caption = "Supplier Allocation Cleanup",
                                         .side = kSuppliers,
                                         .accountLabel = "Supplier",
                                         .accountBox = "eCreditorId",
                                         .accounts = Lists::Suppliers,
                                         .allocation = Windows::SupplierAllocation,
                                         .payerKind = FinalSupplierPayment,
                                         .search = &Windows::SupplierSearch});
}

}  // namespace kovra
