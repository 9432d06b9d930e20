/*
 * Builds the grid of a document's lines from the columns its policy names, and colours the cells
 * by stock, price and location. Company settings decide which columns are allowed, among them
 * whether prices show with or without tax. The styles are closures that read the document's
 * current line when a cell is drawn, so nothing is cached and a change of the document only needs
 * a refresh.
 */
#include "kovra/common/documents/lines/line_grid.h"

#include "kovra/common/appearance.h"
#include "kovra/common/lookups/lists.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/procs/documents/prices.h"
#include "kovra/procs/settings.h"
#include "kovra/procs/stock/locations.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/procs/stock/units.h"
#include "platform/core/xprocs.h"
#include "platform/forms/editors/number_edit.h"

namespace kovra {
namespace {

const CellStyle cxPriceStyle{kMoneyGreen, Qt::black};
const CellStyle cxUnderQtyStyle{QColor(255, 221, 221), Qt::black};

// For columns that are shown but not typed in: the cell can neither be edited nor take the focus.
GridColumn& OutOfReach(GridColumn& column) {
    return column.SetReadOnly().SetFocusable(false);
}

}  // namespace

LineGrid::LineGrid(Document& document) : Grid("gOrder", document.tDetail), document_(document) {
    SetTools({.sorting = false, .customising = false});
    SetRowsShown(5);
    // Columns are added in the policy's order, and the map keeps a pointer to each for later
    // set-up.
    for (const LineColumn column : document.policy.columns)
        columns_[column] = &AddLineColumn(column);
    document.Changed += [this] { Refresh(); };  // the colours depend on the customer
}

// Lets a caller set up a column without knowing whether this kind of document has it; a missing
// one is passed over.
void LineGrid::With(LineColumn column, const std::function<void(GridColumn&)>& setUp) const {
    if (Has(column))
        setUp((*this)[column]);
}

GridColumn& LineGrid::AddLineColumn(LineColumn column) {
    using enum LineColumn;
    const bool withTax = IncludeGST(company_);
    switch (column) {
        case Status:
            // The cell's value is empty on purpose: the colour alone tells the status.
            return OutOfReach(AddComputed("Status", "", FieldType::String, [] { return Value(); }))
                .SetWidth(1)
                .SetStyle([this] { return StatusStyle(); });
        case Product: return Add(Derived::Product, "Product").SetWidth(11);
        case Shade: return Add(TranDetail.Shade, "Shade").SetWidth(8);
        case WhLocation:
            return Add(Derived::WHLocation, "WH Location")
                .SetWidth(10)
                .SetAllowed(company_.Setting(System.UseWarehouse))
                .SetStyle([this] { return LocationStyle(); });
        case WhLocationTo: return Add(Derived::WHLocationTo, "To Location").SetWidth(10);
        case DefUnit: return OutOfReach(Add(Derived::DefUnit, "DU")).SetWidth(2);
        case Description: return Add(TranDetail.Description, "Description").SetWidth(22).SetGrows();
        case Size: return OutOfReach(Add(Derived::Size, "Size")).SetWidth(10);
        case Weight:
            // The weight is not a field of the line but is looked up by document key and line
            // number.
            return OutOfReach(
                       AddComputed(
                           "LineWeight", "Weight", FieldType::Float,
                           [this] { return GetLineWeight(company_, document_.Key(), tDetail.Get(TranDetail.LineNo)); }))
                .SetFormat(kTwoDecimals);
        case Discount:
            return Add(TranDetail.Discount, "Discount")
                .SetWidth(7)
                .SetFormat(",0.0%;-,0.0%")
                .SetAllowed(company_.Setting(System.ShowLineDisc));
        // This column and the next are allowed under opposite conditions, so a policy can name
        // both and the user sees the one that fits the company. The two nett columns work the same
        // way.
        case Price:
            return Add(TranDetail.Price, "Price (Ex)").SetWidth(10).SetAllowed(!withTax).SetStyle([this] {
                return PriceStyle(TranDetail.Price);
            });
        case PriceInc:
            return Add(TranDetail.PriceInc, "Price (Inc)").SetWidth(10).SetAllowed(withTax).SetStyle([this] {
                return PriceStyle(TranDetail.PriceInc);
            });
        case Unit: return Add(TranDetail.Unit, "Unit").SetWidth(4);
        case Qty:
            return Add(TranDetail.Qty, "Qty").SetWidth(8).SetFormat(kTwoDecimals).SetStyle([this] {
                return QtyStyle();
            });
        case QtySupplied: return Add(TranDetail.QtySupp, "Qty Supp.").SetWidth(9).SetFormat(kTwoDecimals);
        case Taken: return Add(TranDetail.Taken, "Taken").SetAllowed(company_.Setting(System.UseTaken));
        case Location: return Add(Derived::Location, "Location").SetWidth(8);
        case Problem:
            return Add(TranDetail.LocCodeId, "Problem")
                .SetLookup(document_.office.List(Lists::ProblemCodes))
                .SetWidth(16);
        case Tax: return AddFigure(TranDetail.LineTax, "GST").SetWidth(8);
        case Nett: return AddFigure(TranDetail.LinePrice, "Nett Ex").SetAllowed(!withTax);
        case NettInc: return AddFigure(TranDetail.LinePriceInc, "Nett Inc").SetAllowed(withTax);
    }
    // Reached only by a value without a case above, such as a column newly added to the enum.
    throw std::logic_error("Unknown line column");
}

GridColumn& LineGrid::AddFigure(const AnyColumn& column, const QString& caption) {
    return OutOfReach(Add(column, caption)).SetWidth(10).SetStyle([] { return cxsNonFocusing; });
}

CellStyle LineGrid::StatusStyle() const {
    // A text line has no stock item to look up, so it counts as stocked and gets the plain colour
    // of the default.
    switch (document_.OnStockLine() ? GetStockStatus(company_, document_.StockId()) : StockStatus::Stocked) {
        case StockStatus::Discontinued: return cxsDiscontinued;
        case StockStatus::Unavailable: return cxsUnavailable;
        case StockStatus::NonStock: return cxsNonStock;
        default: return cxsNonFocusing;
    }
}

CellStyle LineGrid::PriceStyle(const Column<double>& price) const {
    // Tested ahead of the lock, so a price that differs for this customer stays marked even where
    // prices cannot be changed.
    if (policy_.marksOwnPrices && document_.OnStockLine() &&
        StockPriceDifferent(company_, document_.AccountId(), document_.StockId(), tDetail.Get(price)))
        return cxPriceStyle;
    return PriceIsLocked() ? cxsNonFocusing : CellStyle{};
}

// A line without a shade or with a quantity of 0 asks for nothing, so it is not marked as short.
bool LineGrid::TakesStock() const {
    return document_.OnStockLine() && !document_.Shade().shade.isEmpty() && tDetail.Get(TranDetail.DefQty) != 0;
}

CellStyle LineGrid::QtyStyle() const {
    if (!policy_.marksShortStock || !TakesStock())
        return {};
    const double wanted = tDetail.Get(TranDetail.DefQty);
    // A kind that reserves stock has its own quantity added back before comparing. With 10 wanted
    // and a shade quantity of -2, that gives 8, which is short; with 3 it gives 13, which is
    // enough. Other kinds compare the shade quantity alone, so 3 against 10 is short.
    const double held = ReservesStock(document_.policy.kind) ? wanted : 0;
    // Round2 keeps a tiny remainder of floating point arithmetic from marking a line that has just
    // enough.
    return Round2(GetShadeQty(company_, document_.Shade()) + held) < wanted ? cxUnderQtyStyle : CellStyle{};
}

CellStyle LineGrid::LocationStyle() const {
    // A line with no location chosen, id 0, is left unmarked, as there is no place to compare it
    // with.
    const bool marked = policy_.marksShortLocations && TakesStock() && tDetail.Get(TranDetail.WHLocationId) != 0;
    return marked && LocationIsShort(company_, tDetail) ? cxUnderQtyStyle : CellStyle{};
}

Choices UnitChoices(const Document& document) {
    const QString valid = ValidUnits(document.company, document.StockId());
    Choices units;
    // The choices come in this fixed order whatever the order in the valid units; an item with
    // none of the four gives an empty list.
    for (const char* unit : {QtyUnit::Metres, QtyUnit::Pieces, QtyUnit::Boxes, QtyUnit::Pallets}) {
        if (valid.contains(unit))
            units.emplace_back(unit);
    }
    return units;
}

}  // namespace kovra
