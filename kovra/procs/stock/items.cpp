/*
 * Carries out the steps that surround saving or deleting an item, a shade or a message. StoreItem
 * settles the id and then runs the caller's write; ProvideShades and SettleSavedShade follow once
 * the row exists. Steps whose failure the user should hear about run through Attempt, which
 * reports the error and throws it on, so callers must still expect an exception.
 */
#include "kovra/procs/stock/items.h"

#include "kovra/procs/in_use.h"
#include "kovra/procs/stock/archived_stock.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/schema/tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

constexpr int kOpeningRowAge = 365;
// Lent to a row while MoveStockMessage swaps two messages, so no message may keep this number.
constexpr int kSpareLineNo = 9999;

QStringList WarehouseShades(Company& company) {
    QStringList shades;
    // The name is built from the code's id, not its description: warehouse 12 gives "WHS12", and
    // renaming the warehouse does not change its shade.
    for (const Records& warehouse : company.Range(Codes.iTypeDesc, {CodeKind::Warehouse}))
        shades << "WHS" + QString::number(warehouse.Get(Codes.CodeId));
    return shades;
}

QString FirstShade(Company& company) {
    const QString shade = company.Setting(System.DefaultShade).toUpper();
    return shade.isEmpty() ? "NA" : shade;
}

void AddMissingShade(Company& company, const ShadeKey& shade) {
    if (!VerifyShade(company, shade))
        company.Insert(Shades, {{Shades.StockId, shade.stockId}, {Shades.Shade, shade.shade}});
}

// Runs `steps` as one transaction, and tells the user `failure` before an error is thrown on.
void Attempt(Company& company, const QString& failure, const std::function<void()>& steps) {
    try {
        // Declared inside the try, so the transaction has already ended when the handler reports
        // the failure.
        Transaction transaction(company);
        steps();
        transaction.Commit();
    } catch (const std::exception&) {
        company.ErrorInfo(failure);
        throw;
    }
}

}  // namespace

void StoreItem(Company& company, CompanyTable& item, const std::function<void()>& write) {
    Transaction transaction(company);
    if (item.Inserting()) {
        // Tests the id that the table would give next. If the last was 41 and the archive holds 42
        // with 57 as its highest, the item gets 58. An empty value leaves the numbering to the
        // table. The -1 for a lacking archive cannot arise here, since the id was just found in
        // it.
        const bool taken = StockIdInArchive(company, item.LastAutoIncValue() + 1);
        item[Stock.StockId]->SetValue(taken ? NextAvailableStockId(company) : Value());
    }
    write();
    transaction.Commit();
}

void ProvideShades(Company& company, int stockId) {
    Attempt(company, "An error occured creating the default shade.", [&] {
        // Read before the loop, because adding the first shade would change the answer for the
        // ones after it.
        const bool first = ShadeCount(company, stockId) == 0;
        const bool byWarehouse = company.Setting(System.UseShadesAsWarehouse);
        if (!first && !byWarehouse)
            return;
        for (const QString& name : byWarehouse ? WarehouseShades(company) : QStringList{FirstShade(company)}) {
            AddMissingShade(company, {stockId, name});
            if (first)
                OpenShadeLedger(company, {stockId, name}, kOpeningRowAge);
        }
    });
}

bool DeleteItem(Company& company, int stockId) {
    bool deleted = false;
    Attempt(company, "An error occured while deleting the stock item.", [&] {
        // Leaves just the lambda: Attempt still commits, with nothing changed, and the result
        // stays false.
        if (StockIsInUse(company, stockId))
            return;
        // The rows that belong to the item go before the item itself, all in one transaction.
        company.Range(StockLedger, {stockId}).DeleteAll();
        company.Range(Shades, {stockId}).DeleteAll();
        company.Range(Stock, {stockId}).DeleteAll();
        deleted = true;
    });
    return deleted;
}

double PiecesPerMetre(double width, double height) {
    // Millimetres become metres first: 300 by 600 is 0.18 square metres, which gives 5.5556
    // pieces.
    const double area = (width / 1000) * (height / 1000);
    return area == 0 ? 0 : fltRound(1 / area, 4);
}

QString ObjectionToNewShade(Company& company, const ShadeKey& shade) {
    if (VerifyShade(company, shade))
        return "This stock shade already exists.\nPlease enter a different shade.";
    if (ShadeIdInArchive(company, shade))
        return "This stock shade has been created before and has been archived.\nPlease enter a different shade.";
    return {};
}

void SettleSavedShade(Company& company, const ShadeKey& shade) {
    // Done in a transaction of its own. If it throws, the marks of the other shades are not
    // touched.
    Attempt(company, "An error occured creating the opening ledger record.",
            [&] { OpenShadeLedger(company, shade, kOpeningRowAge); });

    Transaction transaction(company);
    for (Records& other : company.Range(Shades, {shade.stockId})) {
        // The saved shade's own mark is left as it is, and rows without a mark are not written.
        if (other.Get(Shades.CurrentShade) && other.Get(Shades.Shade) != shade.shade)
            other.Update({{Shades.CurrentShade, false}});
    }
    transaction.Commit();
}

int MoveStockMessage(Company& company, int stockId, int lineNo, Step direction) {
    Transaction transaction(company);
    Records moved = company.Find(StockMessage, {stockId, lineNo});
    // A second cursor on the same row, so that one can step to the neighbour while the other
    // stays.
    Records other = company.Find(StockMessage, {stockId, lineNo});
    if (!moved || !(direction == Step::Next ? other.Next() : other.Prior()) ||
        other.Get(StockMessage.StockId) != stockId)
        return lineNo;

    const int otherNo = other.Get(StockMessage.LineNo);
    // Two messages of an item cannot share a number, so the neighbour is parked first. Moving 3
    // past 4 goes 4 to 9999, 3 to 4, 9999 to 3, and returns 4.
    other.Update({{StockMessage.LineNo, kSpareLineNo}});
    moved.Update({{StockMessage.LineNo, otherNo}});
    other.Update({{StockMessage.LineNo, lineNo}});
    transaction.Commit();
    return otherNo;
}

}  // namespace kovra
