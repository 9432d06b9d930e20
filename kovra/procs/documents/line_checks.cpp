/*
 * Checks the current line of a document against its stock item, shade and location, and asks about
 * doubtful prices and quantities. Missing or wrong values are refused by throwing, and a No to
 * Confirm throws Abort. QueryShortStock and QueryLinesOfCopy share QueryQuantity and differ in the
 * allowance they give it: what the line already holds, or minus what earlier lines of the copy
 * take. CustSpecNotOk only returns a text and asks nothing.
 */
#include "kovra/procs/documents/line_checks.h"

#include <map>

#include "kovra/procs/derived_fields.h"
#include "kovra/procs/documents/document_kinds.h"
#include "kovra/procs/settings.h"
#include "kovra/procs/stock/locations.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/procs/stock/units.h"
#include "platform/core/xprocs.h"

namespace kovra {

// Gives nothing when the customer has no limit for that part of a room, or the item is not
// measured by area. A piece of 2500 by 1200 gives 3,000,000 / 1,000,000 = 3, which a MaxArea of 3
// allows and one of 2.5 does not. Callers have to test the optional and not the text.
std::optional<QString> CustSpecNotOk(Company& company, int debtorId, int roomLocationId, int stockId) {
    constexpr double kSquareMillimetresPerMetre = 1'000'000;
    const Records limit = company.Find(DebtorSpecs, {debtorId, roomLocationId});
    const Records item = company.Find(Stock, {stockId});
    if (!limit || item.Get(Stock.MeasureUnit) != "Area")
        return std::nullopt;
    const double area = Round2(item.Get(Stock.Measure1) * item.Get(Stock.Measure2) / kSquareMillimetresPerMetre);
    if (area <= Round2(limit.Get(DebtorSpecs.MaxArea)))
        return std::nullopt;
    return limit.Get(DebtorSpecs.WarningMsg);
}

}  // namespace kovra

namespace kovra::LineChecks {
namespace {

void RequireOfItem(const DocumentEntry& entry, const AnyColumn& column, const QString& message) {
    if (!entry.OnTextLine())
        RequireField(entry.line.FieldOf(column), message);
}

// 0 when there is none to check.
int LocationToCheck(const DocumentEntry& entry) {
    // Clearing it makes the callers skip their check, so a location left on the line is not
    // refused.
    if (!entry.company.Setting(System.UseWarehouse))
        entry.line.Set(TranDetail.WHLocationId, 0);
    return entry.line.Get(TranDetail.WHLocationId);
}

bool LocationLacksItem(const DocumentEntry& entry) {
    const int location = LocationToCheck(entry);
    // The sample location is taken to hold every item.
    return location != 0 && !entry.OnTextLine() && location != entry.company.Setting(System.SampleLocationId) &&
           !CheckShadeLocationOK(entry.company, entry.Shade(), location);
}

void Confirm(const DocumentEntry& entry, Field& field, const QString& question) {
    if (entry.company.Question(question))
        return;
    field.FocusControl();
    throw Abort();
}

// What the stored line holds of the shade that it names now.
double AlreadyReserved(const DocumentEntry& entry) {
    const Dataset& line = entry.line;
    // After a change of item or shade the stored reservation belongs to another shade and gives
    // nothing here. With 3 free and 5 stored on the same shade, 7 passes against 8 and 9 is
    // queried.
    const ShadeKey stored{line[TranDetail.StockId].Old(), line[TranDetail.Shade].Old()};
    const bool reserves = BookingOf(entry.kind) == LineBooking::Reservation;
    return reserves && stored == entry.Shade() ? line[TranDetail.DefQty].Old() : 0;
}

// The line may count on `beyondFree` more than its shade has free.
void QueryQuantity(const DocumentEntry& entry, double beyondFree) {
    if (entry.OnTextLine() || !entry.options.stockWarn)
        return;
    Dataset& line = entry.line;
    // Free stock is compared with the quantity converted by DefaultQty, as Qty counts in the unit
    // of the line.
    const double wanted = DefaultQty(entry.company, entry.Shade(), line.Get(TranDetail.Unit), line.Get(TranDetail.Qty));
    if (wanted > Round2(GetShadeQty(entry.company, entry.Shade()) + beyondFree))
        Confirm(entry, line[TranDetail.Qty], "There is not enough available stock. Is the quantity entered correct ?");
}

}  // namespace

void DefaultWarehouse(const DocumentEntry& entry) {
    entry.line.Set(TranDetail.WarehouseId, entry.company.Setting(System.DefaultWarehouseId));
}

void RequireProduct(const DocumentEntry& entry) {
    RequireField(entry.line[Derived::Product], "A product must be chosen.");
}

void RequireShade(const DocumentEntry& entry, const QString& message) {
    RequireOfItem(entry, TranDetail.Shade, message);
}

void RequireExistingShade(const DocumentEntry& entry, const QString& message) {
    if (!entry.OnTextLine() && !VerifyShade(entry.company, entry.Shade()))
        RefuseField(entry.line[TranDetail.Shade], message);
}

void RequireDescription(const DocumentEntry& entry) {
    RequireField(entry.line[TranDetail.Description], "A description must be entered.");
}

void RequireUnit(const DocumentEntry& entry) {
    RequireOfItem(entry, TranDetail.Unit, "A unit must be chosen.");
}

void RequireQty(const DocumentEntry& entry) {
    RequireOfItem(entry, TranDetail.Qty, "A quantity must be chosen.");
}

void RequireExistingLocation(const DocumentEntry& entry) {
    const int location = LocationToCheck(entry);
    if (location != 0 && !CheckLocationOK(entry.company, location))
        RefuseField(entry.line[Derived::WHLocation], "The entered location does not exist.");
}

void RequireItemInLocation(const DocumentEntry& entry) {
    if (LocationLacksItem(entry))
        RefuseField(entry.line[Derived::WHLocation], "The chosen location does not have this stock item in it.");
}

void OfferToAddItemToLocation(const DocumentEntry& entry) {
    if (!LocationLacksItem(entry))
        return;
    if (!entry.company.Question(
            "The chosen location does not have this stock item in it. Add this item to the location ?"))
        RefuseField(entry.line[Derived::WHLocation], "Please choose a location that has this stock item in it.");
    // Reached only after a Yes, since RefuseField throws.
    CheckShadeLocationExists(entry.company, entry.Shade(), entry.line.Get(TranDetail.WHLocationId));
}

void QueryPriceBelowCost(const DocumentEntry& entry) {
    const double cost = entry.company.Lookup(Stock.CostPrice, {entry.StockId()});
    // Price is what is compared in both cases, and IncludeGST only picks the box that gets the
    // focus.
    if (entry.options.priceWarn && Round2(entry.line.Get(TranDetail.Price)) < Round2(cost))
        Confirm(entry, entry.line[IncludeGST(entry.company) ? TranDetail.PriceInc : TranDetail.Price],
                "The price entered is below the cost price. Is the price entered correct ?");
}

void QueryShortStock(const DocumentEntry& entry) {
    QueryQuantity(entry, AlreadyReserved(entry));
}

void QueryLinesOfCopy(const DocumentEntry& entry) {
    std::map<std::pair<int, QString>, double> takenByCopy;
    // The queries read the line through entry, so this relies on Rows() moving entry.line itself.
    for (const Dataset& line : entry.line.Rows()) {
        double& taken = takenByCopy[{entry.StockId(), entry.Shade().shade}];
        QueryPriceBelowCost(entry);
        // With 10 free, three lines of 4 on one shade are tested against 10, 6 and 2, so the third
        // is queried.
        QueryQuantity(entry, -taken);
        // Added after the query, or the line would count against itself.
        taken += line.Get(TranDetail.DefQty);
    }
}

}  // namespace kovra::LineChecks
