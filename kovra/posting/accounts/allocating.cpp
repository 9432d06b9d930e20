/*
 * Spreads a payer's value over the documents that it settles, as rows of Allocation. What the
 * payer has left is worked out from the stored links at each call, so links added since the last
 * one count. Adding or changing a link checks the payer, writes, and then refreshes the paid state
 * of both documents, all in one transaction.
 */
#include "kovra/posting/accounts/allocating.h"

#include <algorithm>

#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/documents/tran_kinds.h"
#include "kovra/schema/document_tables.h"
#include "platform/core/clock.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

void CheckStillThere(Company& company, const Allocator& payer) {
    // The clean-up has number 0 and so no row in Tran to look for.
    if (!payer.IsCleanup() && !company.Exists(Tran, payer.document))
        throw VQ_Error("This transaction has been finalised or deleted by another user.");
}

QString CleanupNote(Company& company) {
    const QString note = QString("%1 (%2) Alloc Cleanup").arg(company.User().UserName()).arg(company.User().UserID());
    return note.left(Allocation.UserInfo.Size());
}

}  // namespace

double ValueToAllocate(Company& company, const TranKey& document) {
    if (!IsCredit(document.type))
        return company.Lookup(Tran.TranTotal, document);
    return std::max(0.0, Round2(LeftOwing(company, document) + AllocatedAmount(company, document, false)));
}

double Unallocated(Company& company, const Allocator& payer) {
    return Round2(payer.value - AllocatedAmount(company, payer.document, false));
}

bool OverAllocated(Company& company, const Allocator& payer) {
    // A payer of negative value is below 0 with nothing allocated, so a visible link is needed too
    // before the answer is true.
    if (payer.IsCleanup() || Unallocated(company, payer) >= 0)
        return false;
    for (const Records& link : company.Range(Allocation, payer.document)) {
        if (!link.Get(Allocation.Hide))
            return true;
    }
    return false;
}

bool Allocate(Company& company, const Allocator& payer, const TranKey& paid) {
    const TranKey& document = payer.document;
    Transaction transaction(company);
    CheckStillThere(company, payer);
    const double open = SignOfSettlement(document.type, paid.type) * LeftOwing(company, paid);
    // Comes before the test for a link, so a settled document gives true even if the two are
    // linked. Nothing has been written at either early return.
    if (open == 0)
        return true;
    if (company.Exists(Allocation, {document.no, document.type, paid.no, paid.type}))
        return false;

    // With 50 open and 30 left to the payer, 30 is allocated; the clean-up has no value to run out
    // of and takes all 50.
    const double amount = payer.IsCleanup() ? open : std::min(open, Unallocated(company, payer));
    company.Insert(Allocation, {{Allocation.TranNo, document.no},
                                {Allocation.TranType, document.type},
                                {Allocation.ATranNo, paid.no},
                                {Allocation.ATranType, paid.type},
                                {Allocation.Amount, amount},
                                {Allocation.UserInfo, payer.IsCleanup() ? CleanupNote(company) : QString()},
                                {Allocation.CreateDateTime, Now()}});
    WriteFullyPaid(company, paid);
    WriteFullyPaid(company, document);
    transaction.Commit();
    return true;
}

void ChangeAllocation(Company& company, const Allocator& payer, const TranKey& paid, double rise,
                      const std::function<void()>& write) {
    Transaction transaction(company);
    CheckStillThere(company, payer);
    // A fall is not checked, so links can be lowered even when the payer is over allocated
    // already.
    if (!payer.IsCleanup() && rise > 0 && Round2(rise) > Unallocated(company, payer))
        throw VQ_Error("Too much was allocated.");
    write();
    WriteFullyPaid(company, paid);
    WriteFullyPaid(company, payer.document);
    transaction.Commit();
}

void DeleteEmptyAllocations(Company& company, const Allocator& payer) {
    Transaction transaction(company);
    // Next() is called only for rows that stay, since the loop relies on Delete() to bring the
    // cursor to the following row. Hidden links are kept even at 0.
    for (Records link = company.Range(Allocation, payer.document); link;) {
        if (link.Get(Allocation.Amount) == 0 && !link.Get(Allocation.Hide))
            link.Delete();
        else
            link.Next();
    }
    transaction.Commit();
}

}  // namespace kovra
