/*
 * Posts the two sides of a purchase: goods into stock, and costs with the supplier's account.
 * Tran.AllocNo is the state shared between calls: 0 while neither side is posted, otherwise the
 * side that is. FinalisePurchaseOrder posts one side or both, ReceiveGoods takes in a delivery
 * that may be short, and FinaliseCOG costs the lines of a container. All of them gather goods as
 * Bought entries for the cost functions, which must be told whether the stock already includes
 * them.
 */
#include "kovra/posting/finalising/finalise_purchases.h"

#include <map>
#include <vector>

#include "kovra/posting/accounts/account_updates.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/posting/documents/document_updates.h"
#include "kovra/posting/posting_time.h"
#include "kovra/posting/stock/stock_updates.h"
#include "kovra/procs/documents/totals.h"
#include "kovra/procs/stock/containers.h"
#include "kovra/procs/stock/costs.h"
#include "kovra/procs/stock/units.h"
#include "kovra/schema/container_tables.h"
#include "kovra/schema/document_tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

constexpr char kReceivals[] = "Receivals";
const DocumentNames kPurchaseOrder{"purchase order", "purchase order"};

// One entry per line, so an item bought on several lines occurs several times.
struct Bought {
    int stockId;
    double cost;
    double qty;
    bool received;  // it counts in the item's stock already
};

// Received lines of 10 and 5 of one item start it at 15, so the calls are given 15 and then 5. If
// neither is in stock yet, they are given 0 and then -10, as the first 10 are by then costed but
// not in stock. The sums must be complete before the first call, hence two loops.
void AverageCosts(Company& company, const std::vector<Bought>& goods) {
    // By item: what is in stock but not yet in its cost, less what is in its cost but not yet in stock.
    std::map<int, double> uncosted;
    for (const Bought& bought : goods)
        uncosted[bought.stockId] += bought.received ? bought.qty : 0;
    for (const Bought& bought : goods) {
        AveragePrice(company, bought.stockId, bought.cost, bought.qty, uncosted[bought.stockId]);
        uncosted[bought.stockId] -= bought.qty;
    }
}

void UpdateCosts(Company& company, const std::vector<Bought>& goods) {
    // "A" averages and "L" passes each entry on in line order. Any other setting leaves the items'
    // costs alone here.
    const QString method = company.Setting(System.CostPriceUpdate);
    if (method == "A") {
        AverageCosts(company, goods);
    } else if (method == "L") {
        for (const Bought& bought : goods)
            LastInPrice(company, bought.stockId, bought.cost);
    }
}

void RecordCosts(Company& company, const Records& line) {
    const ShadeKey shade = ShadeKeyOf(line);
    const int currencyId = line.Get(TranDetail.OverseasCurrencyId);
    const double overseasCost = line.Get(TranDetail.OverseasCostPrice);
    UpdateCostHistory(company, shade, currencyId, overseasCost, line.Get(TranDetail.CostPrice));
    // The cost history is written either way, but the item's overseas cost only when the line has
    // both a currency and a cost in it.
    if (currencyId != 0 && overseasCost != 0)
        UpdateStockOverseasCosts(company, shade.stockId, currencyId, overseasCost);
}

// Takes the whole order off order, and brings DefQtySupp of each line in.
void ReceiveStock(Company& company, const Records& header, int branchId) {
    const TranKey order = TranKeyOf(header);
    // Before any shade is made: nothing was ever on order for a new one.
    for (const Records& line : company.Range(TranDetail, order))
        BookLine(company, line, -line.Get(TranDetail.DefQty));

    Time time = Now().TimePart();
    for (const Records& line : company.Range(TranDetail, order)) {
        const ShadeKey shade = ShadeKeyOf(line);
        const double qty = line.Get(TranDetail.DefQtySupp);
        // Text lines and lines of which nothing came get no shade and no ledger row.
        if (shade.stockId == kTextItem || qty == 0)
            continue;
        // The shade has to exist before a quantity can be added to it, so this comes ahead of both
        // updates.
        CheckShadeExists(company, shade, PackingOfLine(line, header.Get(Tran.ContainerNo)));
        UpdateShadeQty(company, shade, {.inStock = qty}, line.Get(TranDetail.WHLocationId), qty);
        UpdateStockLedger(company, shade, {kReceivals, QString("PO # %1").arg(order.no), qty, branchId, time});
        // Moves on after each ledger row, so that the rows of one posting do not all carry the
        // same time.
        time = NextPostingTime(time);
    }
}

void ReceiveAllStock(Company& company, const Records& header) {
    // Must come first: it marks the lines as supplied in full, and ReceiveStock brings in the
    // DefQtySupp that this sets.
    UpdateQtySupp(company, TranKeyOf(header));
    ReceiveStock(company, header, header.Get(Tran.BranchId));
    for (const Records& line : company.Range(TranDetail, TranKeyOf(header))) {
        if (line.Get(TranDetail.StockId) != kTextItem)
            RecordCosts(company, line);
    }
}

std::vector<Bought> GoodsOf(Company& company, const TranKey& order, bool received) {
    std::vector<Bought> goods;
    for (const Records& line : company.Range(TranDetail, order)) {
        // Goods that are in stock count at what came, others at what was ordered. The flag goes
        // into each entry, where AverageCosts needs it.
        if (const double qty = line.Get(received ? TranDetail.DefQtySupp : TranDetail.DefQty); qty != 0)
            goods.push_back({line.Get(TranDetail.StockId), line.Get(TranDetail.Price), qty, received});
    }
    return goods;
}

// Only a short receipt leaves an order with a back order, and it averages the costs itself where the company wants so.
void CostGoods(Company& company, const Records& header, bool received) {
    // All three conditions must hold to skip the update, because ReceiveGoods does only the
    // averaging. With "L", the costs of a short receipt are still updated here.
    const bool averaged = header.Get(Tran.ChildTran) != 0 && company.Setting(System.cbUseAvePricing);
    if (!averaged || company.Setting(System.CostPriceUpdate) != "A")
        UpdateCosts(company, GoodsOf(company, TranKeyOf(header), received));
}

// Posts the stored TranTotal, so a short order must have been valued first. One entry feeds both
// the balances and the ledger, which keeps their amount and date alike.
void PostSupplierInvoice(Company& company, const Records& header) {
    const int number = header.Get(Tran.TranNo);
    const LedgerEntry entry{.transNo = number,
                            .accountId = header.Get(Tran.DebCredId),
                            .type = kReceivals,
                            .comments = QString("PO # %1, Inv # ").arg(number) + header.Get(Tran.JobNo),
                            .amount = header.Get(Tran.TranTotal),
                            .date = header.Get(Tran.FinalisedDate)};
    UpdateCreditorFin(company, entry.accountId, entry.amount, entry.date);
    UpdateCreditorLedger(company, entry);
}

bool RefusePosted(Company& company, int posted) {
    company.Information(posted == kStockPosted
                            ? "The stock for this purchase order has already been finalised."
                            : "The creditor financials for this purchase order have already been finalised.");
    // False in every case, so that a posting can return this call directly as its refusal.
    return false;
}

// In the line's unit.
double StillToCome(const Dataset& line) {
    // 10 ordered and 7.5 supplied gives 2.5; -4 ordered and -1 supplied gives -3. Anything but 0
    // means the line is short.
    return Round2(Round2(line.Get(TranDetail.Qty)) - Round2(line.Get(TranDetail.QtySupp)));
}

// Values the order at what has come, and gives whether that is all of it.
bool ValueAsSupplied(Company& company, Records& header) {
    bool complete = true;
    for (Records& line : company.Range(TranDetail, TranKeyOf(header))) {
        const double supplied = SuppliedDefQty(company, line);
        line.Update({{TranDetail.DefQtySupp, supplied}});
        if (StillToCome(line) != 0) {
            complete = false;
            // Only short lines are revalued; a line that came in full keeps its stored amounts.
            line.Update(LineAmountsFor(company, line, supplied, header.Get(Tran.TaxExempt)));
        }
    }
    TotalDocument(company, header);
    // The caller's own record is replaced, so PostSupplierInvoice later sees the new total through
    // it.
    header = company.Find(Tran, TranKeyOf(header));  // FullyPaid may have been rewritten
    return complete;
}

TranKey CreateBackOrder(Company& company, const Records& header) {
    const Changes copied = CopyOf(
        header, {Tran.DebCredId, Tran.TranDate, Tran.RequiredDate, Tran.StaffId, Tran.DeliveryCharge, Tran.BranchId,
                 Tran.Reference, Tran.TaxExempt, Tran.ExtraInfo, Tran.InstallationMemo, Tran.Sample});
    const TranKey backOrder = NewDocument(company, TranKind::PurchaseOrder, SysNexts.NextPurchaseNo,
                                          copied + Changes{{Tran.ParentTran, header.Get(Tran.TranNo)}});
    for (const Records& line : company.Range(TranDetail, TranKeyOf(header))) {
        if (StillToCome(line) == 0)
            continue;
        const Changes item = CopyOf(line, {TranDetail.StockId, TranDetail.ManCodeId, TranDetail.Shade,
                                           TranDetail.WHLocationId, TranDetail.Description, TranDetail.LocCodeId,
                                           TranDetail.Unit, TranDetail.Price, TranDetail.PriceInc});
        // The booking that AddLine makes is left standing, unlike on a customer's back order,
        // because ReceiveStock has taken the whole old order off order. With 10 ordered and 6
        // received, 10 come off and 4 go back on.
        AddLine(company, backOrder, item + Changes{{TranDetail.Qty, StillToCome(line)}});
    }
    return backOrder;
}

// Of the purchase line that a row of CogDetail stands for.
bool IsReceived(Company& company, int cogNo, int cogLink) {
    const Records line = company.Find(TranDetail.iCogNoLink, {cogNo, cogLink});
    // The kind is tested as well as AllocNo, because finalising sets AllocNo back to 0. A row
    // without a purchase line counts as not received.
    return line && (line.Get(TranDetail.TranType) == TranKind::FinalPurchaseOrder ||
                    company.Lookup(Tran.AllocNo, TranKeyOf(line)) == kStockPosted);
}

}  // namespace

bool FinalisePurchaseOrder(Company& company, int tranNo, PurchaseLevel level) {
    const TranKey order{tranNo, TranKind::PurchaseOrder};
    const bool stock = level != PurchaseLevel::Creditor;
    const bool supplier = level != PurchaseLevel::Stock;
    if (!StockFitToFinalise(company, order))
        return false;

    return PostDocument(company, order, kPurchaseOrder, [&](Records& header) {
        const int posted = header.Get(Tran.AllocNo);
        // Full is refused when either side is posted. After Stock, only Creditor passes, and the
        // reverse.
        if ((stock && posted == kStockPosted) || (supplier && posted == kSupplierPosted))
            return RefusePosted(company, posted);

        if (stock)
            ReceiveAllStock(company, header);
        if (supplier) {
            // True under Full because the goods came in just above. When the supplier's side is
            // posted first it is false, and the costs are worked out on the ordered quantities.
            CostGoods(company, header, stock || posted == kStockPosted);
            PostSupplierInvoice(company, header);
        }

        // A nonzero AllocNo that got past the check means the other side was posted earlier, so
        // this call completes the order. Otherwise the side just posted is noted for the next
        // call.
        if (level == PurchaseLevel::Full || posted != 0)
            ChangeKind(company, header, TranKind::FinalPurchaseOrder, {{Tran.AllocNo, 0}});
        else
            header.Update({{Tran.AllocNo, stock ? kStockPosted : kSupplierPosted}});
        VerifyStockAfter(company, TranKeyOf(header));
        return true;
    });
}

double SuppliedDefQty(Company& company, const Dataset& line) {
    const double ordered = Round2(line.Get(TranDetail.Qty));
    const double supplied = Round2(line.Get(TranDetail.QtySupp));
    // The limits follow the sign of the order: 10 ordered accepts 0 to 10, and -4 ordered accepts
    // -4 to 0.
    if (supplied > std::max(ordered, 0.0))
        throw VQ_Error("The quantity entered must be less than that ordered.");
    if (supplied < std::min(ordered, 0.0))
        throw VQ_Error("The quantity entered must not be negative.");
    // A line supplied in full takes its stored DefQty, so no conversion can make the two differ by
    // a rounding.
    return supplied == ordered ? line.Get(TranDetail.DefQty)
                               : DefaultQty(company, ShadeKeyOf(line), line.Get(TranDetail.Unit), supplied);
}

std::optional<Finalised> ReceiveGoods(Company& company, int tranNo, ShortReceipt ifShort) {
    const TranKey order{tranNo, TranKind::PurchaseOrder};
    // Stays the live order's key unless the order is finalised below.
    Finalised receipt{order, {}};
    const bool posted = PostDocument(company, order, kPurchaseOrder, [&](Records& header) {
        if (header.Get(Tran.AllocNo) != 0)
            return RefusePosted(company, header.Get(Tran.AllocNo));

        const bool complete = ValueAsSupplied(company, header);
        ReceiveStock(company, header, 0);
        // Follows ReceiveStock, as the goods are passed on as already in stock.
        if (company.Setting(System.cbUseAvePricing))
            AverageCosts(company, GoodsOf(company, order, true));
        if (!complete) {
            receipt.next = CreateBackOrder(company, header);
            // Besides linking the two, this is what tells CostGoods later that the costs may have
            // been averaged already.
            header.Update({{Tran.ChildTran, receipt.next->no}});
        }

        if (complete || ifShort == ShortReceipt::IsFinalised) {
            PostSupplierInvoice(company, header);
            receipt.made = ChangeKind(company, header, TranKind::FinalPurchaseOrder);
        } else {
            // The supplier's side can then be posted by FinalisePurchaseOrder at the Creditor
            // level, which finalises the order.
            header.Update({{Tran.AllocNo, kStockPosted}});
        }
        return true;
    });
    return posted ? std::optional(receipt) : std::nullopt;
}

bool FinaliseCOG(Company& company, int cogNo) {
    constexpr char kReversed[] =
        "An error occured during the conversion. The cost of goods transaction has been reversed, so you can try "
        "again.";
    return RunPosting(company, kReversed, [&] {
        Records container = company.Find(Cog, {cogNo});
        if (!container)
            return false;
        if (container.Get(Cog.Status) == kContainerCompleted) {
            company.Information("This container has already been finalised.");
            return false;
        }

        std::vector<Bought> goods;
        for (const Records& line : company.Range(CogDetail, {cogNo})) {
            const int cogLink = line.Get(CogDetail.CogLink);
            const double cost = line.Get(CogDetail.AUUnitPrice);
            // Quantity and cost come from the container's row, not from the purchase line.
            goods.push_back({GetProductFromCog(company, cogNo, cogLink), cost, line.Get(CogDetail.QtySupp),
                             IsReceived(company, cogNo, cogLink)});
            UpdatePoWithCog(company, cogNo, cogLink, cost);
        }
        // Called once for the whole container, since AverageCosts needs every entry of an item
        // before it starts.
        UpdateCosts(company, goods);
        container.Update({{Cog.Status, kContainerCompleted}, {Cog.FinalisedDate, Today()}});
        return true;
    });
}

}  // namespace kovra
