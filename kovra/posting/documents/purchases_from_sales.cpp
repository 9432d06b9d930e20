/*
 * Turns chosen items of a sales document into a new purchase order. The header is stored first,
 * because AddLine locks it for each line; then the source lines are gathered per item, and one
 * line is written for each. All of it shares one transaction, so a failure at any item leaves no
 * order behind.
 */
#include "kovra/posting/documents/purchases_from_sales.h"

#include <map>

#include "kovra/posting/documents/document_lines.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/procs/stock/units.h"
#include "kovra/schema/document_tables.h"
#include "platform/core/clock.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// What the purchase order does not take over from the sales document.
Changes OwnHeader(const TranKey& source, int supplierId) {
    // Added to the right of the copied header, so these values replace the copied ones. AllocNo
    // must start at 0, since on a purchase order it tells which half has been posted already. The
    // totals start at 0 and are worked out as AddLine adds the lines.
    return {{Tran.DebCredId, supplierId},
            {Tran.TranDate, Today()},
            {Tran.Reference, QString::number(source.no)},
            {Tran.Discount, 0.0},
            {Tran.JobNo, QString()},
            {Tran.ExtraInfo, QString()},
            {Tran.RequiredDate, Date()},
            {Tran.InstallationMemo, QString()},
            {Tran.ClientNotes, QString()},
            {Tran.DeliveryAddress, QString()},
            {Tran.FinalisedDate, Date()},
            {Tran.FinalisedStaffId, 0},
            {Tran.ParentTran, 0},
            {Tran.ChildTran, 0},
            {Tran.AllocNo, 0},
            {Tran.Payment, 0.0},
            {Tran.FullyPaid, false},
            {Tran.TranTotal, 0.0},
            {Tran.TaxTotal, 0.0}};
}

}  // namespace

TranKey CreatePurchaseFromSale(Company& company, const TranKey& source, int supplierId,
                               const std::vector<int>& stockIds, const std::function<void(int stockId)>& ordered) {
    Transaction transaction(company);
    const Records header = company.Find(Tran, source);
    if (!header)
        throw VQ_Error("This transaction has been finalised or deleted by another user.");
    const TranKey order = NewDocument(company, TranKind::PurchaseOrder, SysNexts.NextPurchaseNo,
                                      CopyOf(header, Tran) + OwnHeader(source, supplierId));

    // Each item once, at its first line, with the quantities of all its lines.
    std::vector<int> items;
    std::map<int, Changes> firstLine;
    std::map<int, long double> quantity;
    for (const Records& line : company.Range(TranDetail, source)) {
        const int stockId = line.Get(TranDetail.StockId);
        // The source lines set the order, not stockIds. An id that is on no line yields nothing,
        // and one that is listed twice still gives a single line.
        if (std::ranges::find(stockIds, stockId) == stockIds.end())
            continue;
        if (!firstLine.contains(stockId)) {
            items.push_back(stockId);
            firstLine[stockId] = CopyOf(line, {TranDetail.StockId, TranDetail.ManCodeId, TranDetail.LocCodeId});
        }
        // DefQty is in the item's default unit, so lines sold in different units can be summed.
        // Lines of 2.5 and 4 become one line of 6.5, rounded once after the sum and not at each
        // step.
        quantity[stockId] += line.Get(TranDetail.DefQty);
    }

    const QString shade = company.Setting(System.DefaultShade);
    for (const int stockId : items) {
        const double qty = Round2(quantity[stockId]);
        // Both quantities are the same because the line is written in the default unit.
        Changes values = firstLine[stockId] + Changes{{TranDetail.Qty, qty}, {TranDetail.DefQty, qty}};
        // A text item has no shade, unit or cost to look up.
        if (stockId != kTextItem) {
            const Records item = company.Find(Stock, {stockId});
            const ShadeKey key{stockId, shade};
            CheckShadeExists(company, key, {});
            values = values + Changes{{TranDetail.Shade, shade},
                                      {TranDetail.Description, item.Get(Stock.Description)},
                                      {TranDetail.Unit, GetDefaultUnit(company, stockId)},
                                      {TranDetail.Price, Round2(item.Get(Stock.CostPrice))},
                                      {TranDetail.PriceInc, Round2(item.Get(Stock.CostPriceInc))}};
        }
        AddLine(company, order, values);
        // This runs before the commit, so what the callback was told holds only once the whole
        // function has returned.
        if (ordered)
            ordered(stockId);
    }
    transaction.Commit();
    return order;
}

}  // namespace kovra
