/*
 * Posts customer receipts, refunds and adjustments to the aged balances and the ledger. An open
 * receipt or adjustment goes through PostDocument and gets its final kind as the last step.
 * Deposits and refund cheques arrive already stored as final, so they share PostReceiptFor, which
 * tells new from posted by the allocations. AdjustOverPayment serves the open receipt that takes
 * in more than was allocated.
 */
#include "kovra/posting/accounts/finalise_receipts.h"

#include "kovra/posting/accounts/account_updates.h"
#include "kovra/posting/accounts/allocating.h"
#include "kovra/posting/documents/document_updates.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/counters.h"
#include "kovra/schema/document_tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// Payments lower the balance, so the sign is turned: a Payment of 50 is posted as -50, and a
// refund stored as -50 is posted as 50.
void PostPayment(Company& company, const Records& receipt, Date date) {
    const int number = receipt.Get(Tran.TranNo);
    UpdateDebtorLedger(company, {number, receipt.Get(Tran.DebCredId), "Payment", QString("Receipt # %1").arg(number),
                                 -receipt.Get(Tran.Payment), date});
}

// The discount has a ledger row of its own under the number of its credit, which ChildTran must
// hold by now.
void PostDiscount(Company& company, const Records& receipt, Date date) {
    UpdateDebtorLedger(company, {receipt.Get(Tran.ChildTran), receipt.Get(Tran.DebCredId), "Credit Discount",
                                 QString("Discount Credit : Receipt %1").arg(receipt.Get(Tran.TranNo)),
                                 -receipt.Get(Tran.Discount), date});
}

// False when either document has gone, or the receipt has been posted before.
bool PostReceiptFor(Company& company, int receiptNo, const TranKey& paid, Date date) {
    const TranKey receipt{receiptNo, TranKind::FinalReceipt};
    const Records header = company.Find(Tran, receipt);
    // A receipt that arrives as final has no kind left to change, so its allocations show whether
    // it has been posted. AddAllocation below makes a second call stop here.
    if (!header || !company.Exists(Tran, paid) || !ReceiptHasNoAllocations(company, receipt))
        return false;
    UpdateAllocatedDebtorFin(company, {header.Get(Tran.DebCredId), receipt, header.Get(Tran.Payment)});
    PostPayment(company, header, date);
    AddAllocation(company, receipt, paid, header.Get(Tran.Payment));
    return true;
}

// `side` is "Debit" or "Credit".
int PostOverPaymentAdjustment(Company& company, int debtorId, const QString& side, double amount) {
    // The date comes from the customer ledger, not from the caller.
    const Date date = DebtorSystemDate(company, false).date;
    const int number = GetNextTranNo(company, SysNexts.NextDAdjustNo);
    company.Insert(Tran, {{Tran.TranNo, number},
                          {Tran.TranType, TranKind::FinalCustomerAdjustment},
                          {Tran.DebCredId, debtorId},
                          {Tran.TranDate, date},
                          {Tran.FinalisedDate, date},
                          {Tran.ExtraInfo, side + " : Over Payment"},
                          {Tran.StaffId, company.Setting(System.OPAdjCodeId)},
                          {Tran.TranTotal, amount}});
    UpdateDebtorFin(company, debtorId, {amount}, false);
    UpdateDebtorLedger(company, {number, debtorId, "Adjustment",
                                 QString("Overpayment : %1 Adj # %2").arg(side).arg(number), amount, date});
    return number;
}

}  // namespace

bool FinaliseDebtorPayment(Company& company, int tranNo, const PostingDate& when,
                           std::optional<double> overPaidBeyond) {
    const TranKey receipt{tranNo, TranKind::Receipt};
    return PostDocument(company, receipt, {"debtor payment", "payment"}, [&](Records& header) {
        const int debtorId = header.Get(Tran.DebCredId);
        // What can be allocated is the money plus the discount: 95 paid with a discount of 5
        // settles 100.
        const double received = Round2(header.Get(Tran.Payment) + header.Get(Tran.Discount));
        // Checked before the first change, so a refusal leaves nothing to undo.
        if (OverAllocated(company, {receipt, received})) {
            company.Information(kOverAllocated);
            return false;
        }
        Date date = when.date;
        if (overPaidBeyond) {
            // With 100 received and 80 allocated by the user, the excess is 20. The receipt pays
            // the debit of 20, and the credit of -20 stays on the account.
            const double excess = Round2(received - Round2(*overPaidBeyond));
            const TranKey debit{AdjustOverPayment(company, debtorId, excess), TranKind::FinalCustomerAdjustment};
            AddAllocation(company, receipt, debit, excess);
            // The adjustments take their date from the same call, so the receipt's ledger rows
            // agree with them.
            date = DebtorSystemDate(company, false).date;
        }

        UpdateAllocatedDebtorFin(company, {debtorId, receipt, received, false});
        // A receipt can consist of a discount alone, or have none; a part of zero gets no ledger
        // row.
        if (header.Get(Tran.Payment) != 0)
            PostPayment(company, header, date);
        if (header.Get(Tran.Discount) != 0)
            PostDiscount(company, header, date);
        ChangeKind(company, header, TranKind::FinalReceipt, FinalisedBy(company, date));
        return true;
    });
}

bool FinaliseDebtorOrderPayment(Company& company, int receiptNo, const TranKey& order, const PostingDate& when) {
    return RunPosting(company, FinalisationReversed("payment"), [&] {
        // RefuseMissing runs only when nothing was posted, and its result then becomes that of the
        // posting.
        return PostReceiptFor(company, receiptNo, order, when.date) || RefuseMissing(company, "debtor payment");
    });
}

bool FinaliseRefundCheq(Company& company, int receiptNo, const TranKey& credit, const PostingDate& when) {
    return RunPosting(company, "An error occured saving the cheque refund.", [&] {
        return PostReceiptFor(company, receiptNo, credit, when.date) || RefuseMissing(company, "debtor cheque refund");
    });
}

bool FinaliseDebtorAdjustment(Company& company, int tranNo, const PostingDate& when) {
    const TranKey adjustment{tranNo, TranKind::CustomerAdjustment};
    return PostDocument(company, adjustment, {"debtor adjustment", "adjustment"}, [&](Records& header) {
        const int debtorId = header.Get(Tran.DebCredId);
        const double total = Round2(header.Get(Tran.TranTotal));
        // An adjustment carries its own sign, so unlike a payment it isn't negated.
        UpdateDebtorFin(company, debtorId, {total}, when.forward);
        UpdateDebtorLedger(company,
                           {tranNo, debtorId, "Adjustment", QString("Adjustment # %1").arg(tranNo), total, when.date});
        ChangeKind(company, header, TranKind::FinalCustomerAdjustment, FinalisedBy(company, header.Get(Tran.TranDate)));
        return true;
    });
}

int AdjustOverPayment(Company& company, int debtorId, double amount) {
    int debitNo = 0;
    RunPosting(company, "An error occured creating over payment adjustments.", [&] {
        // The two cancel out, as 20 and -20 do, so the account's balance stays as it was.
        debitNo = PostOverPaymentAdjustment(company, debtorId, "Debit", Round2(amount));
        PostOverPaymentAdjustment(company, debtorId, "Credit", -Round2(amount));
        return true;
    });
    return debitNo;
}

}  // namespace kovra
