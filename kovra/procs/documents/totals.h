#pragma once

// Amounts of lines and documents. Where the company enters prices with tax, the amounts with tax lead and the tax is
// taken out of them; otherwise it is added.

#include "kovra/procs/company.h"

namespace kovra {

// To the cent, or to five cents where the company rounds so.
double RoundMoney(Company& company, double amount);

struct LineTerms {
    double price = 0;
    double priceInc = 0;
    double defQty = 0;
    double discount = 0;  // per cent
    double taxRate = 0;   // per cent; 0 on a tax-exempt document
};
struct LineAmounts {
    double linePrice = 0;
    double lineTax = 0;
    double linePriceInc = 0;
};
LineAmounts CalcLineAmounts(const LineTerms& terms, bool includeGst);
// LinePrice, LineTax and LinePriceInc for `defQty` of a line, at its prices and discount.
Changes LineAmountsFor(Company& company, const Dataset& line, double defQty, bool taxExempt);

struct DocumentTotals {
    double subTotal = 0;  // of the lines; with tax where prices are entered with tax
    double taxTotal = 0;
    double lineDiscount = 0;  // per cent, over all lines
    double tranTotal = 0;
};

// Each adds up the stored lines under the charges of `header`, a row of Tran that may still be in edit.
// An estimate, order or invoice: plus delivery, less the discount.
DocumentTotals TranSubTotal(Company& company, const Dataset& header);
// A purchase order: less the discount, plus the two adjustments.
DocumentTotals PurchaseSubTotal(Company& company, const Dataset& header);
// A credit: less the handling charge.
DocumentTotals CreditSubTotal(Company& company, const Dataset& header);
// A credit's handling charge at its fee, in per cent of the sub total. Totalling stores it as it comes, so that the
// charge follows the fee exactly; a fee typed in the editor sets it to the cent.
double HandlingCharge(double fee, double subTotal);
// The fee, to a hundredth of a per cent, that a typed handling charge makes of the sub total; 0 on a sub total of 0.
double HandlingFee(double charge, double subTotal);
// Whichever of the three the charges of the header's kind call for.
DocumentTotals TotalsOf(Company& company, const Dataset& header);

// Stores the document's totals and FullyPaid in its header. A credit's handling charge first follows its fee.
void TotalDocument(Company& company, const TranKey& document);
void TotalDocument(Company& company, Records& header);  // inside the caller's transaction

// What the customer saves against retail prices, on what is ordered and on what is supplied.
struct Savings {
    double ex = 0;
    double inc = 0;
};
Savings TotalEOSavings(Company& company, const TranKey& document);
Savings TotalEOSavings_OnSupplied(Company& company, const TranKey& document);

}  // namespace kovra
