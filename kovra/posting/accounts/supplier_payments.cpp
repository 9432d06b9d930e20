/*
 * Keeps a supplier payment and its discount credit in step while the payment is live, and posts or
 * deletes the two together. The payment's ChildTran leads to the credit, and 0 there means that it
 * has none. KeepDiscountCredit creates, updates or removes the credit from the stored discount;
 * finalising and deleting then follow ChildTran to it. Finalising changes the payment's kind,
 * after which the other two no longer act on it, as they work only on the live kind.
 */
#include "kovra/posting/accounts/supplier_payments.h"

#include "kovra/posting/accounts/account_updates.h"
#include "kovra/posting/accounts/discount_credits.h"
#include "kovra/posting/documents/document_updates.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/schema/document_tables.h"
#include "platform/core/clock.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

void RemoveDiscountCredit(Company& company, const TranKey& payment, const QString& creditKind) {
    const TranKey credit{company.Lookup(Tran.ChildTran, payment), creditKind};
    if (credit.no == 0)
        return;
    // The payment lets go of the credit before the credit's links, lines and header are deleted.
    company.Find(Tran, payment).Update({{Tran.ChildTran, 0}});
    DeleteAllocationLinks(company, credit);
    // The loop has no step of its own: it relies on Delete moving on to the next line.
    for (Records line = company.Range(TranDetail, credit); line;)
        line.Delete();
    if (Records header = company.Find(Tran, credit))
        header.Delete();
}

}  // namespace

bool SupplierPaymentDateAllowed(Company& company, Date date) {
    const Date first = LedgerMonth(company, kSuppliers);
    // With the ledger in May and today 28 May, 1 to 28 May pass. With the ledger already in June
    // on that day, only 1 June does.
    return date == first || (date > first && date <= Today());
}

double PaymentValue(Company& company, const TranKey& payment) {
    const Records header = company.Find(Tran, payment);
    return Round2(header.Get(Tran.Payment) + header.Get(Tran.Discount));
}

void KeepDiscountCredit(Company& company, const TranKey& payment) {
    Transaction transaction(company);
    if (payment.type != TranKind::SupplierPayment || !company.Exists(Tran, payment))
        return;
    // Rounded before the test, so a discount that rounds to zero counts as none and removes an
    // earlier credit.
    const double discount = Round2(company.Lookup(Tran.Discount, payment));
    if (discount == 0) {
        RemoveDiscountCredit(company, payment, TranKind::SupplierCredit);
    } else {
        const TranKey credit{CreateTextCredit(company, payment, TranKind::SupplierCredit, discount),
                             TranKind::SupplierCredit};
        // The link is keyed by payment and credit together, so storing the payment again changes
        // the existing link instead of adding a second. A discount of 5.00 gives a link of -5.00.
        if (Records link = company.Find(Allocation, {payment.no, payment.type, credit.no, credit.type}))
            link.Update({{Allocation.Amount, -discount}, {Allocation.Hide, true}});
        else
            AddAllocation(company, payment, credit, -discount, true);
        WriteFullyPaid(company, credit);
    }
    transaction.Commit();
}

bool FinaliseCreditorPayment(Company& company, int paymentNo) {
    const TranKey payment{paymentNo, TranKind::SupplierPayment};
    return PostDocument(company, payment, {"creditor payment", "payment"}, [&](Records& header) {
        const int supplierId = header.Get(Tran.DebCredId);
        const double value = Round2(header.Get(Tran.Payment) + header.Get(Tran.Discount));
        // Both sides are rounded, so they can be compared exactly; allocating too much is refused
        // just as too little is.
        if (Round2(AllocatedAmount(company, payment, false)) != value) {
            company.Information(kPaymentNotAllocated);
            return false;
        }
        const Date today = Today();
        UpdateAllocatedCreditorFin(company, {supplierId, payment, value, false});
        // The ledger falls by the amount and the discount together: a payment of 95.00 with 5.00
        // discount posts -100.00.
        UpdateCreditorLedger(company,
                             {paymentNo, supplierId, "Payment", QString("Receipt # %1").arg(paymentNo), -value, today});
        const int creditNo = header.Get(Tran.ChildTran);
        ChangeKind(company, header, TranKind::FinalSupplierPayment, FinalisedBy(company, today));
        if (creditNo != 0)
            FinaliseDiscountCredit(company, {creditNo, TranKind::SupplierCredit}, TranKind::FinalSupplierCredit);
        return true;
    });
}

bool DeleteOpenSupplierPayment(Company& company, int paymentNo) {
    const TranKey payment{paymentNo, TranKind::SupplierPayment};
    return RunPosting(company, "An error occured during the deletion.", [&] {
        if (!company.Exists(Tran, payment))
            return false;
        // This must come before the payment row is deleted, because the credit's number is read
        // from that row.
        RemoveDiscountCredit(company, payment, TranKind::SupplierCredit);
        DeleteAllocations(company, payment);
        company.Find(Tran, payment).Delete();
        return true;
    });
}

}  // namespace kovra
