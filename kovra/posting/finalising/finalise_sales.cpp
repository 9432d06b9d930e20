/*
 * Turns sales documents into their next kind. Orders and customer credits share PostGoods and
 * PostToLedger, with a Trade giving the direction and the stock field; converting an estimate only
 * reserves goods, and a problem costing only changes kind. Supplied quantities must be set before
 * PostGoods reads them, and the kind changes after the lines have been read under the old key. The
 * stock check that follows uses the key that ChangeKind returns.
 */
#include "kovra/posting/finalising/finalise_sales.h"

#include "kovra/posting/accounts/account_updates.h"
#include "kovra/posting/accounts/allocating.h"
#include "kovra/posting/documents/document_updates.h"
#include "kovra/posting/posting_time.h"
#include "kovra/posting/stock/stock_updates.h"
#include "kovra/schema/document_tables.h"

namespace kovra {
namespace {

// How a document's goods move, and what both ledgers call that.
struct Trade {
    QString type;
    QString comment;
    int sold;                 // 1, or -1 when the goods come back
    // A sale takes from onHold, where ReserveLines put the goods when the order was made from an
    // estimate. A credit returns them to inStock.
    double ShadeQty::*stock;  // what they leave, or return to
};

void PostGoods(Company& company, const Records& header, const Trade& trade, const PostingDate& when) {
    // The month comes from the customers' ledger and not from the posting date. A forward posting
    // counts in the month after it.
    const Date month = LedgerMonth(company, kCustomers).AddMonths(when.forward ? 1 : 0);
    Time time = Now().TimePart();
    for (const Records& line : company.Range(TranDetail, TranKeyOf(header))) {
        const ShadeKey shade = ShadeKeyOf(line);
        // Positive for a sale and negative for a credit. A sale of 5 changes stock by -5 and the
        // month's sales by 5; a credit of 5 does the opposite.
        const double qty = trade.sold * line.Get(TranDetail.DefQtySupp);
        ShadeQty change;
        change.*trade.stock = -qty;
        UpdateShadeQty(company, shade, change, line.Get(TranDetail.WHLocationId), -qty);
        UpdateStockLedger(company, shade, {trade.type, trade.comment, -qty, header.Get(Tran.BranchId), time});
        WriteMonthlyStockSell(
            company, {shade.stockId, header.Get(Tran.DebCredId), trade.sold * line.Get(TranDetail.LinePrice), qty},
            month);
        time = NextPostingTime(time);
    }
}

// A credit of 110 is entered as -110. The customer's balances are updated separately by the
// callers.
void PostToLedger(Company& company, const Records& header, const Trade& trade, Date date) {
    UpdateDebtorLedger(company, {header.Get(Tran.TranNo), header.Get(Tran.DebCredId), trade.type, trade.comment,
                                 trade.sold * header.Get(Tran.TranTotal), date});
}

// Stops at the first missing shade. A document without lines passes.
bool AllShadesExist(Company& company, const TranKey& document) {
    for (const Records& line : company.Range(TranDetail, document)) {
        if (!CheckEstimateShadeExists(company, ShadeKeyOf(line)))
            return false;
    }
    return true;
}

void ReserveLines(Company& company, const TranKey& document) {
    for (const Records& line : company.Range(TranDetail, document)) {
        const double qty = line.Get(TranDetail.DefQty);
        // Moves the quantity within the shade, so the two fields together keep their sum.
        UpdateShadeQty(company, ShadeKeyOf(line), {.inStock = -qty, .onHold = qty});
    }
}

}  // namespace

bool ConvertEstimate(Company& company, const TranKey& estimate) {
    const QString name = estimate.type == TranKind::PortalOrder ? "web portal order" : "estimate";
    // Gives the message and the false that ends the posting, so each refusal is a single return.
    const auto refuse = [&](const QString& why) {
        company.Information("The " + name + why);
        return false;
    };
    const QString reversed =
        "An error occured during the conversion. The " + name + " has been reversed, so you can try again.";

    return RunPosting(company, reversed, [&] {
        Records header = company.Find(Tran, estimate);
        if (!header || !IsOneOf(estimate.type, {TranKind::Estimate, TranKind::PortalOrder}))
            return refuse(" could not be found and has not been converted.");
        // Checked for all lines before the first is reserved.
        if (!AllShadesExist(company, estimate))
            return refuse(" could not be converted as there are missing shades in this " + name + ".");

        ReserveLines(company, estimate);
        // A required date that has passed becomes today; a later one is kept.
        ChangeKind(company, header, TranKind::Order,
                   {{Tran.TranDate, Today()}, {Tran.RequiredDate, std::max(header.Get(Tran.RequiredDate), Today())}});
        return true;
    });
}

bool FinaliseOrder(Company& company, int tranNo, const PostingDate& when, Supplied supplied) {
    const TranKey order{tranNo, TranKind::Order};
    const Trade sale{"Sales", QString("Invoice # %1").arg(tranNo), 1, &ShadeQty::onHold};
    if (!StockFitToFinalise(company, order))
        return false;

    return PostDocument(company, order, {"order", "order"}, [&](Records& header) {
        // With AsMarked the caller has already set QtySupp and DefQtySupp, and filling them here
        // would ship the whole order.
        if (supplied == Supplied::Everything)
            UpdateQtySupp(company, order);
        PostGoods(company, header, sale, when);
        // The total is used as stored, so a caller that changes quantities must total the order
        // first, as FinaliseOrderInPart does.
        UpdateDebtorFin(company, header.Get(Tran.DebCredId), {header.Get(Tran.TranTotal)}, when.forward);
        PostToLedger(company, header, sale, when.date);
        VerifyStockAfter(company, ChangeKind(company, header, TranKind::Invoice, {{Tran.FinalisedDate, when.date}}));
        return true;
    });
}

bool FinaliseDebtorCredit(Company& company, int tranNo, const PostingDate& when) {
    const TranKey credit{tranNo, TranKind::CustomerCredit};
    const Trade takeBack{"Credit", QString("Credit # %1").arg(tranNo), -1, &ShadeQty::inStock};
    if (!StockFitToFinalise(company, credit))
        return false;

    return PostDocument(company, credit, {"debtor credit", "credit"}, [&](Records& header) {
        // Comes before stock and accounts are touched, and compares with what the credit has to
        // allocate, not simply with its total.
        if (OverAllocated(company, {credit, ValueToAllocate(company, credit)})) {
            company.Information(kOverAllocated);
            return false;
        }
        UpdateQtySupp(company, credit);
        PostGoods(company, header, takeBack, when);
        UpdateDebtorFinCredit(company, {header.Get(Tran.DebCredId), credit, header.Get(Tran.TranTotal)}, when.forward);
        PostToLedger(company, header, takeBack, when.date);
        VerifyStockAfter(company,
                         ChangeKind(company, header, TranKind::FinalCustomerCredit, FinalisedBy(company, when.date)));
        return true;
    });
}

bool FinaliseProblemCosting(Company& company, int tranNo) {
    const TranKey costing{tranNo, TranKind::ProblemCosting};
    return PostDocument(company, costing, {"problem costing", "problem costing"}, [&](Records& header) {
        ChangeKind(company, header, TranKind::FinalProblemCosting, FinalisedBy(company, Today()));
        return true;
    });
}

}  // namespace kovra
