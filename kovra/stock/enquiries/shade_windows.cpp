/*
 * Provides three windows about shades: the quantities and bins of an item's shades, the places
 * where each shade lies, with a print, and the costs on the lines of a purchase order. The first
 * takes its grid from an enquiry definition and adds the item as a condition. The other two put a
 * grid straight on a table narrowed with SetRange, and their constructors add the calculated
 * fields before the columns that show them.
 */
#include "kovra/common/accounts/enquiry_print.h"
#include "kovra/common/appearance.h"
#include "kovra/common/lookups/list_fields.h"
#include "kovra/common/reports/enquiry_window.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/stock/units.h"
#include "kovra/stock/enquiries/enquiries.h"
#include "kovra/stock/item_heading.h"
#include "platform/report/builders/list_design.h"

namespace kovra {
namespace {

// The part after the semicolon is for negative values: 1234.5 shows as 1,234.50 and -1234.5 as
// -1,234.50.
constexpr char kFigures[] = ",0.00;-,0.00";
constexpr char kCount[] = ",0;-,0";

// The select names no item; ShadeDetails::Where adds that condition, so this definition used alone
// would list the shades of the whole stock.
EnquiryDefinition ShadeList() {
    return {
        .window = Windows::ShadeDetails.name,
        .caption = "Shade Details",
        .select = "SELECT * FROM Shades",
        .order = "ORDER BY Shade",
        .grid = "gShade",
        .columns = {{.field = "Shade",
                     .style =
                         [](Company&, const Dataset& row) {
                             // CurrentShade can be read here although its column is hidden,
                             // because the select fetches it regardless of what the grid shows.
                             return row.Get(Shades.CurrentShade) ? cxsCurrentShade : CellStyle{};
                         }},
                    {.field = "InStock", .caption = "Available", .format = kFigures},
                    {.field = "OnHold", .caption = "On Hold", .format = kFigures},
                    {.field = "OnOrder", .caption = "On Order", .format = kFigures},
                    {.field = "BinLoc1", .caption = "Bin Location 1"},
                    {.field = "BinLoc2", .caption = "Bin Location 2"},
                    {.field = "BinLoc3", .caption = "Bin Location 3"},
                    {.field = "BinLoc4", .caption = "Bin Location 4", .shown = EnquiryColumn::Hidden},
                    {.field = "BinLoc5", .caption = "Bin Location 5", .shown = EnquiryColumn::Hidden},
                    {.field = "BinLoc6", .caption = "Bin Location 6", .shown = EnquiryColumn::Hidden},
                    {.field = "QtyInBox", .format = kCount, .shown = EnquiryColumn::Hidden},
                    {.field = "BoxWeight", .format = kFigures, .shown = EnquiryColumn::Hidden},
                    {.field = "BoxesPerPallet", .format = kCount, .shown = EnquiryColumn::Hidden},
                    {.field = "Container", .shown = EnquiryColumn::Hidden},
                    {.field = "CurrentShade", .shown = EnquiryColumn::Hidden}},
        .size = {820, 380},
    };
}

// The shades of an item with their quantities and bin locations.
class ShadeDetails : public EnquiryWindow {
public:
    ShadeDetails(Office& office, int stockId) : EnquiryWindow(office, ShadeList()), stockId_(stockId) {
        // This range serves only the code and description above the grid; the rows come from the
        // enquiry's own query.
        tStock.SetRange({stockId});
    }

private:
    Conditions Where() const override { return EnquiryWindow::Where() << Equals("StockId", stockId_); }

    void Arrange(QWidget&) override {
        Stack{Form{{"Product Code", Shown(tStock.FieldOf(Stock.StockId)), "Description",
                    Shown(tStock.FieldOf(Stock.Description))}},
              grid_, Buttons{CurrentShadeLegend(), Stretch, CloseButton()}}
            .AttachTo(this);
    }

    // Const because the range on tStock is set once, in the constructor: heading and rows must
    // stay on the same item.
    const int stockId_;
    CompanyTable& tStock = Table(Stock);
};

report::Design ShadeLocationsDesign() {
    using namespace report;
    // The design finds its data by name. "Locations" and "Stock" must match the names given to
    // print_.AddDataset in ShadeLocations, and "Boxes" the name of kBoxes, so a rename has to be
    // made on both sides.
    return ListDesign(
        {.title = "Shade Location Print",
         .subtitle = "Product : [Stock.Description]",
         .dataset = "Locations",
         .groups = {{.by = "Shade", .heading = "Shade : [Locations.Shade]"}},
         .columns = {TextColumn("Warehouse", "Warehouse"), TextColumn("Bay", "Bay"), TextColumn("Location", "Location"),
                     QuantityColumn("Qty In Stock", "InStock").Formatted("#,##0.00"),
                     QuantityColumn("Boxes", "Boxes").Formatted("#,##0.00")}});
}

// Where the goods of each shade of an item lie. Not on the enquiry frame: its live table is printed as it is grouped.
class ShadeLocations : public KovraWindow {
public:
    ShadeLocations(Office& office, int stockId) : KovraWindow(office, Windows::ShadeLocations.name, "Shade Locations") {
        tStock.SetRange({stockId});
        tShdLoc.SetRange({stockId});
        AddLocationNames(company_, tShdLoc);
        // Worked out for each row from that row's shade and quantity. The grid and the print both
        // read this table, so they show the same number of boxes.
        tShdLoc.AddCalculated(kBoxes, [this] {
            return ConvertDefaultQty(company_, ShadeKeyOf(tShdLoc), QtyUnit::Boxes, tShdLoc.Get(ShadesLoc.InStock));
        });
        gLocations.Add(ShadesLoc.Shade);
        gLocations.Add(Derived::Warehouse).SetWidth(20);
        gLocations.Add(Derived::Bay).SetWidth(16);
        gLocations.Add(Derived::Location).SetWidth(16);
        gLocations.Add(ShadesLoc.InStock, "Qty In Location").SetFormat(kFigures);
        gLocations.Add(kBoxes, "Boxes").SetFormat(kFigures);
        gLocations.SetTools({.sorting = true, .grouping = true});
        // The column is looked up by name, so this has to come after it is added.
        gLocations.GroupBy({gLocations.FindColumn("Shade")});
        // The print reads the same tables as the window, so the ranges set above limit it to this
        // item as well. The Stock dataset is there for the subtitle.
        print_.AddDataset("Locations", tShdLoc);
        print_.AddDataset("Stock", tStock);
        print_.OfferStoredDesignsOnRequest();
        SetPreferredSize(760, 420);
        // The description is read once, while the heading is built, so the range on tStock must
        // already be set.
        Stack{Heading("Product : " + tStock.Get(Stock.Description)), gLocations,
              Buttons{print_.bPrint, Stretch, CloseButton()}}
            .AttachTo(this);
        SetFirstFocus(CloseButton());
        CloseButton().setText("Close");
    }

private:
    // Not stored in ShadesLoc: the field exists only once the constructor has added it as a
    // calculated one.
    static constexpr Column<double> kBoxes{"Boxes"};

    CompanyTable& tStock = Table(Stock);
    // Declared before the grid, which is built on it: members are initialised in the order of
    // their declaration.
    CompanyTable& tShdLoc = Table(ShadesLoc);
    Grid gLocations{"gLocations", tShdLoc};
    EnquiryPrint print_{company_, "Shade Locations Print", ShadeLocationsDesign()};
};

// What each line of a purchase order costs, box by box, to be used when it is received. Not on the enquiry frame:
// the costs are typed into the grid.
class ShadeValues : public KovraWindow {
public:
    ShadeValues(Office& office, const TranKey& order)
        : KovraWindow(office, Windows::ShadeValues.name, "Stock Values For Shades") {
        // One key narrows both tables, the header to the order itself and the details to its
        // lines.
        tTran.SetRange(Key(order));
        tDetail.SetRange(Key(order));
        // The header holds only the supplier's number, so the name is fetched from Creditors under
        // a field of its own.
        AddLookupField(company_, tTran, kSupplier, Tran.DebCredId, Creditors.Company);
        // A text line has kTextItem in place of a stock number and shows as "Text Item". Other
        // lines join number and shade: item 1042 in shade B7 shows as "1042 : B7".
        tDetail.AddCalculated(kProduct, [this]() -> Value {
            const int stockId = tDetail.Get(TranDetail.StockId);
            if (stockId == kTextItem)
                return "Text Item";
            return QString::number(stockId) + " : " + tDetail.Get(TranDetail.Shade);
        });
        // The first two columns only tell the user which line this is, so they take neither focus
        // nor input.
        gDetail.Add(kProduct, "Product").SetWidth(20).SetFocusable(false).SetReadOnly();
        gDetail.Add(TranDetail.Description).SetWidth(40).SetGrows().SetFocusable(false).SetReadOnly();
        gDetail.Add(TranDetail.QtyInBox, "Qty In Box").SetFormat(kCount);
        gDetail.Add(TranDetail.BoxWeight, "Box Weight").SetFormat(kFigures);
        gDetail.Add(TranDetail.BoxesPerPallet, "Boxes Per Pallet").SetFormat(kCount);
        gDetail.Add(TranDetail.CostPrice, "Cost Price");
        GridColumn& currency = gDetail.Add(TranDetail.OverseasCurrencyId, "Currency");
        currency.SetLookup(office_.List(Lists::Currencies)).SetWidth(20);
        currency.OnKey(Qt::Key_F3, [this] { gDetail.OpenEditor(); });
        gDetail.Add(TranDetail.OverseasCostPrice, "Overseas Price").SetFormat(kFigures);
        gDetail.Add(TranDetail.Container);
        // Existing lines can be changed but none appended, since a row added here would be a new
        // line on the order.
        gDetail.SetEditable({.appending = false});
        SetPreferredSize(1100, 420);
        const auto shown = [this](const AnyColumn& column) { return Shown(tTran.FieldOf(column)); };
        Stack{Form{{"Purchase Order No", shown(Tran.TranNo), "Supplier", shown(kSupplier)},
                   {"Date", shown(Tran.TranDate), "Expected Date", shown(Tran.RequiredDate)}},
              Group{"Stock Items", gDetail}, Buttons{Stretch, CloseButton()}}
            .AttachTo(this);
        CloseButton().setText("Close");
        SetFirstFocus(gDetail);
        // Ends an edit still open on a line before the window goes; otherwise the cost typed last
        // could be left pending.
        BeforeClose += [this] { tDetail.CheckBrowseMode(); };
        // Called after the last column is added, so that the layout concerns the complete grid.
        RememberLayout(gDetail);
    }

private:
    static constexpr Column<QString> kSupplier{"Supplier"};
    static constexpr Column<QString> kProduct{"Product"};

    CompanyTable& tTran = Table(Tran);
    CompanyTable& tDetail = Table(TranDetail);
    Grid gDetail{"gDetail", tDetail};
};

}  // namespace

// The argument given when opening must suit the constructor: an item number for the first two, the
// key of a purchase order for the third.
void RegisterShadeWindows(WindowRegistry& registry) {
    registry.Add<ShadeDetails>(Windows::ShadeDetails);
    registry.Add<ShadeLocations>(Windows::ShadeLocations);
    registry.Add<ShadeValues>(Windows::ShadeValues);
}

}  // namespace kovra
