#include "kovra/common/documents/lines/line_rules.h"

#include <map>

#include "kovra/common/documents/document.h"
#include "kovra/common/kovra_window.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/procs/settings.h"
#include "kovra/procs/stock/locations.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/procs/stock/units.h"
#include "platform/core/xprocs.h"

namespace kovra::LineRules {
namespace {

void RequireOfItem(Document& document, const AnyColumn& column, const QString& message) {
    if (!document.OnTextLine())
        RequireField(document.tDetail.FieldOf(column), message);
}

// 0 when there is none to check.
int LocationToCheck(Document& document) {
    if (!document.company.Setting(System.UseWarehouse))
        document.tDetail.Set(TranDetail.WHLocationId, 0);
    return document.tDetail.Get(TranDetail.WHLocationId);
}

bool LocationLacksItem(Document& document) {
    const int location = LocationToCheck(document);
    return location != 0 && !document.OnTextLine() && location != document.company.Setting(System.SampleLocationId) &&
           !CheckShadeLocationOK(document.company, document.Shade(), location);
}

void Confirm(Field& field, const QString& question) {
    if (Question(question))
        return;
    field.FocusControl();
    throw Abort();
}

// What the stored line holds of the shade that it names now.
double AlreadyReserved(Document& document) {
    const Dataset& line = document.tDetail;
    const ShadeKey stored{line[TranDetail.StockId].Old(), line[TranDetail.Shade].Old()};
    return ReservesStock(document.policy.kind) && stored == document.Shade() ? line[TranDetail.DefQty].Old() : 0;
}

// The line may count on `beyondFree` more than its shade has free.
void QueryQuantity(Document& document, double beyondFree) {
    if (document.OnTextLine() || !Options::StockWarn.Get())
        return;
    Dataset& line = document.tDetail;
    const double wanted =
        DefaultQty(document.company, document.Shade(), line.Get(TranDetail.Unit), line.Get(TranDetail.Qty));
    if (wanted > Round2(GetShadeQty(document.company, document.Shade()) + beyondFree))
        Confirm(line[TranDetail.Qty], "There is not enough available stock. Is the quantity entered correct ?");
}

}  // namespace

void DefaultWarehouse(Document& document) {
    document.tDetail.Set(TranDetail.WarehouseId, document.company.Setting(System.DefaultWarehouseId));
}

void RequireProduct(Document& document) {
    RequireField(document.tDetail[Derived::Product], "A product must be chosen.");
}

Rule RequireShade(const QString& message) {
    return [message](Document& document) { RequireOfItem(document, TranDetail.Shade, message); };
}

Rule RequireExistingShade(const QString& message) {
    return [message](Document& document) {
        if (!document.OnTextLine() && !VerifyShade(document.company, document.Shade()))
            RefuseField(document.tDetail[TranDetail.Shade], message);
    };
}

void RequireDescription(Document& document) {
    RequireField(document.tDetail[TranDetail.Description], "A description must be entered.");
}

void RequireUnit(Document& document) {
    RequireOfItem(document, TranDetail.Unit, "A unit must be chosen.");
}

void RequireQty(Document& document) {
    RequireOfItem(document, TranDetail.Qty, "A quantity must be chosen.");
}

void RequireExistingLocation(Document& document) {
    const int location = LocationToCheck(document);
    if (location != 0 && !CheckLocationOK(document.company, location))
        RefuseField(document.tDetail[Derived::WHLocation], "The entered location does not exist.");
}

void RequireItemInLocation(Document& document) {
    if (LocationLacksItem(document))
        RefuseField(document.tDetail[Derived::WHLocation], "The chosen location does not have this stock item in it.");
}

void OfferToAddItemToLocation(Document& document) {
    if (!LocationLacksItem(document))
        return;
    if (!Question("The chosen location does not have this stock item in it. Add this item to the location ?"))
        RefuseField(document.tDetail[Derived::WHLocation], "Please choose a location that has this stock item in it.");
    CheckShadeLocationExists(document.company, document.Shade(), document.tDetail.Get(TranDetail.WHLocationId));
}

void QueryPriceBelowCost(Document& document) {
    const double cost = document.company.Lookup(Stock.CostPrice, {document.StockId()});
    if (Options::PriceWarn.Get() && Round2(document.tDetail.Get(TranDetail.Price)) < Round2(cost))
        Confirm(document.tDetail[IncludeGST(document.company) ? TranDetail.PriceInc : TranDetail.Price],
                "The price entered is below the cost price. Is the price entered correct ?");
}

void QueryShortStock(Document& document) {
    QueryQuantity(document, AlreadyReserved(document));
}

void QueryLinesOfCopy(Document& document) {
    std::map<std::pair<int, QString>, double> takenByCopy;
    for (const Dataset& line : document.tDetail.Rows()) {
        double& taken = takenByCopy[{document.StockId(), document.Shade().shade}];
        QueryPriceBelowCost(document);
        QueryQuantity(document, -taken);
        taken += line.Get(TranDetail.DefQty);
    }
}

}  // namespace kovra::LineRules
