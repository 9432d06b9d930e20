/*
 * Compares what a shade holds with its last ledger row and, where warehouses are used, with its
 * locations, and recomputes the running balances of ledger rows. The checks for a document and for
 * a single shade both collect messages through Imbalances and hand them to Report, whose result is
 * true when there are none; they change no stock data. The recomputing is done by
 * CarryStockBalanceForward, while ReDoStockLedgerPartial picks the row to start from and wraps the
 * work in a transaction.
 */
#include "kovra/procs/stock/stock_balance.h"

#include <QStringList>

#include "kovra/procs/stock/locations.h"
#include "kovra/schema/document_tables.h"
#include "kovra/schema/settings_tables.h"
#include "kovra/schema/stock_tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

QStringList Imbalances(Company& company, const ShadeKey& key) {
    const Records shade = company.Find(Shades, key);
    // Rounded, as LedgerBalance is, so that the comparisons below can use plain inequality: 7.1 in
    // stock and 2.9 on hold must equal a ledger balance of 10 exactly.
    const double held = Round2(shade.Get(Shades.InStock) + shade.Get(Shades.OnHold));
    const QString item = QString::number(key.stockId) + ": " + company.Lookup(Stock.Description, {key.stockId});

    QStringList faults;
    if (held != LedgerBalance(company, key))
        faults << item + " is out of balance (Shade v Ledger).";
    if (company.Setting(System.UseWarehouse) && held != QtyInAllLocations(company, key))
        faults << item + " is out of balance (Shade v Locations).";
    return faults;
}

bool Report(Company& company, const QStringList& faults, const QString& heading) {
    if (!faults.isEmpty())
        company.ErrorInfo(heading);
    for (const QString& fault : faults)
        company.ErrorInfo(fault);
    return faults.isEmpty();
}

}  // namespace

double LedgerBalance(Company& company, const ShadeKey& shade) {
    return Round2(company.Last(StockLedger, shade).Get(StockLedger.Balance));
}

bool TransactionStockInBalance(Company& company, const TranKey& document, Finalising when) {
    QStringList faults;
    // The loop goes on after a fault, so the user sees the problems of the whole document at once.
    // A shade on two lines is checked, and reported, twice.
    for (const Records& line : company.Range(TranDetail, document)) {
        if (line.Get(TranDetail.StockId) != kTextItem)
            faults += Imbalances(company, ShadeKeyOf(line));
    }
    return Report(company, faults,
                  when == Finalising::Before ? "There was a problem with this transaction before finalising."
                                             : "There was a problem with this transaction after finalising.");
}

bool StockItemInBalance(Company& company, const ShadeKey& shade, Finalising when) {
    return Report(company, Imbalances(company, shade),
                  when == Finalising::Before ? "There was a problem with this stock item before finalising."
                                             : "There was a problem with this stock item after finalising.");
}

void ReDoStockLedgerPartial(Company& company, const ShadeKey& shade, Date date) {
    Transaction transaction(company);
    Records ledger = company.Last(StockLedger, shade);
    const bool hasDate = company.Exists(StockLedger, {shade.stockId, shade.shade, date});
    // Walks back from the newest row to the last one before `date`, whose balance is the starting
    // point. If `date` has the shade's first row, the walk runs off the start and First() below
    // takes that row instead.
    while (hasDate && ledger && ledger.Get(StockLedger.MoveDate) >= date)
        ledger.Prior();
    if (!hasDate || !ledger)
        ledger.First();
    CarryStockBalanceForward(ledger);
    transaction.Commit();
}

void CarryStockBalanceForward(Records& ledger) {
    double balance = ledger.Get(StockLedger.Balance);
    while (ledger.Next()) {
        const bool counted = ledger.Get(StockLedger.TransType) == kStockTakeRow;
        // With a balance of 10, a count of 5 gives 5 and not 15; a following row of -2 then gives
        // 3.
        balance = Round2((counted ? 0 : balance) + ledger.Get(StockLedger.Qty));
        // Rows that already have the right balance are not written.
        if (balance != ledger.Get(StockLedger.Balance))
            ledger.Update({{StockLedger.Balance, balance}});
    }
}

}  // namespace kovra
