/*
 * Describes the list of supplier payments as data for the shared payment list and registers it
 * together with the payment dialog. Open and finalised payments appear in the same list, and a
 * record opens in the dialog's window.
 */
#include "kovra/common/accounts/payment_list.h"

#include "kovra/posting/accounts/supplier_payments.h"
#include "kovra/suppliers/payments/payments.h"
#include "kovra/suppliers/suppliers.h"

namespace kovra {
namespace {

// The designators must follow the order in which PaymentListDef declares its members, or this does
// not compile.
const PaymentListDef kSupplierPayments{
    .list = "fCPayments",
    .caption = "Supplier Payments",
    .openKind = TranKind::SupplierPayment,
    .finalKind = TranKind::FinalSupplierPayment,
    .accountName = Creditors.Company,
    .columns = {.number = "Payment No.",
                .date = "Payment Date",
                .account = "Supplier",
                .type = "Payment Type",
                .discount = "Discount",
                .amount = "Amount"},
    .kindShown = false,
    .parentTranHidden = false,
    .daysListed = 0,
    .newestFirst = false,
    .searchWithSwitch = false,
    .record = Windows::SupplierPayment,
    .deleteOpen = DeleteOpenSupplierPayment,
    .finalised = "This payment has been finalisd. Cannot delete.",
    .email = nullptr,
};

}  // namespace

void RegisterSupplierPayments(WindowRegistry& registry) {
    RegisterPaymentDialog(registry);
    RegisterPaymentList(registry, kSupplierPayments);
}

}  // namespace kovra
