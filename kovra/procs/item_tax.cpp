/*
 * Turns a stock item or a tax code into a rate and puts that tax on an amount or takes it off. The
 * item functions go through ItemTax and work with 0 when no rate is found, while the two functions
 * by tax code ask RateOfCode directly and leave the amount alone.
 */
#include "kovra/procs/item_tax.h"

#include <optional>

#include "kovra/schema/list_tables.h"
#include "kovra/schema/settings_tables.h"
#include "kovra/schema/stock_tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

std::optional<double> RateOfCode(Company& company, int taxId) {
    const Records code = company.Find(Codes.iCodeType, {CodeKind::Tax, taxId});
    return code ? std::optional(code.Get(Codes.Amount)) : std::nullopt;
}

}  // namespace

double ItemTax(Company& company, int stockId) {
    if (stockId == kTextItem)
        return Round2(company.Setting(System.GSTText));
    return Round2(RateOfCode(company, company.Lookup(Stock.TaxId, {stockId})).value_or(0));
}

double AddTax(Company& company, int stockId, double amount) {
    return WithTax(amount, ItemTax(company, stockId));
}

double RemoveTax(Company& company, int stockId, double amount) {
    return WithoutTax(amount, ItemTax(company, stockId));
}

double GetGSTIncPrice(Company& company, int taxId, double amount) {
    const auto rate = RateOfCode(company, taxId);
    // An empty rate differs from a rate of 0 here: without a code no calculation is made.
    return rate ? WithTax(amount, *rate) : amount;
}

double GetGSTExPrice(Company& company, int taxId, double amount) {
    const auto rate = RateOfCode(company, taxId);
    return rate ? WithoutTax(amount, *rate) : amount;
}

}  // namespace kovra
