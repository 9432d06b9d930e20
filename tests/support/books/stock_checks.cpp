/*
 * Checks each shade's stored quantities against what the other tables imply. CheckStock first
 * gathers evidence per shade: ledger balances, lines of open orders and purchase orders, and
 * location quantities. It then walks the Shades rows, compares each with its evidence and takes
 * that evidence off the shelf, so what is left belongs to shades without a row. All the evidence
 * must be in before that walk starts.
 */
#include <optional>

#include "tests/support/books/audit.h"

namespace testing_support {
namespace {

using namespace kovra;

// What the other tables say about one shade.
struct Evidence {
    std::optional<Hundredths> balance;
    Hundredths located = 0;
    Hundredths reserved = 0;
    Hundredths ordered = 0;
};
using ShadeId = std::pair<int, QString>;
using Shelf = std::map<ShadeId, Evidence>;

ShadeId IdOf(const ShadeKey& shade) {
    return {shade.stockId, shade.shade};
}

QString NameOfShade(const ShadeId& shade) {
    return QString("Item %1 shade \"%2\"").arg(shade.first).arg(shade.second);
}

// A shade's first row may carry a balance brought forward, and a stock take's quantity is a count.
void ReadLedger(Audit& audit, Shelf& shelf) {
    // Each balance must follow from the one before: after 500, a movement of -120 must leave 380,
    // while a stock take of 350 must leave 350 whatever stood before. This needs a shade's rows in
    // posting order.
    for (const Records& row : audit.database.All(StockLedger)) {
        const ShadeId shade = IdOf(ShadeKeyOf(row));
        std::optional<Hundredths>& running = shelf[shade].balance;
        const Hundredths balance = ToHundredths(row.Get(StockLedger.Balance));
        if (running) {
            const Hundredths before = row.Get(StockLedger.TransType) == "StockTake" ? 0 : *running;
            audit.Expect(NameOfShade(shade), "a ledger row's balance", balance, "its movements come to",
                         before + ToHundredths(row.Get(StockLedger.Qty)));
        }
        // Going on from the stored balance, not the computed one, reports a wrong row once instead
        // of again at every later row.
        running = balance;
    }
}

void ReadOpenLines(Audit& audit, Shelf& shelf) {
    for (const auto& [key, document] : audit.documents) {
        for (const StoredLine& line : document.lines) {
            // A purchase order whose stock is posted is no longer awaited, so its lines are left
            // out.
            if (document.Is({TranKind::Order}))
                shelf[IdOf(line.shade)].reserved += line.ordered;
            else if (document.Is({TranKind::PurchaseOrder}) && document.allocNo != kStockPosted)
                shelf[IdOf(line.shade)].ordered += line.ordered;
        }
    }
}

void CheckShade(Audit& audit, const Records& row, const Evidence& evidence, bool useWarehouse) {
    const QString name = NameOfShade(IdOf(ShadeKeyOf(row)));
    const Hundredths onHold = ToHundredths(row.Get(Shades.OnHold));
    // OnHold is kept apart from InStock: with 700 in stock and 300 on hold, the ledger must end on
    // 1000.
    const Hundredths held = ToHundredths(row.Get(Shades.InStock)) + onHold;
    if (row.Get(Shades.StockId) == kTextItem)
        audit.Fault(name, "a text line has no shade");
    audit.Expect(name, "InStock + OnHold", held, "the ledger ends on", evidence.balance.value_or(0));
    if (useWarehouse)
        audit.Expect(name, "InStock + OnHold", held, "the locations hold", evidence.located);
    audit.Expect(name, "OnHold", onHold, "open orders reserve", evidence.reserved);
    audit.Expect(name, "OnOrder", ToHundredths(row.Get(Shades.OnOrder)), "open purchase orders await",
                 evidence.ordered);
}

}  // namespace

void CheckStock(Audit& audit) {
    const bool useWarehouse = audit.database.Setting(System.UseWarehouse);
    Shelf shelf;
    ReadLedger(audit, shelf);
    ReadOpenLines(audit, shelf);
    for (const Records& row : audit.database.All(ShadesLoc))
        shelf[IdOf(ShadeKeyOf(row))].located += useWarehouse ? ToHundredths(row.Get(ShadesLoc.InStock)) : 0;

    for (const Records& row : audit.database.All(Shades)) {
        const ShadeId shade = IdOf(ShadeKeyOf(row));
        CheckShade(audit, row, shelf[shade], useWarehouse);
        shelf.erase(shade);
    }
    for (const auto& [shade, evidence] : shelf) {
        // Evidence that is all zero may remain, as for a shade whose movements cancelled out.
        const bool counts = evidence.balance.value_or(0) || evidence.located || evidence.reserved || evidence.ordered;
        if (counts && shade.first != kTextItem)
            audit.Fault(NameOfShade(shade), "it is held, reserved or on order, but there is no such shade");
    }
}

}  // namespace testing_support
