/*
 * Describes the customer receipt list as data for the shared payment list, which supplies the
 * window itself; only the kinds, captions and the functions for deleting and mailing are
 * particular to customers.
 */
#include "kovra/common/accounts/payment_list.h"
#include "kovra/customers/money/money.h"
#include "kovra/customers/money/receipt_form.h"
#include "kovra/posting/accounts/receipts.h"

namespace kovra {
namespace {

// Rows open in Windows::ReceiptRecord, which RegisterReceiptDialog registers, so the list depends
// on that registration as well.
const PaymentListDef kReceipts{
    .list = "fDPayments",
    .caption = "Customer Receipts",
    .openKind = TranKind::Receipt,
    .finalKind = TranKind::FinalReceipt,
    .accountName = Debtors.Company,
    .columns = {.number = "Receipt No",
                .date = "Receipt Date",
                .account = "Customer Id",
                .type = "Receipt Type",
                .discount = "Discount",
                .amount = "Payment"},
    .kindShown = true,
    .parentTranHidden = true,
    .daysListed = 400,
    .newestFirst = true,
    .searchWithSwitch = true,
    .record = Windows::ReceiptRecord,
    .deleteOpen = DeleteOpenReceipt,
    .finalised = "This receipt has been finalisd. Cannot delete.",
    .email = EMailReceipt,
};

}  // namespace

void RegisterReceiptList(WindowRegistry& registry) {
    RegisterPaymentList(registry, kReceipts);
}

}  // namespace kovra
