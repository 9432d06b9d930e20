/*
 * Writes the codes, items and accounts that documents refer to, as rows inserted through Company.
 * On a new company AddBasics comes first: AddItem and AddCustomer fill their links with FirstCode,
 * the first branch and the default tax setting, and would otherwise store links to nothing. Each
 * helper returns the id of the row it inserted, which the next one takes as its parent, as from
 * warehouse to bay to location. Where several rows belong together they are written in one
 * transaction.
 */
#include "devtools/sample/masters.h"

#include "kovra/procs/item_tax.h"
#include "kovra/procs/stock/locations.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/schema/account_tables.h"
#include "kovra/schema/list_tables.h"
#include "kovra/schema/settings_tables.h"
#include "kovra/schema/stock_tables.h"
#include "platform/core/clock.h"

namespace kovra {
namespace {

// In per cent. The tax code and the GST settings in AddBasics both take it, so that goods and
// charges are taxed alike.
constexpr double kTaxRate = 10;

// Stores each price twice, as given and with the tax of `taxId` added, along with that tax code,
// so that the three agree. At 10 per cent the default prices 20, 50 and 40 are stored beside 22,
// 55 and 44.
Changes PricesOf(Company& company, const NewItem& item, int taxId) {
    const auto withTax = [&](double price) { return GetGSTIncPrice(company, taxId, price); };
    return {{Stock.TaxId, taxId},
            {Stock.CostPrice, item.cost},
            {Stock.CostPriceInc, withTax(item.cost)},
            {Stock.RetailPrice, item.retail},
            {Stock.RetailPriceInc, withTax(item.retail)},
            {Stock.WholesalePrice, item.wholesale},
            {Stock.WholesalePriceInc, withTax(item.wholesale)}};
}

// The factors say how many pieces, boxes and pallets one unit of the item makes, and must agree
// with the box of 4 and the pallet of 40. Ten metres are 40 pieces, 10 boxes and a quarter of a
// pallet; 80 pieces are 20 boxes and half a pallet. A unit other than metres is packed as pieces
// and gets no measurements.
Changes PackingOf(const QString& unit) {
    const Changes box{{Stock.Unit, unit}, {Stock.QtyInBox, 4}, {Stock.BoxWeight, 20.0}, {Stock.BoxesPerPallet, 40}};
    if (unit != QtyUnit::Metres)
        return box + Changes{{Stock.PConv, 1.0}, {Stock.BConv, 0.25}, {Stock.LConv, 1 / 160.0}};
    return box + Changes{{Stock.MConv, 1.0},         {Stock.PConv, 4.0},      {Stock.BConv, 1.0},
                         {Stock.LConv, 1 / 40.0},    {Stock.Measure1, 500.0}, {Stock.Measure2, 500.0},
                         {Stock.MeasureUnit, "Area"}};
}

}  // namespace

// Parents go in before the rows that hold their ids, and the settings come last because they name
// codes made above. One transaction covers it all, so a failure part way leaves no half-made set.
Basics AddBasics(Company& company) {
    Transaction transaction(company);
    Basics made;
    made.branch = AddBranch(company, "Head Office", {{Branch.Main, true}});
    // A staff code keeps its branch in BayId, the column in which a location keeps its bay.
    made.staff = AddListCode(company, CodeKind::Staff, "Pat Seller", {{Codes.BayId, made.branch}});
    made.tax = AddListCode(company, CodeKind::Tax, "GST", {{Codes.Amount, kTaxRate}});
    made.manufacturer = AddListCode(company, CodeKind::Manufacturer, "Terra Ceramics");
    made.itemType = AddListCode(company, CodeKind::ItemType, "Floor Tile");
    made.stockGroup = AddListCode(company, CodeKind::StockGroup, "Tiles");
    made.customerGroup = AddListCode(company, CodeKind::CustomerGroup, "Trade");
    made.cash = AddListCode(company, CodeKind::PaymentType, "Cash");
    made.adjustment = AddListCode(company, CodeKind::Adjustment, "Correction");
    made.warehouse = AddListCode(company, CodeKind::Warehouse, "Main Warehouse");
    made.bay = AddBay(company, made.warehouse, "Bay A");
    // Goes in before A2, so that it has the lower id where ids rise, and is then the location that
    // AddShade falls back on.
    made.location = AddLocation(company, made.bay, "A1");
    made.otherLocation = AddLocation(company, made.bay, "A2");
    company.ChangeSettings(System, {{System.DefaultTaxId, made.tax},
                                    {System.DefaultWarehouseId, made.warehouse},
                                    {System.OPAdjCodeId, made.adjustment},
                                    {System.GSTDelivery, kTaxRate},
                                    {System.GSTHandling, kTaxRate},
                                    {System.GSTText, kTaxRate},
                                    {System.GSTDiscount, kTaxRate},
                                    {System.GSTAdjust, kTaxRate},
                                    {System.GSTLabour, kTaxRate}});
    transaction.Commit();
    return made;
}

int AddBranch(Company& company, const QString& name, const Changes& more) {
    return company.Insert(Branch, Changes{{Branch.Name, name}} + more).Get(Branch.BranchId);
}

// Codes of every kind share one table and are told apart by CodeType alone, so an id does not show
// by itself which kind it is.
int AddListCode(Company& company, const QString& kind, const QString& description, const Changes& more) {
    const Changes code{{Codes.CodeType, kind}, {Codes.Description, description}};
    return company.Insert(Codes, code + more).Get(Codes.CodeId);
}

int AddBay(Company& company, int warehouseId, const QString& name) {
    return AddListCode(company, CodeKind::Bay, name, {{Codes.WarehouseId, warehouseId}});
}

// The warehouse is read from the bay rather than asked for, so the two links of a location cannot
// disagree.
int AddLocation(Company& company, int bayId, const QString& name) {
    return AddListCode(company, CodeKind::WarehouseLocation, name,
                       {{Codes.WarehouseId, GetWarehouseFromBay(company, bayId)}, {Codes.BayId, bayId}});
}

int FirstCode(Company& company, const QString& kind) {
    return company.Find(Codes.iCodeType, {kind}).Get(Codes.CodeId);
}

// The item row goes in first because its shades are keyed by the new id. The transaction spans
// both, so a shade that fails takes the item with it. With no shades listed, the item is added
// without stock.
int AddItem(Company& company, const NewItem& item) {
    Transaction transaction(company);
    const Changes identity{{Stock.Description, item.description},
                           {Stock.ManCodeId, FirstCode(company, CodeKind::Manufacturer)},
                           {Stock.TypeCodeId, FirstCode(company, CodeKind::ItemType)},
                           {Stock.StockCodeId, FirstCode(company, CodeKind::StockGroup)},
                           {Stock.MaxDiscount, 100.0},
                           {Stock.DateCreated, Today()}};
    const Changes prices = PricesOf(company, item, company.Setting(System.DefaultTaxId));
    const int stockId = company.Insert(Stock, identity + prices + PackingOf(item.unit) + item.more).Get(Stock.StockId);
    for (const NewShade& shade : item.shades)
        AddShade(company, stockId, shade);
    transaction.Commit();
    return stockId;
}

// The same quantity goes to the shade, its stock ledger and, where warehouses are used, one
// location, so that the three agree: 100 opens as 100 in each.
void AddShade(Company& company, int stockId, const NewShade& shade) {
    Transaction transaction(company);
    const ShadeKey key{stockId, shade.shade};
    CheckShadeExists(company, key, {}, {.inStock = shade.qty});
    // Updates a row it expects to find, so it has to follow CheckShadeExists with the same key.
    company.Find(StockLedger, key).Update({{StockLedger.Qty, shade.qty}, {StockLedger.Balance, shade.qty}});
    if (company.Setting(System.UseWarehouse)) {
        // A location id of 0 means none was chosen.
        const int locationId = shade.locationId ? shade.locationId : FirstCode(company, CodeKind::WarehouseLocation);
        CheckShadeLocationExists(company, key, locationId).Update({{ShadesLoc.InStock, shade.qty}});
    }
    transaction.Commit();
}

int AddCustomer(Company& company, const QString& name, const Changes& more) {
    Transaction transaction(company);
    const Changes customer{{Debtors.Company, name},
                           {Debtors.DebtorType, "R"},
                           {Debtors.AccountType, "A"},
                           {Debtors.DebtorCodeId, FirstCode(company, CodeKind::CustomerGroup)},
                           {Debtors.BranchId, company.All(Branch).Get(Branch.BranchId)},
                           {Debtors.DateCreated, Today()}};
    const int debtorId = company.Insert(Debtors, customer + more).Get(Debtors.DebtorId);
    // The row of balances shares the customer's id, so it can only follow the insert that gives
    // it. The transaction keeps a customer from existing without one.
    company.Insert(DebtorFin, {{DebtorFin.DebtorId, debtorId}});
    transaction.Commit();
    return debtorId;
}

int AddClient(Company& company, const QString& first, const QString& surname, const Changes& more) {
    const Changes client{{Clients.Company, first + ' ' + surname},
                         {Clients.First, first},
                         {Clients.Surname, surname},
                         {Clients.DateCreated, Today()}};
    return company.Insert(Clients, client + more).Get(Clients.ClientId);
}

int AddSupplier(Company& company, const QString& name, const Changes& more) {
    Transaction transaction(company);
    const Changes supplier{{Creditors.Company, name}, {Creditors.DateCreated, Today()}};
    const int creditorId = company.Insert(Creditors, supplier + more).Get(Creditors.CreditorId);
    // Holds what is owed to the supplier; the month's end looks up Out00 here by the supplier's
    // id.
    company.Insert(CreditorFin, {{CreditorFin.CreditorId, creditorId}});
    transaction.Commit();
    return creditorId;
}

}  // namespace kovra
