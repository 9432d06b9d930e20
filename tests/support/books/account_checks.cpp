/*
 * Checks that customer and supplier accounts agree with the documents behind them. For each
 * account, the running ledger, the aged balances and the sum of the posted documents must come to
 * the same figure. The allocations are then added up per document, and the result must match its
 * mark as fully paid. Disagreements are collected as faults in the audit, so one run reports them
 * all. Amounts are whole hundredths, which lets them be compared exactly.
 */
#include "tests/support/books/audit.h"

namespace testing_support {
namespace {

using namespace kovra;
using namespace TranKind;

// What a document has put on its account.
Hundredths PostedToCustomer(const StoredDocument& document) {
    if (document.Is({Invoice, FinalCustomerAdjustment}))
        return document.total;
    // A discount credit posts nothing itself, because its payment already includes the discount. A
    // receipt of 95.00 with 5.00 discount posts -100.00, and counting its credit as well would
    // make it -105.00.
    if (document.Is({FinalCustomerCredit}) && !document.isDiscountCredit)
        return -document.total;
    return document.Is({FinalReceipt}) ? -document.payment - ToHundredths(document.discount) : 0;
}

Hundredths PostedToSupplier(const StoredDocument& document) {
    // A purchase order that is not final counts too, once its allocNo marks it as posted to the
    // supplier.
    if (document.Is({FinalPurchaseOrder, FinalSupplierAdjustment}) ||
        (document.Is({PurchaseOrder}) && document.allocNo == kSupplierPosted))
        return document.total;
    if (document.Is({FinalSupplierCredit}) && !document.isDiscountCredit)
        return -document.total;
    return document.Is({FinalSupplierPayment}) ? -document.payment - ToHundredths(document.discount) : 0;
}

// What differs between the two books, so that one check serves both. The references point to the
// schema's tables and columns, which must outlive it.
struct Book {
    const char* noun;
    const Column<int>& accountId;
    const TableIndex& ledger;
    const TableSchema& balances;
    Hundredths (*posted)(const StoredDocument&);
};

// Three totals for one account, each from a different source, that have to agree.
struct Account {
    Hundredths balance = 0;
    Hundredths aged = 0;
    Hundredths documents = 0;
};

// The twin tables of suppliers name their columns as those of customers do.
void CheckBook(Audit& audit, const Book& book) {
    const auto nameOf = [&](int id) { return QString("%1 %2").arg(book.noun).arg(id); };
    std::map<int, Account> accounts;
    // Each balance is checked against the row before it, so the index must give an account's rows
    // in the order of posting.
    for (const Records& row : audit.database.All(book.ledger)) {
        const int id = row.Get(book.accountId);
        const Hundredths balance = ToHundredths(row.Get(DebtorLedger.Balance));
        audit.Expect(nameOf(id), "a ledger row's balance", balance, "the amounts come to",
                     accounts[id].balance + ToHundredths(row.Get(DebtorLedger.Amount)));
        // Carries on from the stored balance, not the computed one, so a single wrong row is not
        // reported again for each row after it.
        accounts[id].balance = balance;
    }
    for (const Records& row : audit.database.All(book.balances)) {
        for (const auto* age :
             {&DebtorFin.Forward, &DebtorFin.Out00, &DebtorFin.Out30, &DebtorFin.Out60, &DebtorFin.Out90})
            accounts[row.Get(book.accountId)].aged += ToHundredths(row.Get(*age));
    }
    // All documents pass through here, and those of the other book or not yet posted add 0. So a
    // customer and a supplier with the same number do not mix.
    for (const auto& [key, document] : audit.documents)
        accounts[document.accountId].documents += book.posted(document);

    // An account found in any one source is checked, and a source without it counts as zero.
    for (const auto& [id, account] : accounts) {
        audit.Expect(nameOf(id), "the aged total", account.aged, "the ledger ends on", account.balance);
        audit.Expect(nameOf(id), "the sum of the posted documents", account.documents, "the ledger ends on",
                     account.balance);
    }
}

bool IsOfSupplier(const StoredDocument& document) {
    // The first letter is skipped because it varies with the document's state, such as D for
    // deleted.
    return IsOneOf(document.key.type.mid(1), {"PO", "CC", "CA", "CP"});
}

// A receipt, payment or refund takes a credit up with a negative amount; a sale takes one up with a positive amount,
// and so it does a negative adjustment.
Hundredths Settles(const StoredDocument& payer, const StoredDocument& paid, Hundredths amount) {
    const bool bySale = payer.Is({Order, Invoice});
    // Both ways settle a credit upwards: a receipt's -30.00 and a sale's 30.00 each add 30.00
    // towards a credit of 30.00.
    if (paid.Is({CustomerCredit, FinalCustomerCredit, SupplierCredit, FinalSupplierCredit}))
        return bySale ? amount : -amount;
    // An adjustment of -20.00 taken up by a sale with 20.00 gets -20.00, which equals its total
    // and settles it.
    return bySale && paid.Is({CustomerAdjustment, FinalCustomerAdjustment}) ? -amount : amount;
}

bool CanBeOwing(const StoredDocument& document) {
    // A total of zero is left out, since it equals the settled sum even without any allocation and
    // would have to be marked as paid.
    return document.total != 0 && !document.isDiscountCredit &&
           document.Is({Order, Invoice, FinalCustomerCredit, FinalCustomerAdjustment, FinalPurchaseOrder,
                        FinalSupplierCredit, FinalSupplierAdjustment});
}

}  // namespace

void CheckAccounts(Audit& audit) {
    CheckBook(audit, {"Customer", DebtorLedger.DebtorId, DebtorLedger.iDebtor, DebtorFin, PostedToCustomer});
    CheckBook(audit, {"Supplier", CreditorLedger.CreditorId, CreditorLedger.iCreditor, CreditorFin, PostedToSupplier});
}

void CheckAllocations(Audit& audit) {
    // Keyed by address, which works because a std::map does not move its elements. No document may
    // be removed while this is in use.
    std::map<const StoredDocument*, Hundredths> settled;
    for (const Records& row : audit.database.All(Allocation)) {
        const TranKey paidKey{row.Get(Allocation.ATranNo), row.Get(Allocation.ATranType)};
        const QString name = "Allocation of " + NameOf(TranKeyOf(row)) + " to " + NameOf(paidKey);
        const StoredDocument* payer = audit.Find(TranKeyOf(row));
        const StoredDocument* paid = audit.Find(paidKey);
        // This must come before the test for a missing payer, as number 0 has no document. If the
        // paid document is missing as well, the row goes on to that fault.
        if (paid && row.Get(Allocation.TranNo) == 0) {  // the clean-up, which counts as a receipt
            settled[paid] += Settles({.key = TranKeyOf(row)}, *paid, ToHundredths(row.Get(Allocation.Amount)));
            continue;
        }
        if (!payer || !paid) {
            audit.Fault(name, "one of the two does not exist");
            continue;
        }
        if (payer->key.type.startsWith('D') || paid->key.type.startsWith('D'))
            audit.Fault(name, "one of the two is deleted");
        // Account numbers alone do not suffice, since a customer and a supplier may have the same
        // one.
        if (payer->accountId != paid->accountId || IsOfSupplier(*payer) != IsOfSupplier(*paid))
            audit.Fault(name, "they belong to different accounts");

        const Hundredths amount = ToHundredths(row.Get(Allocation.Amount));
        // The payer is settled by the plain amount, while the paid side may need its sign turned.
        settled[payer] += amount;
        settled[paid] += Settles(*payer, *paid, amount);
    }

    for (const auto& [key, document] : audit.documents) {
        // The mark must be set exactly when the sum equals the total. An invoice of 100.00 with
        // allocations of 60.00 and 40.00 must have it, and with 60.00 alone must not. Without
        // allocations the sum is 0.
        if (CanBeOwing(document) && document.fullyPaid != (settled[&document] == document.total)) {
            audit.Fault(NameOf(document.key), document.fullyPaid ? "it is marked as fully paid, but is not settled"
                                                                 : "it is settled, but not marked as fully paid");
        }
    }
}

}  // namespace testing_support
