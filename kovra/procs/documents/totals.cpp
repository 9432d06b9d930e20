/*
 * Turns prices and quantities into line amounts, and stored lines into the totals of their
 * document. CalcLineAmounts values one line; AddUp sums the stored amounts with the header's
 * charges, and the three sub-total functions choose which charges those are. TotalDocument stores
 * the result, so changed line amounts must be stored before it runs. IncludeGST decides whether
 * the prices with or without tax lead, and lines and totals must follow the same answer.
 */
#include "kovra/procs/documents/totals.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/documents/document_kinds.h"
#include "kovra/procs/item_tax.h"
#include "kovra/procs/settings.h"
#include "kovra/procs/tax.h"
#include "kovra/schema/document_tables.h"
#include "kovra/schema/settings_tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

struct LineSums {
    long double net = 0;
    long double tax = 0;
    long double gross = 0;  // before line discounts
};

// Takes the stored line amounts as they are; only the gross is worked out again, from price and
// quantity.
LineSums SumLines(Company& company, const TranKey& document, bool includeGst) {
    const auto& amount = includeGst ? TranDetail.LinePriceInc : TranDetail.LinePrice;
    const auto& price = includeGst ? TranDetail.PriceInc : TranDetail.Price;
    LineSums sums;
    for (const Records& line : company.Range(TranDetail, document)) {
        sums.net += line.Get(amount);
        sums.tax += line.Get(TranDetail.LineTax);
        sums.gross += static_cast<long double>(line.Get(price)) * line.Get(TranDetail.DefQty);
    }
    return sums;
}

// What a header adds to its lines (negative: takes off), and the setting that holds the tax rate of it.
struct Charge {
    double amount;
    const TableColumn<double>& rate;
};

// Charges carry their own tax. Without tax in the prices, lines of 100 with tax of 10, a delivery
// of 20 and a discount of 5, both at 10 per cent, give a tax of 10 + 2 - 0.5 = 11.50 and a total
// of 126.50.
DocumentTotals AddUp(Company& company, const Dataset& header, std::initializer_list<Charge> charges) {
    const bool includeGst = IncludeGST(company);
    const LineSums lines = SumLines(company, TranKeyOf(header), includeGst);

    long double charged = 0;
    long double tax = lines.tax;
    for (const Charge& charge : charges) {
        const long double rate = company.Setting(charge.rate);
        charged += charge.amount;
        tax += includeGst ? TaxWithin(charge.amount, rate) : TaxOn(charge.amount, rate);
    }

    DocumentTotals totals;
    totals.subTotal = Round2(lines.net);
    totals.taxTotal = header.Get(Tran.TaxExempt) ? 0 : Round2(tax);
    // A gross of 200 and a net of 180 give 10 per cent. A gross of 0 is caught first, since it
    // cannot be divided by.
    totals.lineDiscount = lines.gross == 0 ? 0 : fltRound((1 - lines.net / lines.gross) * 100, 6);
    // Amounts entered with tax already contain it, so adding the tax total there would count it
    // twice.
    totals.tranTotal = RoundMoney(company, Round2(totals.subTotal + charged + (includeGst ? 0 : totals.taxTotal)));
    return totals;
}

// Whether the row stores exactly this amount, to the bit: writing it would leave the row as it is.
bool Holds(const Records& row, const TableColumn<double>& column, double amount) {
    return !row.IsNull(column) && std::bit_cast<std::uint64_t>(row.Get(column)) == std::bit_cast<std::uint64_t>(amount);
}

// Both values of a line are rounded before they are subtracted, so the savings are made up of
// whole cents. Unit prices are compared, so a line's own discount does not count.
Savings SavingsOn(Company& company, const TranKey& document, const Column<double>& quantity) {
    Savings saved;
    for (const Records& line : company.Range(TranDetail, document)) {
        const long double qty = line.Get(quantity);
        saved.ex += Round2(line.Get(TranDetail.RetailPriceEx) * qty) - Round2(line.Get(TranDetail.Price) * qty);
        saved.inc += Round2(line.Get(TranDetail.RetailPriceInc) * qty) - Round2(line.Get(TranDetail.PriceInc) * qty);
    }
    return {Round2(saved.ex), Round2(saved.inc)};
}

}  // namespace

// There are twenty steps of five cents in 1.00: 10.02 becomes 10.00 and 10.03 becomes 10.05.
double RoundMoney(Company& company, double amount) {
    const double cents = Round2(amount);
    return company.Setting(System.cbRoundMoney) ? Round2(std::round(cents * 20) / 20) : cents;
}

// The gross is rounded before the discount, and the net before the tax. Without tax in the prices,
// 3 at 9.99 make 29.97, less 10 per cent 26.97; tax at 10 per cent is 2.70, and the line comes to
// 29.67.
LineAmounts CalcLineAmounts(const LineTerms& terms, bool includeGst) {
    const long double gross =
        Round2(static_cast<long double>(includeGst ? terms.priceInc : terms.price) * terms.defQty);
    const double net = Round2(gross - gross * terms.discount / 100);
    if (includeGst) {
        const double tax = TaxWithin(net, terms.taxRate);
        return {Round2(net - tax), tax, net};
    }
    const double tax = Round2(TaxOn(net, terms.taxRate));
    return {net, tax, Round2(net + tax)};
}

// The quantity is the caller's, so a line can be valued for another quantity than the one it
// holds.
Changes LineAmountsFor(Company& company, const Dataset& line, double defQty, bool taxExempt) {
    const LineTerms terms{.price = line.Get(TranDetail.Price),
                          .priceInc = line.Get(TranDetail.PriceInc),
                          .defQty = defQty,
                          .discount = line.Get(TranDetail.Discount),
                          .taxRate = taxExempt ? 0 : ItemTax(company, line.Get(TranDetail.StockId))};
    const LineAmounts amounts = CalcLineAmounts(terms, IncludeGST(company));
    return {{TranDetail.LinePrice, amounts.linePrice},
            {TranDetail.LineTax, amounts.lineTax},
            {TranDetail.LinePriceInc, amounts.linePriceInc}};
}

DocumentTotals TranSubTotal(Company& company, const Dataset& header) {
    return AddUp(
        company, header,
        {{header.Get(Tran.DeliveryCharge), System.GSTDelivery}, {-header.Get(Tran.Discount), System.GSTDiscount}});
}

// The adjustments go on after the rounding to money, so they count to the cent even where totals
// go to five cents. GstAdj enters both the tax and the total, on a tax-exempt order too.
DocumentTotals PurchaseSubTotal(Company& company, const Dataset& header) {
    DocumentTotals totals = AddUp(company, header, {{-header.Get(Tran.Discount), System.GSTDiscount}});
    totals.taxTotal = Round2(totals.taxTotal + header.Get(Tran.GstAdj));
    totals.tranTotal = Round2(totals.tranTotal + header.Get(Tran.TotalAdj) + header.Get(Tran.GstAdj));
    return totals;
}

// A credit keeps its handling charge in the DeliveryCharge column.
DocumentTotals CreditSubTotal(Company& company, const Dataset& header) {
    return AddUp(company, header, {{-header.Get(Tran.DeliveryCharge), System.GSTHandling}});
}

// The result is not rounded: 15 per cent of 33.33 gives 4.9995.
double HandlingCharge(double fee, double subTotal) {
    return fee / 100 * subTotal;
}

double HandlingFee(double charge, double subTotal) {
    return subTotal == 0 ? 0 : Round2(charge / subTotal * 100);
}

DocumentTotals TotalsOf(Company& company, const Dataset& header) {
    switch (ChargesOf(header.Get(Tran.TranType))) {
        case Charges::Discount: return PurchaseSubTotal(company, header);
        case Charges::Handling: return CreditSubTotal(company, header);
        default: return TranSubTotal(company, header);
    }
}

void TotalDocument(Company& company, const TranKey& document) {
    Transaction transaction(company);
    if (Records header = company.Find(Tran, document))
        TotalDocument(company, header);
    transaction.Commit();
}

// The document counts as paid only where the total and the settled amount agree to the cent, so a
// total of 0 with nothing settled is paid.
void TotalDocument(Company& company, Records& header) {
    const TranKey document = TranKeyOf(header);
    // The sub total comes from the lines alone, so the old charge does not disturb it. The new
    // charge must be in the header before TotalsOf takes it off.
    if (ChargesOf(document.type) == Charges::Handling) {
        const double subTotal = CreditSubTotal(company, header).subTotal;
        header.Update({{Tran.DeliveryCharge, HandlingCharge(header.Get(Tran.HandFee), subTotal)}});
    }
    const DocumentTotals totals = TotalsOf(company, header);
    // A header that holds its totals already, as a new one without lines or charges does, is not written again.
    Changes changed;
    const auto write = [&](const TableColumn<double>& column, double total) {
        if (!Holds(header, column, total))
            changed.emplace_back(column, total);
    };
    write(Tran.TaxTotal, totals.taxTotal);
    write(Tran.TranTotal, totals.tranTotal);
    write(Tran.LineDiscount, totals.lineDiscount);
    // Whether it is paid follows from the new total, so it goes into the same write. The stored mark is read afresh,
    // since an allocation may have changed it since the caller read the header.
    if (const bool paid = Round2(totals.tranTotal - SettledAmount(company, document)) == 0;
        paid != company.Lookup(Tran.FullyPaid, document))
        changed.emplace_back(Tran.FullyPaid, paid);
    if (!changed.empty())
        header.Update(changed);
}

Savings TotalEOSavings(Company& company, const TranKey& document) {
    return SavingsOn(company, document, TranDetail.DefQty);
}

Savings TotalEOSavings_OnSupplied(Company& company, const TranKey& document) {
    return SavingsOn(company, document, TranDetail.DefQtySupp);
}

}  // namespace kovra
