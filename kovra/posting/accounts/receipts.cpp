/*
 * Stores, posts and deletes customer receipts. TakeDeposit and IssueRefund differ in sign, message
 * and posting function, and leave the rest to StoreAndPost, which checks the document, stores the
 * receipt as final and only then posts it. Open receipts are handled apart: UpdateDiscountLink
 * matches the hidden allocation to the discount, and DeleteOpenReceipt removes receipt and
 * allocations together.
 */
#include "kovra/posting/accounts/receipts.h"

#include "kovra/posting/accounts/finalise_receipts.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/counters.h"
#include "kovra/schema/document_tables.h"
#include "platform/core/clock.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

using Posting = bool(Company&, int receiptNo, const TranKey& paid, const PostingDate& when);

std::optional<int> StoreAndPost(Company& company, const Dataset& draft, double payment, const TranKey& paid,
                                const QString& tooMuch, Posting post) {
    Transaction transaction(company);
    if (!company.Exists(Tran, paid))
        throw VQ_Error("This transaction has been finalised or deleted by another user.");
    // The draft's positive amount is compared, not `payment`, which is negative for a refund and
    // would stay below the limit whatever its size.
    if (Round2(draft.Get(Tran.Payment)) > LeftOwing(company, paid))
        throw VQ_Error(tooMuch);

    const Date date = draft.Get(Tran.TranDate);
    const int number = GetNextTranNo(company, SysNexts.NextDReceiptNo);
    company.Insert(Tran, CopyOf(draft, {Tran.DebCredId, Tran.BranchId, Tran.StaffId, Tran.ReceiptTypeId, Tran.OrderNo,
                                        Tran.JobNo, Tran.IsRefund, Tran.TranDate}) +
                             Changes{{Tran.TranNo, number},
                                     {Tran.TranType, TranKind::FinalReceipt},
                                     {Tran.FinalisedDate, date},
                                     {Tran.Payment, payment},
                                     {Tran.TranTotal, payment}});
    // The posting looks the receipt up by number, so it must be stored by now. If it refuses,
    // returning without Commit drops the stored receipt too.
    if (!post(company, number, paid, {date, !TransactionInDebtorCurrentMonth(company, date)}))
        return std::nullopt;
    transaction.Commit();
    return number;
}

}  // namespace

bool ReceiptDateAllowed(Company& company, Date date) {
    const Date first = LedgerMonth(company, kCustomers);
    // With the ledger in March and today the 15th, 1 to 15 March pass. With the ledger in April
    // and today 28 March, only 1 April does.
    return date == first || (date > first && date <= Today());
}

std::optional<int> TakeDeposit(Company& company, const Dataset& draft, const TranKey& paid) {
    return StoreAndPost(company, draft, Round2(draft.Get(Tran.Payment)), paid,
                        "The receipt entered is more than what is left owing. Please reduce the amount being paid on "
                        "this invoice.",
                        FinaliseDebtorOrderPayment);
}

std::optional<int> IssueRefund(Company& company, const Dataset& draft, const TranKey& credit) {
    const double amount = Round2(draft.Get(Tran.Payment));
    // The sign is turned below, so a refund of -40 would be stored as a payment of 40.
    if (amount <= 0)
        throw VQ_Error("The amount of a refund must be more than zero.");
    return StoreAndPost(company, draft, -amount, credit, kRefundTooLarge, FinaliseRefundCheq);
}

void UpdateDiscountLink(Company& company, const TranKey& receipt) {
    Transaction transaction(company);
    const Records header = company.Find(Tran, receipt);
    const double discount = header.Get(Tran.Discount);
    const TranKey credit{header.Get(Tran.ChildTran), TranKind::CustomerCredit};
    if (discount == 0) {
        // Next is called only for a row that stays, as the loop counts on Delete to move on to the
        // following one.
        for (Records link = company.Range(Allocation, receipt); link;) {
            if (link.Get(Allocation.Hide) && link.Get(Allocation.ATranType) == credit.type)
                link.Delete();
            else
                link.Next();
        }
    } else if (Records link = company.Find(Allocation, {receipt.no, receipt.type, credit.no, credit.type})) {
        // The link holds the discount negated, so 5 becomes -5.
        link.Update({{Allocation.Amount, -discount}});
    } else if (credit.no != 0) {
        AddAllocation(company, receipt, credit, -discount, true);
    }
    WriteFullyPaid(company, credit);
    transaction.Commit();
}

bool DeleteOpenReceipt(Company& company, int receiptNo) {
    const TranKey receipt{receiptNo, TranKind::Receipt};
    return RunPosting(company, "An error occured during the deletion.", [&] {
        // The key holds the open kind, so a receipt finalised meanwhile isn't found and stays.
        if (!company.Exists(Tran, receipt))
            return false;
        DeleteAllocations(company, receipt);
        company.Find(Tran, receipt).Delete();
        return true;
    });
}

}  // namespace kovra
