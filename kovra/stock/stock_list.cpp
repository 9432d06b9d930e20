/*
 * Lists the stock items, with filters by manufacturer and stock group and buttons that open the
 * dialogs of the chosen item. The list, its row colours, the filters and the buttons all work from
 * tStock, so the row it stands on decides what a button acts on. The constructor adds the
 * looked-up fields before the columns that show them, and arranges the window last. Price columns
 * depend on the user's rights and on the price labels the company has set.
 */
#include "kovra/common/appearance.h"
#include "kovra/common/frames/list_window.h"
#include "kovra/common/lookups/list_fields.h"
#include "kovra/procs/in_use.h"
#include "kovra/procs/settings.h"
#include "kovra/procs/stock/item_prices.h"
#include "kovra/procs/stock/items.h"
#include "kovra/stock/stock.h"

namespace kovra {
namespace {

class StockList : public ListWindow {
public:
    StockList(Office& office, const char* name) : ListWindow(office, name, "Stock List") {
        AddStockListFields(company_, tStock);
        SetRows(tStock, Stock.StockId);
        // The style is asked for without a row argument: the callback reads the status of
        // whichever row tStock stands on at that moment.
        gList.SetRowStyle([this] { return StockStatusStyle(StockStatusOf(tStock)); });
        AddItemColumns();
        AddPriceColumns();
        SearchByText("Stock List");

        EditWith(Windows::StockRecord);
        AddRowButton("bArchive", "&Archive", [this] { MarkForArchiving("stock item", Description(), "  "); });
        AddRowButton("bShades", "S&hades", Windows::ItemShades);
        AddDeleteButton({
            .what = "the stock item",
            .name = [this] { return Description(); },
            .inUse =
                [this] {
                    // An item in use is reported by throwing, so the empty string returned below
                    // stands for no objection.
                    if (StockIsInUse(company_, tStock.Get(Stock.StockId)))
                        throw VQ_Error(kInUse);
                    return QString();
                },
            .remove =
                [this] {
                    // DeleteItem can still refuse after the check above, for instance if the item
                    // has come into use in between, and the user then gets the same message.
                    if (!DeleteItem(company_, tStock.Get(Stock.StockId)))
                        throw VQ_Error(kInUse);
                },
        });
        AddRowButton("bLinks", "&Links", Windows::ItemMessages);
        AddRowButton("bAltStock", "Al&t Stock", Windows::ItemAlternates);
        AddRowButton("bHistory", "Histo&ry", Windows::ItemCostHistory);

        eManCode.Changed += [this] { Filter(); };
        eStockGroup.Changed += [this] { Filter(); };
        KeyDown += [this](KeyPress& press) {
            // F3 opens the manufacturer list from anywhere but a lookup box, which is left to deal
            // with the key itself. With no widget in focus the cast gives null, so the list opens
            // then too.
            if (press.Is(Qt::Key_F3) && !dynamic_cast<LookupBox*>(focusWidget())) {
                press.handled = true;
                eManCode.OpenList();
            }
        };
        SetPreferredSize(1000, 540);
        Arrange({"&Manufacturer", eManCode.SetWidth(18), "Stock &Group", eStockGroup.SetWidth(18)});
    }

private:
    void AddItemColumns() {
        gList.Add(Stock.StockId, "Product");
        gList.Add(Stock.Description).SetWidth(34).SetGrows();
        gList.Add(Derived::Size).SetWidth(18);
        gList.Add(Stock.Unit);
        AddHiddenColumns({{Stock.SubDescription, "Sub Description"},
                          {Stock.SuppPartNo, "Supplier Part No"},
                          {Derived::Manufacturer},
                          {Derived::ManufacturerShortCode, "Manufacturer Short Code"},
                          {Derived::ItemType, "Item Type"},
                          {Derived::StockGroup, "Stock Group"},
                          {Derived::StockGroupShortCode, "Stock Group Short Code"},
                          {Derived::Tax},
                          {Derived::RRating, "Slip Rating"},
                          {Derived::Variance},
                          {Stock.Faces},
                          {Stock.QtyInBox, "Qty In Box", kWholeNumber},
                          {Stock.DateCreated, "Date Created"},
                          {Stock.DateDiscontinued, "Discontinued"},
                          {Stock.Hide},
                          {Stock.Unavailable},
                          {Stock.NonStockItem, "Non Stock Item"},
                          {Stock.NettItem, "Nett Item"},
                          {Stock.OnSale, "On Sale"},
                          {Stock.Archive},
                          {Stock.LandCost, "Last In Cost"}});
        gList.Add(Derived::PeiCode, GetPeiCaption(company_)).Hide();
    }

    void AddPriceColumns() {
        const bool cost = May(Rights.SeeCostPrice);
        const bool wholesale = May(Rights.SeeWholesalePrice);
        // A user without the right still gets the column, but marked with ** and not allowed.
        AddPrice(kCostPrice, cost ? "Cost Price" : "Cost Price **", cost);
        AddPrice(kWholesalePrice, wholesale ? "Wholesale Price" : "Wholesale Price **", wholesale);
        // AddPrice returns the column that includes tax, so that one is shown while the retail
        // price without tax stays hidden.
        AddPrice(kRetailPrice, "Retail").SetVisible(true);
        // The array counts from 0 and the labels from 1, so kUserPrices[0] goes with label 1. A
        // level whose label is not set is not allowed as a column.
        for (int level = 0; level < std::ssize(kUserPrices); ++level)
            AddPrice(kUserPrices[level], PriceLabel(company_, level + 1), PriceLabelSet(company_, level + 1));
        AddPrice(kSalePrice, "Sale Price");
    }

    // Two hidden columns; gives the one that includes tax.
    GridColumn& AddPrice(const PricePair& price, const QString& caption, bool allowed = true) {
        // A caption of "Sale Price" gives the columns "Sale Price" and "Sale Price Inc". The one
        // with tax must be added last, as it is the one returned.
        gList.Add(price.ex, caption).Hide().SetAllowed(allowed);
        return gList.Add(price.inc, caption + " Inc").Hide().SetAllowed(allowed).SetStyle([] { return cxsIncPrice; });
    }

    void Filter() {
        // Both conditions are built anew at each change, so altering one box keeps the other's
        // filter in force.
        FilterRows(tStock, {ConditionOf(Stock.ManCodeId, eManCode), ConditionOf(Stock.StockCodeId, eStockGroup)});
    }

    static constexpr char kInUse[] = "This stock item is in use and cannot be deleted.";

    // Called when a button is pressed, not when it is set up, so it names the item chosen at that
    // time.
    QString Description() const { return tStock.Get(Stock.Description); }

    CompanyTable& tStock = Table(Stock.iDescription);
    ListLookup eManCode{"eManCode", office_, Lists::Manufacturers};
    ListLookup eStockGroup{"eStockGroup", office_, Lists::StockGroups};
};

}  // namespace

void RegisterStockList(WindowRegistry& registry) {
    registry.AddChild<StockList>("fStock");
}

}  // namespace kovra
