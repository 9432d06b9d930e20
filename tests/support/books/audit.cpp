/*
 * Loads the documents of a company's database into memory, where the separate checks compare them
 * with other tables. The constructor reads the headers, attaches each line to its header and then
 * marks the credits that stand for a payment's discount. The checks look documents up with Find
 * and report through Expect or Fault, which collect texts instead of stopping.
 */
#include "tests/support/books/audit.h"

namespace testing_support {

using namespace kovra;

// The order is fixed: lines need their headers, and credits can be marked only when all documents
// are there. The tax setting is read first because ReadLines picks the price column by it.
Audit::Audit(Database& source) : database(source), pricesIncludeTax(source.Setting(System.SystemIsIncGST)) {
    ReadHeaders();
    ReadLines();
    MarkDiscountCredits();
}

// Returns null for an unknown key and adds nothing. The pointer stays valid while the document
// remains in the map, and changes made through it change the audit's own copy.
StoredDocument* Audit::Find(const TranKey& key) {
    const auto found = documents.find({key.no, key.type});
    return found == documents.end() ? nullptr : &found->second;
}

void Audit::Expect(const QString& subject, const char* what, Hundredths stored, const char* source, Hundredths expected,
                   Hundredths tolerance) {
    // A difference equal to the tolerance still passes. With the default of 0 the two must match
    // to the hundredth.
    if (std::abs(stored - expected) <= tolerance)
        return;
    // Turns hundredths back into an amount for the message, so 13050 reads 130.50.
    const auto text = [](Hundredths value) { return QString::number(static_cast<double>(value) / 100, 'f', 2); };
    Fault(subject, QString("%1 is %2, but %3 %4").arg(what, text(stored), source, text(expected)));
}

void Audit::ReadHeaders() {
    for (const Records& row : database.All(Tran)) {
        const TranKey key = TranKeyOf(row);
        // Number and type together form the key, as different kinds may use the same number. A
        // second row with the same key would replace the first. Lines start empty, and the
        // discount mark starts as false.
        documents[{key.no, key.type}] = {.key = key,
                                         .accountId = row.Get(Tran.DebCredId),
                                         .allocNo = row.Get(Tran.AllocNo),
                                         .childTran = row.Get(Tran.ChildTran),
                                         .finalised = row.Get(Tran.FinalisedDate),
                                         .taxExempt = row.Get(Tran.TaxExempt),
                                         .fullyPaid = row.Get(Tran.FullyPaid),
                                         .charge = row.Get(Tran.DeliveryCharge),
                                         .discount = row.Get(Tran.Discount),
                                         .payment = ToHundredths(row.Get(Tran.Payment)),
                                         .totalAdj = ToHundredths(row.Get(Tran.TotalAdj)),
                                         .gstAdj = ToHundredths(row.Get(Tran.GstAdj)),
                                         .tax = ToHundredths(row.Get(Tran.TaxTotal)),
                                         .total = ToHundredths(row.Get(Tran.TranTotal))};
    }
}

void Audit::ReadLines() {
    for (const Records& row : database.All(TranDetail)) {
        StoredDocument* document = Find(TranKeyOf(row));
        // A line without a header is reported and left out, so the checks that go through the
        // documents do not see it.
        if (!document) {
            Fault(NameOf(TranKeyOf(row)), "it has a line but no header");
            continue;
        }
        // Lines keep the order in which the table gives them. The price comes from PriceInc or
        // Price, depending on how the company enters prices, and stays unrounded, as does the
        // discount.
        document->lines.push_back({.lineNo = row.Get(TranDetail.LineNo),
                                   .shade = ShadeKeyOf(row),
                                   .ordered = ToHundredths(row.Get(TranDetail.DefQty)),
                                   .supplied = ToHundredths(row.Get(TranDetail.DefQtySupp)),
                                   .net = ToHundredths(row.Get(TranDetail.LinePrice)),
                                   .tax = ToHundredths(row.Get(TranDetail.LineTax)),
                                   .gross = ToHundredths(row.Get(TranDetail.LinePriceInc)),
                                   .price = row.Get(pricesIncludeTax ? TranDetail.PriceInc : TranDetail.Price),
                                   .discount = row.Get(TranDetail.Discount),
                                   .inContainer = row.Get(TranDetail.CogNo) != 0});
    }
}

void Audit::MarkDiscountCredits() {
    using namespace TranKind;
    // A payment stores just the number of its credit, so the kind has to follow from the payment's
    // own. Final payments pair with final credits, and unfinished ones with unfinished.
    constexpr std::pair<const char*, const char*> kCreditOfPayment[] = {{Receipt, CustomerCredit},
                                                                        {FinalReceipt, FinalCustomerCredit},
                                                                        {SupplierPayment, SupplierCredit},
                                                                        {FinalSupplierPayment, FinalSupplierCredit}};
    for (const auto& [key, payment] : documents) {
        for (const auto& [paymentKind, creditKind] : kCreditOfPayment) {
            // A final receipt whose childTran is 12 marks final customer credit 12. Where no such
            // credit exists, Find gives null and nothing is marked. PostedToCustomer and
            // PostedToSupplier rely on the mark to avoid counting a discount twice.
            if (StoredDocument* credit = payment.Is({paymentKind}) ? Find({payment.childTran, creditKind}) : nullptr)
                credit->isDiscountCredit = true;
        }
    }
}

// Puts the type before the number, so that faults about the same document begin alike in all
// checks.
QString NameOf(const TranKey& document) {
    return QString("%1 %2").arg(document.type).arg(document.no);
}

}  // namespace testing_support
