/*
 * Records which documents pay which, and works out from those links what is still open of either
 * end. FullyPaid is counted afresh rather than adjusted: a writer changes the rows of Allocation
 * first, then has WriteFullyPaid read them back for the documents concerned. Work on several links
 * runs in one Transaction, which the inner calls join, and goes through a copy made by LinksOf.
 * Signs matter throughout, since a receipt settles a credit with a negative amount.
 */
#include "kovra/procs/accounts/allocations.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "kovra/schema/document_tables.h"
#include "platform/core/clock.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

using namespace TranKind;

// The whole primary key, payer first, so two documents have at most one link in each direction.
// The payer's half alone serves to find what it allocates.
Key LinkKey(const TranKey& payer, const TranKey& paid) {
    return {payer.no, payer.type, paid.no, paid.type};
}

// Opens no transaction, so the caller holds one. The row goes first, because WriteFullyPaid counts
// the rows that are left.
void RemoveLink(Company& company, const TranKey& payer, const TranKey& paid) {
    company.Find(Allocation, LinkKey(payer, paid)).Delete();
    WriteFullyPaid(company, payer);
    WriteFullyPaid(company, paid);
}

struct Link {
    TranKey payer;
    TranKey paid;
    double amount;
    bool hidden;
    DateTime created;
};

// Reads the range to its end before returning, so that callers can delete rows or move them to
// another document without disturbing the walk. The primary index expects the payer as `document`,
// iATranNo the paid one.
std::vector<Link> LinksOf(Company& company, const TableIndex& index, const TranKey& document) {
    std::vector<Link> links;
    for (const Records& row : company.Range(index, document)) {
        links.push_back({TranKeyOf(row), PaidDocumentOf(row), row.Get(Allocation.Amount), row.Get(Allocation.Hide),
                         row.Get(Allocation.CreateDateTime)});
    }
    return links;
}

// Sorts by finalised date and, within a day, by number. The list is complete before the caller
// links anything, so a change of FullyPaid cannot upset the reading.
std::vector<TranKey> OpenDocuments(Company& company, const AccountSide& side, int accountId, const DateSpan& span) {
    std::vector<std::pair<Date, TranKey>> dated;
    for (const Records& document : company.Range(Tran.iPaid, {accountId, false})) {
        const Date finalised = document.Get(Tran.FinalisedDate);
        if (IsOneOf(document.Get(Tran.TranType), side.payableKinds) && span.Contains(finalised))
            dated.emplace_back(finalised, TranKeyOf(document));
    }
    std::ranges::stable_sort(dated, {}, [](const auto& entry) { return std::pair(entry.first, entry.second.no); });

    std::vector<TranKey> documents;
    for (const auto& [date, document] : dated)
        documents.push_back(document);
    return documents;
}

}  // namespace

TranKey PaidDocumentOf(const Dataset& allocation) {
    return {allocation.Get(Allocation.ATranNo), allocation.Get(Allocation.ATranType)};
}

// A receipt's -30 against a customer credit counts as -1 * -30 = 30 settled, and an invoice taking
// up 30 of that credit as 1 * 30. For customer adjustments the two signs swap.
int SignOfSettlement(const QString& payer, const QString& paid) {
    const bool takenUpBySale = IsOneOf(payer, {Order, Invoice});
    if (IsOneOf(paid, {CustomerCredit, FinalCustomerCredit}))
        return takenUpBySale ? 1 : -1;
    if (IsOneOf(paid, {CustomerAdjustment, FinalCustomerAdjustment}))
        return takenUpBySale ? -1 : 1;
    return IsOneOf(paid, {SupplierCredit, FinalSupplierCredit}) ? -1 : 1;
}

// Adds in long double and rounds once at the end, so that small errors do not pile up. Number 0
// gives 0 without a read.
double AllocatedAmount(Company& company, const TranKey& payer, bool useHidden) {
    if (payer.no == 0)
        return 0;
    long double sum = 0;
    for (const Records& row : company.Range(Allocation, payer)) {
        if (useHidden || !row.Get(Allocation.Hide))
            sum += row.Get(Allocation.Amount);
    }
    return Round2(sum);
}

// Hidden links count too. A customer credit that allocates 20 itself and receives -30 from a
// receipt comes to 20 + 30 = 50.
double SettledAmount(Company& company, const TranKey& document) {
    long double settled = AllocatedAmount(company, document, true);
    for (const Records& row : company.Range(Allocation.iATranNo, document))
        settled += SignOfSettlement(row.Get(Allocation.TranType), document.type) * row.Get(Allocation.Amount);
    return Round2(settled);
}

double LeftOwing(Company& company, const TranKey& document, double tranTotal) {
    if (tranTotal == 0)
        tranTotal = company.Lookup(Tran.TranTotal, document);
    return Round2(tranTotal - SettledAmount(company, document));
}

// Unlike SettledAmount, leaves SignOfSettlement out: incoming amounts count by size for a customer
// credit, and as stored for other kinds.
double PaidSoFar(Company& company, const TranKey& document) {
    const bool isCredit = IsOneOf(document.type, {CustomerCredit, FinalCustomerCredit});
    long double settled = AllocatedAmount(company, document, true);
    for (const Records& row : company.Range(Allocation.iATranNo, document))
        settled += isCredit ? std::abs(row.Get(Allocation.Amount)) : row.Get(Allocation.Amount);
    return Round2(settled);
}

// When the document is missing or its flag already right, the scope ends uncommitted. That is
// allowed inside another transaction because nothing was written.
void WriteFullyPaid(Company& company, const TranKey& document) {
    Transaction transaction(company);
    Records header = company.Find(Tran, document);
    if (!header)
        return;
    // Comparing with exactly 0 relies on the rounding in LeftOwing. A total of 100 with 120
    // settled leaves -20, which is not fully paid.
    const bool paid = LeftOwing(company, document, header.Get(Tran.TranTotal)) == 0;
    if (paid == header.Get(Tran.FullyPaid))
        return;
    header.Update({{Tran.FullyPaid, paid}});
    transaction.Commit();
}

bool AllocationsExist(Company& company, const TranKey& document) {
    return company.Exists(Allocation.iATranNo, document);
}

// An order or invoice that takes up a credit is not among these kinds, so such a link alone gives
// false.
bool FinalisedAllocationsExist(Company& company, const TranKey& document) {
    return std::ranges::any_of(LinksOf(company, Allocation.iATranNo, document), [](const Link& link) {
        return IsOneOf(link.payer.type, {FinalReceipt, FinalCustomerCredit, FinalSupplierPayment, FinalSupplierCredit});
    });
}

bool ReceiptHasNoAllocations(Company& company, const TranKey& payer) {
    return !company.Exists(Allocation, payer);
}

bool IsLinked(Company& company, const TranKey& document) {
    return AllocationsExist(company, document) || company.Exists(Allocation, document);
}

void AddAllocation(Company& company, const TranKey& payer, const TranKey& paid, double amount, bool hide) {
    Transaction transaction(company);
    company.Insert(Allocation, {{Allocation.TranNo, payer.no},
                                {Allocation.TranType, payer.type},
                                {Allocation.ATranNo, paid.no},
                                {Allocation.ATranType, paid.type},
                                {Allocation.Amount, amount},
                                {Allocation.Hide, hide},
                                {Allocation.UserInfo, company.User().UserName()},
                                {Allocation.CreateDateTime, Now()}});
    // Both flags are recounted from the stored rows, so the new row has to be in by now.
    WriteFullyPaid(company, payer);
    WriteFullyPaid(company, paid);
    transaction.Commit();
}

void AutoFillAllocation(Company& company, const AccountSide& side, int accountId, const TranKey& payer,
                        AllocPeriod period, double amount) {
    Transaction transaction(company);
    // Comes before the search for open documents, so that those freed here can be found and linked
    // again. Hidden links stay.
    for (const Link& link : LinksOf(company, Allocation, payer)) {
        if (!link.hidden)
            RemoveLink(company, payer, link.paid);
    }

    double left = Round2(amount);
    for (const TranKey& document : OpenDocuments(company, side, accountId, GetPeriodDates(company, side, period))) {
        if (left == 0)
            break;
        // A hidden link that was kept would clash with a second one under the same key.
        if (document == payer || company.Exists(Allocation, LinkKey(payer, document)))
            continue;
        const bool isCredit = IsOneOf(document.type, {FinalCustomerCredit, FinalSupplierCredit});
        // With 100 left, a credit with 30 open gives min(100, -30) = -30 and leaves 130; an
        // invoice owing 200 then takes 130 and leaves 0, which ends the loop.
        const double share = std::min(left, (isCredit ? -1 : 1) * LeftOwing(company, document));
        if (share != 0)
            AddAllocation(company, payer, document, share);
        left = Round2(left - share);
    }
    transaction.Commit();
}

// With an invoice total of 100 and links of 60, 50 and 20 in order of creation, the first stays
// and leaves room for 40. The second is split into 40 here and 10 on the back order, and the third
// moves whole.
void BalanceAllocations(Company& company, int invoiceNo, int backOrderNo) {
    const TranKey invoice{invoiceNo, Invoice};
    const TranKey backOrder{backOrderNo, Order};

    Transaction transaction(company);
    std::vector<Link> links = LinksOf(company, Allocation.iATranNo, invoice);
    std::ranges::stable_sort(links, {}, &Link::created);

    double room = Round2(company.Lookup(Tran.TranTotal, invoice));
    bool full = false;
    for (const Link& link : links) {
        const double amount = Round2(link.amount);
        if (!full && amount <= room) {
            room = Round2(room - amount);
            continue;
        }
        Records row = company.Find(Allocation, LinkKey(link.payer, invoice));
        if (full || room == 0) {
            row.Update(
                {{Allocation.ATranNo, backOrderNo}, {Allocation.ATranType, Order}, {Allocation.DateTimeStamp, Now()}});
        } else {
            // Cut down before AddAllocation recounts the payer, which would otherwise count the
            // moved part twice.
            row.Update({{Allocation.Amount, room}, {Allocation.DateTimeStamp, Now()}});
            AddAllocation(company, link.payer, backOrder, Round2(amount - room));
        }
        full = true;
    }
    // Payers whose links moved whole need no new flag, since the sum that they allocate is
    // unchanged.
    WriteFullyPaid(company, invoice);
    WriteFullyPaid(company, backOrder);
    transaction.Commit();
}

void DeleteAllocations(Company& company, const TranKey& payer) {
    Transaction transaction(company);
    for (const Link& link : LinksOf(company, Allocation, payer))
        RemoveLink(company, payer, link.paid);
    transaction.Commit();
}

// DeleteAllocations joins this transaction, so its own Commit does not write to disk yet, and the
// links of both directions go together or not at all.
void DeleteAllocationLinks(Company& company, const TranKey& document) {
    Transaction transaction(company);
    DeleteAllocations(company, document);
    for (const Link& link : LinksOf(company, Allocation.iATranNo, document))
        RemoveLink(company, link.payer, document);
    transaction.Commit();
}

}  // namespace kovra
