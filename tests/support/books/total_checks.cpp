/*
 * Recomputes document amounts and monthly sales from the stored lines and compares them with the
 * stored figures. CheckDocumentTotals reads the tax rates once, then takes each document of the
 * kinds it covers through its lines and on to its tax and total. CheckMonthlyTotals adds up
 * invoices less credits by item and by customer, and CompareMonths sets those sums against the
 * sales tables.
 */
#include <algorithm>
#include <tuple>

#include "tests/support/books/audit.h"

namespace testing_support {
namespace {

using namespace kovra;
using namespace TranKind;

// Amounts that the rules round in several steps are worked out here in one.
constexpr Hundredths kRoundingSlack = 1;

bool IsPurchase(const StoredDocument& document) {
    return document.Is({PurchaseOrder, FinalPurchaseOrder});
}

bool IsReturn(const StoredDocument& document) {
    return document.Is({CustomerCredit, FinalCustomerCredit, SupplierCredit, FinalSupplierCredit});
}

// Decides which quantity a line is priced on: the supplied one when this is true, otherwise the
// ordered one. Returns are not among these kinds, so their lines go by the ordered quantity.
bool GoodsHaveMoved(const StoredDocument& document) {
    return document.Is({Invoice, FinalPurchaseOrder}) || (IsPurchase(document) && document.allocNo == kStockPosted);
}

void CheckLine(Audit& audit, const StoredDocument& document, const StoredLine& line) {
    const QString name = NameOf(document.key) + QString(" line %1").arg(line.lineNo);
    audit.Expect(name, "LinePriceInc", line.gross, "price and tax make", line.net + line.tax);
    if (line.inContainer)  // its price is the landed cost, not what the supplier is owed
        return;
    const auto qty = static_cast<double>(GoodsHaveMoved(document) ? line.supplied : line.ordered);
    // The quantity is already in hundredths, so the product is too: 2.50 at 4.00 less 10% is 250 *
    // 4 * 0.9 = 900, or 9.00.
    audit.Expect(name, "the amount", audit.pricesIncludeTax ? line.gross : line.net, "quantity and price make",
                 std::llround(qty * line.price * (1 - line.discount / 100)), kRoundingSlack);
}

struct Terms {
    double deliveryRate;
    double discountRate;
    double handlingRate;
    bool roundsToFiveCents;
};

void CheckTotals(Audit& audit, const StoredDocument& document, const Terms& terms) {
    Hundredths goods = 0;
    Hundredths goodsTax = 0;
    for (const StoredLine& line : document.lines) {
        CheckLine(audit, document, line);
        goods += audit.pricesIncludeTax ? line.gross : line.net;
        goodsTax += line.tax;
    }

    // On a return the charge is held back from the credit: goods of 100.00 with a charge of 15.00
    // come to 85.00 before tax.
    const double charge = IsPurchase(document) ? 0 : IsReturn(document) ? -document.charge : document.charge;
    const double discount = IsReturn(document) ? 0 : document.discount;
    // Where prices include tax it is taken out of the amount, otherwise it is reckoned on top:
    // 110.00 at 10% contains 110 * 10 / 110 = 10.00, but bears 11.00.
    const auto taxOf = [&](double amount, double rate) {
        return ToHundredths(amount * rate / (audit.pricesIncludeTax ? 100 + rate : 100));
    };
    const Hundredths tax = goodsTax + taxOf(charge, IsReturn(document) ? terms.handlingRate : terms.deliveryRate) -
                           taxOf(discount, terms.discountRate);
    const QString name = NameOf(document.key);
    const Hundredths storedTax = document.tax - document.gstAdj;
    audit.Expect(name, "TaxTotal", storedTax, "lines and charges make", document.taxExempt ? 0 : tax, kRoundingSlack);

    // The stored tax goes in here, not the computed one, so that a wrong tax is not reported again
    // as a wrong total.
    const Hundredths total = goods + ToHundredths(charge - discount) + (audit.pricesIncludeTax ? 0 : storedTax) +
                             document.totalAdj + document.gstAdj;
    // Rounding to five cents moves a total by two cents at most: 10.02 goes to 10.00 and 10.03 to
    // 10.05.
    const Hundredths slack = (terms.roundsToFiveCents ? 2 : 0) + (IsReturn(document) ? kRoundingSlack : 0);
    audit.Expect(name, "TranTotal", document.total, "lines and charges make", total, slack);
}

struct Sold {
    Hundredths value = 0;
    Hundredths qty = 0;
};
using Monthly = std::map<std::tuple<int, int, int>, Sold>;  // by item or customer, year and month

void CompareMonths(Audit& audit, const TableColumn<int>& owner, const char* noun, Monthly expected) {
    const bool hasQty = &owner.Table() == &StockSales;
    Monthly stored;
    for (const Records& row : audit.database.All(owner.Table())) {
        const std::tuple key(row.Get(owner), row.Get(StockSales.Year), row.Get(StockSales.Month));
        stored[key] = {ToHundredths(row.Get(StockSales.Sales)),
                       hasQty ? ToHundredths(row.Get(StockSales.SalesUnit)) : 0};
        // A stored month that no document accounts for is expected to be zero; a sum already there
        // is left as it is.
        expected.try_emplace(key);
    }
    for (const auto& [key, sold] : expected) {
        const auto [id, year, month] = key;
        const QString name = QString("%1 %2 in %3/%4").arg(noun).arg(id).arg(month).arg(year);
        // A month without a stored row reads as zero through operator[], so sales missing from the
        // table are a fault too.
        audit.Expect(name, "Sales", stored[key].value, "invoices less credits make", sold.value);
        if (hasQty)
            audit.Expect(name, "SalesUnit", stored[key].qty, "invoices less credits make", sold.qty);
    }
}

}  // namespace

void CheckDocumentTotals(Audit& audit) {
    const Records settings = audit.database.All(System);
    const Terms terms{settings.Get(System.GSTDelivery), settings.Get(System.GSTDiscount),
                      settings.Get(System.GSTHandling), settings.Get(System.cbRoundMoney)};
    for (const auto& [key, document] : audit.documents) {
        if (document.Is({Estimate, PortalOrder, Order, Invoice}) || IsPurchase(document) || IsReturn(document))
            CheckTotals(audit, document, terms);
    }
}

void CheckMonthlyTotals(Audit& audit) {
    const Records settings = audit.database.All(System);
    // With the ledger in March 2024 the latest date used is 1 April, so an invoice finalised on 20
    // June counts in April. Settings that make no valid date leave each document its own.
    const auto ledgerMonth = Date::TryEncode(settings.Get(System.CurrYear), settings.Get(System.CurrMonth), 1);
    Monthly items;
    Monthly customers;
    for (const auto& [key, document] : audit.documents) {
        if (!document.Is({Invoice, FinalCustomerCredit}) || document.isDiscountCredit)
            continue;
        // Whatever is posted forward counts in the month after the ledger's.
        const Date date = ledgerMonth ? std::min(document.finalised, ledgerMonth->AddMonths(1)) : document.finalised;
        const int sign = document.Is({Invoice}) ? 1 : -1;
        for (const StoredLine& line : document.lines) {
            Sold& item = items[{line.shade.stockId, date.Year(), date.Month()}];
            item.value += sign * line.net;
            item.qty += sign * line.supplied;
            customers[{document.accountId, date.Year(), date.Month()}].value += sign * line.net;
        }
    }
    CompareMonths(audit, StockSales.StockId, "Item", std::move(items));
    CompareMonths(audit, DebtorSales.DebtorId, "Customer", std::move(customers));
}

}  // namespace testing_support
