/*
 * Posts purchase orders and cost of goods containers to stock, item costs and the supplier's
 * account. An order has a stock half and a supplier half, which can be posted together or in two
 * calls; Tran.AllocNo remembers which half is done until the second one makes the order final.
 * Item costs change with the supplier half or with a container, and either may come before or
 * after the goods are in stock. Both paths therefore collect Bought rows and hand them to
 * UpdateCosts.
 */
#include "kovra/posting/finalise_purchases.h"

#include <map>
#include <vector>

#include "kovra/posting/account_updates.h"
#include "kovra/posting/document_updates.h"
#include "kovra/posting/posting_time.h"
#include "kovra/posting/stock_updates.h"
#include "kovra/procs/stock/containers.h"
#include "kovra/procs/stock/costs.h"
#include "kovra/schema/container_tables.h"
#include "kovra/schema/document_tables.h"

namespace kovra {
namespace {

constexpr char kReceivals[] = "Receivals";

// One purchased line as the cost update sees it. The quantity is in the default unit where it
// comes from an order.
struct Bought {
    int stockId;
    double cost;
    double qty;
    bool received;  // it counts in the item's stock already
};

void AverageCosts(Company& company, const std::vector<Bought>& goods) {
    // By item: what is in stock but not yet in its cost, less what is in its cost but not yet in stock.
    std::map<int, double> uncosted;
    // This pass has to finish before any averaging, because the first line of an item needs the
    // quantity of all its lines.
    for (const Bought& bought : goods)
        uncosted[bought.stockId] += bought.received ? bought.qty : 0;
    for (const Bought& bought : goods) {
        // For lines of 10 and 5 of one item that are in stock already, the calls get 15 and then
        // 5. If they are not yet received, the calls get 0 and then -10, as the first 10 are in
        // the cost by then but not in stock.
        AveragePrice(company, bought.stockId, bought.cost, bought.qty, uncosted[bought.stockId]);
        uncosted[bought.stockId] -= bought.qty;
    }
}

void UpdateCosts(Company& company, const std::vector<Bought>& goods) {
    // Any setting other than A or L leaves the item costs alone. With L the lines are applied in
    // order, so the last line of an item is the last to set its cost.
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
    // The history above is written in any case, but an overseas cost needs both a currency and an
    // amount.
    if (currencyId != 0 && overseasCost != 0)
        UpdateStockOverseasCosts(company, shade.stockId, currencyId, overseasCost);
}

void ReceiveStock(Company& company, const Records& header) {
    const TranKey order = TranKeyOf(header);
    UpdateQtySupp(company, order);

    std::vector<ShadeKey> newShades;  // nothing was ever on order for these
    Time time = Now().TimePart();
    for (const Records& line : company.Range(TranDetail, order)) {
        const ShadeKey shade = ShadeKeyOf(line);
        if (shade.stockId == kTextItem)
            continue;
        // This must be asked before CheckShadeExists. The list outlives the line because a second
        // line of the same new shade finds it present, yet nothing of that was on order either.
        if (!VerifyShade(company, shade))
            newShades.push_back(shade);
        CheckShadeExists(company, shade, PackingOfLine(line, header.Get(Tran.ContainerNo)));

        const double qty = line.Get(TranDetail.DefQty);
        // Receiving 10 on a known shade adds 10 to stock and takes 10 off order. On a new shade it
        // adds 10 and takes off 0, which keeps the quantity on order from going below zero.
        const double ordered = std::ranges::count(newShades, shade) ? 0 : qty;
        UpdateShadeQty(company, shade, {.inStock = qty, .onOrder = -ordered}, line.Get(TranDetail.WHLocationId), qty);
        UpdateStockLedger(company, shade,
                          {kReceivals, QString("PO # %1").arg(order.no), qty, header.Get(Tran.BranchId), time});
        RecordCosts(company, line);
        // Each ledger entry gets a time derived from the one before it, and text lines use none
        // up.
        time = NextPostingTime(time);
    }
}

// Needs to know whether the goods are in stock already, since averaging weighs them differently.
// One flag serves all lines, because an order's stock is posted as a whole.
void PostSupplierInvoice(Company& company, const Records& header, bool received) {
    std::vector<Bought> goods;
    for (const Records& line : company.Range(TranDetail, TranKeyOf(header)))
        goods.push_back(
            {line.Get(TranDetail.StockId), line.Get(TranDetail.Price), line.Get(TranDetail.DefQty), received});
    UpdateCosts(company, goods);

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

// Of the purchase line that a row of CogDetail stands for.
bool IsReceived(Company& company, int cogNo, int cogLink) {
    const Records line = company.Find(TranDetail.iCogNoLink, {cogNo, cogLink});
    // Both tests are needed: finalising sets AllocNo back to 0, so a final order is known by its
    // kind, and a live one with only its stock posted by AllocNo. A line that cannot be found
    // counts as not received.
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

    return PostDocument(company, order, {"purchase order", "purchase order"}, [&](Records& header) {
        const int posted = header.Get(Tran.AllocNo);
        // Refuses to post a half twice. Full asks for both, so it is refused as soon as either one
        // is posted.
        if ((stock && posted == kStockPosted) || (supplier && posted == kSupplierPosted)) {
            company.Information(posted == kStockPosted
                                    ? "The stock for this purchase order has already been finalised."
                                    : "The creditor financials for this purchase order have already been finalised.");
            return false;
        }

        // Stock goes first, because the supplier half is then told that the goods are in. Both
        // read the lines under the order's present kind, so the kind changes only after them.
        if (stock)
            ReceiveStock(company, header);
        if (supplier)
            PostSupplierInvoice(company, header, stock || posted == kStockPosted);

        // Stock alone on an untouched order only marks AllocNo. A later Creditor call finds it
        // non-zero, so both halves are done and the order becomes final.
        if (level == PurchaseLevel::Full || posted != 0)
            ChangeKind(company, header, TranKind::FinalPurchaseOrder, {{Tran.AllocNo, 0}});
        else
            header.Update({{Tran.AllocNo, stock ? kStockPosted : kSupplierPosted}});
        VerifyStockAfter(company, TranKeyOf(header));
        return true;
    });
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

        // Each line carries its own received flag, because the purchase lines behind a container
        // can belong to orders at different stages. The costs wait until all are collected, as
        // averaging needs the full quantities.
        std::vector<Bought> goods;
        for (const Records& line : company.Range(CogDetail, {cogNo})) {
            const int cogLink = line.Get(CogDetail.CogLink);
            const double cost = line.Get(CogDetail.AUUnitPrice);
            goods.push_back({GetProductFromCog(company, cogNo, cogLink), cost, line.Get(CogDetail.QtySupp),
                             IsReceived(company, cogNo, cogLink)});
            UpdatePoWithCog(company, cogNo, cogLink, cost);
        }
        UpdateCosts(company, goods);
        // The status is set in the same posting as the costs, so a second run stops at the check
        // above and does not average the goods in again.
        container.Update({{Cog.Status, kContainerCompleted}, {Cog.FinalisedDate, Today()}});
        return true;
    });
}

}  // namespace kovra
