/*
 * Writes a portal order straight into the tables. Each line is priced from its stock item and
 * inserted while the totals add up, and the header follows with those totals. Lines and header
 * share one transaction, committed after the header, and the key of the order is returned.
 */
#include "tests/support/office/portal_orders.h"

#include "devtools/sample/masters.h"
#include "kovra/procs/item_tax.h"
#include "kovra/schema/tables.h"
#include "platform/core/clock.h"
#include "platform/core/xprocs.h"

namespace testing_support {

using namespace kovra;

TranKey WritePortalOrder(Company& company, int number, int debtorId, const std::vector<PortalLine>& lines,
                         const Changes& more) {
    const TranKey order{number, TranKind::PortalOrder};
    Transaction transaction(company);
    double total = 0;
    double tax = 0;
    int lineNo = 0;
    for (const PortalLine& line : lines) {
        const Records item = company.Find(Stock, {line.stockId});
        const QString shade =
            line.shade.isEmpty() ? company.Find(Shades, {line.stockId}).Get(Shades.Shade) : line.shade;
        const double price = item.Get(Stock.RetailPrice);
        // The line is rounded before tax is added, so the totals are sums of rounded lines: 1.25
        // at 3.33 is 4.1625, which counts as 4.16.
        const double nett = Round2(price * line.qty);
        const double nettInc = AddTax(company, line.stockId, nett);
        total += nettInc;
        // The tax is the difference between the two line amounts: where AddTax turns 100 into 110,
        // the total gains 110 and the tax 10.
        tax += nettInc - nett;
        // Line numbers count from 1. PriceInc is worked out from the unit price and not from the
        // line, so PriceInc times the quantity can differ a little from LinePriceInc.
        company.Insert(TranDetail, {{TranDetail.TranNo, number},
                                    {TranDetail.TranType, order.type},
                                    {TranDetail.LineNo, ++lineNo},
                                    {TranDetail.StockId, line.stockId},
                                    {TranDetail.ManCodeId, item.Get(Stock.ManCodeId)},
                                    {TranDetail.Shade, shade},
                                    {TranDetail.Description, item.Get(Stock.Description)},
                                    {TranDetail.Unit, item.Get(Stock.Unit)},
                                    {TranDetail.Qty, line.qty},
                                    {TranDetail.DefQty, line.qty},
                                    {TranDetail.Price, price},
                                    {TranDetail.PriceInc, AddTax(company, line.stockId, price)},
                                    {TranDetail.LinePrice, nett},
                                    {TranDetail.LineTax, Round2(nettInc - nett)},
                                    {TranDetail.LinePriceInc, nettInc}});
    }
    // Sums of doubles gather tiny errors, so the totals are rounded once more here: 0.1 added
    // three times gives 0.30000000000000004.
    const Changes header{{Tran.TranNo, number},
                         {Tran.TranType, order.type},
                         {Tran.DebCredId, debtorId},
                         {Tran.TranDate, Today()},
                         {Tran.BranchId, company.All(Branch).Get(Branch.BranchId)},
                         {Tran.StaffId, FirstCode(company, CodeKind::Staff)},
                         {Tran.TaxTotal, Round2(tax)},
                         {Tran.TranTotal, Round2(total)}};
    company.Insert(Tran, header + more);
    transaction.Commit();
    return order;
}

}  // namespace testing_support
