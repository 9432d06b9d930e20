/*
 * Lists the stock items with their quantities and opens the windows on the selected one. The
 * manufacturer lookup and a company setting decide which rows tStock holds, and calculated fields
 * add the quantities to each row. Item information, usage and sales all take their item from
 * StockId, which stops them when no row is current. A print does not read the live table: the
 * shown rows are first copied into mtStock, so that the report follows the list.
 */
#include "kovra/common/accounts/enquiry_print.h"
#include "kovra/common/appearance.h"
#include "kovra/common/frames/list_window.h"
#include "kovra/common/lookups/list_fields.h"
#include "kovra/common/options.h"
#include "kovra/procs/settings.h"
#include "kovra/procs/stock/item_prices.h"
#include "kovra/procs/stock/stock_enquiries.h"
#include "kovra/stock/enquiries/enquiries.h"
#include "platform/core/clock.h"
#include "platform/dataset/guards.h"
#include "platform/dataset/memory_dataset.h"
#include "platform/report/builders/list_design.h"

namespace kovra {
namespace {

constexpr char kQuantity[] = "###,##0.00";
constexpr char kPrice[] = "$,0.00;-$,0.00";

constexpr Column<double> kAvailable{"Available"};
constexpr Column<double> kOnHold{"OnHold"};
constexpr Column<double> kOnOrder{"OnOrder"};
// Belongs to the printed copy alone; the live table has no such field.
constexpr Column<int> kItemNo{"ItemNo"};

// The dataset called "Stock" is the memory copy. Its columns are made from the fields of tStock,
// so a field named here has to exist there, calculated ones such as OnHold included.
report::Design StockEnquiryDesign() {
    using namespace report;
    return ListDesign({.title = "Stock Enquiry Print",
                       .dataset = "Stock",
                       .columns = {NumberColumn("Product", "StockId"), TextColumn("Description", "Description"),
                                   TextColumn("Size", "Size", 24), TextColumn("Unit", "Unit", 10),
                                   QuantityColumn("On Hold", "OnHold").Formatted("#,##0.00"),
                                   QuantityColumn("Total Stock", "StockTotal").Formatted("#,##0.00"),
                                   QuantityColumn("Available", "Available").Formatted("#,##0.00")}});
}

// Every item with what its shades hold, from which the item's other enquiries open.
class StockEnquiry : public ListWindow {
public:
    explicit StockEnquiry(Office& office) : ListWindow(office, "feStock", "Stock Enquiry Listing") {
        // List fields and quantities are added first, because AddColumns below refers to them.
        AddStockListFields(company_, tStock);
        tStock.AddCalculated(kAvailable, [this] { return Qtys().inStock; });
        tStock.AddCalculated(kOnHold, [this] { return Qtys().onHold; });
        tStock.AddCalculated(kOnOrder, [this] { return Qtys().onOrder; });
        tStock.AddCalculated(Derived::StockTotal, [this] { return Qtys().Physical(); });
        SetRows(tStock, Stock.StockId);
        AddColumns();
        SearchByText("Stock Enquiry Listing");

        pmOpen.Add("pmItemInfo", "Item Information", [this] { ItemInformation(); });
        pmOpen.Add("pmItemUsage", "Transaction Item Usage", [this] { Usage(Windows::ItemUsage); });
        pmOpen.Add("pmCSItemUsage", "Colour Selection Item Usage",
                   [this] { Usage(Windows::ColourSelectionItemUsage); });
        pmOpen.Add("pmSalesInfo", "Stock Sales Information", [this] { SalesInformation(); });
        print_.Attach(AddButton("bPrint", "Print", Action{}));
        AddRowButton("bOpen", "&Open", Action{}).SetDropDown(pmOpen);
        // Activating a row does the same as the first entry of the Open menu, and so does Return
        // below.
        gList.Activated += [this] { ItemInformation(); };
        // Return opens the item unless a lookup box or a button has the focus, as these use the
        // key themselves. With no focus at all the casts yield null, so the item is opened then
        // too.
        KeyDown += [this](KeyPress& press) {
            QWidget* focused = focusWidget();
            if (press.Is(Qt::Key_Return) && !dynamic_cast<LookupBox*>(focused) && !dynamic_cast<Button*>(focused)) {
                press.handled = true;
                ItemInformation();
            }
        };
        // The copy is filled again before each run, so a print shows the filter and order in force
        // at that moment, not those from when the window opened.
        print_.AddDataset("Stock", mtStock);
        print_.beforeRun = [this] { FillMemoryTable(); };

        // Choosing a manufacturer filters at once; closing the list returns the user to the search
        // field.
        eMan.Changed += [this] { FilterStock(); };
        eMan.ListClosed += [this] { FocusSearch(); };
        OnKey(Qt::Key_F3, [this] {
            eMan.Focus();
            eMan.OpenList();
        });
        // Puts the real conditions in place of the one that tStock was declared with.
        FilterStock();
        SetPreferredSize(1100, 600);
        Arrange({"Manufacturer", eMan.SetWidth(24)});
    }

private:
    // Reads the current row of tStock and keeps nothing, so the figures belong to the row being
    // calculated.
    ItemQtys Qtys() { return StockQtys(company_, tStock.Get(Stock.StockId)); }

    void AddColumns() {
        gList.Add(Stock.StockId, "Product").SetStyle([this] { return StockStatusStyle(StockStatusOf(tStock)); });
        gList.Add(Stock.Description).SetWidth(40).SetGrows();
        gList.Add(Derived::Size).SetWidth(16);
        gList.Add(Stock.Unit);
        gList.Add(kAvailable, "Available").SetFormat(kQuantity);
        gList.Add(kOnHold, "On Hold").SetFormat(kQuantity);
        gList.Add(Derived::StockTotal, "Stock Total").SetFormat(kQuantity);
        // Rights are read once, while the columns are built; a later change shows only in a newly
        // opened window.
        const bool cost = May(Rights.SeeCostPrice);
        const bool wholesale = May(Rights.SeeWholesalePrice);
        AddHiddenColumns({{Derived::Manufacturer},
                          {Derived::ItemType, "StockType"},
                          {Derived::StockGroup, "Stock Group"},
                          {Stock.QtyInBox, "Qty In Box"},
                          {Stock.BoxWeight, "Box Weight"},
                          {Stock.BoxesPerPallet, "Boxes Per Pallet"},
                          {Stock.MConv, "Metres Conv"},
                          {Stock.PConv, "Pieces Conv"},
                          {Stock.MinLevel, "Min Level"},
                          {Stock.MaxLevel, "Max Level"}});
        // Without the right, a cost column is still added but not allowed, and its caption is
        // marked, here as "Land Cost **".
        gList.Add(Stock.LandCost, cost ? "Landed Cost" : "Land Cost **").SetFormat(kPrice).Hide().SetAllowed(cost);
        gList.Add(Stock.CostPrice, cost ? "Cost Price" : "Cost Price **").SetFormat(kPrice).Hide().SetAllowed(cost);
        gList.Add(Stock.CostPriceInc, cost ? "Cost Price Inc" : "Cost Price **")
            .SetFormat(kPrice)
            .Hide()
            .SetAllowed(cost);
        gList.Add(Stock.RetailPrice, "Retail Price").SetFormat(kPrice).Hide();
        gList.Add(Stock.RetailPriceInc, "Retail Price Inc").SetFormat(kPrice).Hide();
        // Without the right this one caption serves both wholesale columns.
        const QString wholesaleCaption = wholesale ? "Wholesale Price" : "Wholesale Price **";
        gList.Add(Stock.WholesalePrice, wholesaleCaption).SetFormat(kPrice).Hide().SetAllowed(wholesale);
        gList.Add(Stock.WholesalePriceInc, wholesale ? "Wholesale Price Inc" : wholesaleCaption)
            .SetFormat(kPrice)
            .Hide()
            .SetAllowed(wholesale);
        // Levels count from 1 and the array from 0, so level 3 uses kUserPrices[2]. A label
        // "Trade" gives the columns "Trade" and "Trade Inc". An empty label disallows both; the
        // test is on the label itself, because the second caption is never empty.
        for (int level = 1; level <= 4; ++level) {
            const QString label = PriceLabel(company_, level);
            gList.Add(kUserPrices[level - 1].ex, label).SetFormat(kPrice).Hide().SetAllowed(!label.isEmpty());
            gList.Add(kUserPrices[level - 1].inc, label + " Inc").SetFormat(kPrice).Hide().SetAllowed(!label.isEmpty());
        }
        gList.Add(Stock.SalePrice, "Sale Price").SetFormat(kPrice).Hide();
        gList.Add(Stock.SalePriceInc).SetFormat(kPrice).Hide();
        AddHiddenColumns({{Stock.OnSale, "On Sale"}, {Stock.MaxDiscount, "Max Discount"}});
        gList.Add(Derived::PeiCode, GetPeiCaption(company_)).Hide();
        AddHiddenColumns({{Stock.MeasureUnit, "Measure Unit"},
                          {Stock.Measure1, "Measure 1"},
                          {Stock.Measure2, "Measure 2"},
                          {Stock.Measure3},
                          {Derived::Tax},
                          {Stock.SuppPartNo, "Supp Part No"},
                          {Stock.Remarks},
                          {Stock.DateCreated, "Date Created"},
                          {Stock.DateDiscontinued, "Date Discontinued"},
                          {Stock.LeadTime, "Lead Time"}});
        gList.Add(kOnOrder, "On Order").SetFormat(kQuantity).Hide();
        AddHiddenColumns({{Stock.Unavailable},
                          {Stock.NonStockItem, "Non Stock Item"},
                          {Stock.Hide},
                          {Stock.BarCode},
                          {Stock.Archive},
                          {Stock.NettItem}});
        AddHiddenColumns({{Derived::MetresPerBox, "Metres/Box", ",0.00;-,0.00"},
                          {Derived::MetresPerPallet, "Metres/Pallet", ",0.00;-,0.00"},
                          {Derived::MetreWeight, "Metre Weight", ",0.00;-,0.00"},
                          {Derived::PalletWeight, "Pallet Weight", ",0.00;-,0.00"},
                          {Derived::Variance},
                          {Stock.Faces},
                          {Stock.AccountCode, "Account Code"},
                          {Stock.cbFullBoxOnly, "Full Box Only"},
                          {Stock.SubDescription, "Sub Description"},
                          {Stock.GroutColour, "Grout Colour"},
                          {Derived::RRating, "Slip Rating"},
                          {Derived::ManufacturerShortCode, "Manufacturer Short Code"},
                          {Derived::StockGroupShortCode, "Stock Group Short Code"}});
    }

    // The conditions are built anew on each call, so a change of manufacturer replaces the earlier
    // choice and does not add to it.
    void FilterStock() {
        Conditions conditions{ConditionOf(Stock.ManCodeId, eMan)};
        // With the setting on, items marked Hide are left out. With it off they are listed, and
        // the hidden Hide column can tell them apart.
        if (company_.Setting(System.cbHideStock))
            conditions << "Hide = False";
        FilterRows(tStock, conditions);
    }

    // Throws when no row is current, as in an empty list, so that callers can use the number
    // without a check and no window opens without an item.
    int StockId() {
        const Value key = CurrentKey();
        if (key.IsNull())
            throw Abort();
        return key.AsInteger();
    }

    void ItemInformation() { office_.Open(Windows::StockInfo, StockId()); }

    // Both usage windows take the same arguments. A positive number of days sets the start: 30 on
    // 31 March gives 1 March. Zero or less leaves the start at the default of ItemUsageArgs.
    void Usage(const ChildKey<ItemUsageArgs>& key) {
        const int stockId = StockId();
        ItemUsageArgs usage{.stockId = stockId};
        if (const int days = Options::ItemUsage.Get(); days > 0)
            usage.from = Today() - days;
        office_.Open(key, usage);
    }

    void SalesInformation() { office_.Open(Windows::StockSalesInfo, StockId()); }

    // The rows that the list shows, in its order, numbered from 0.
    void FillMemoryTable() {
        const WaitCursor busy;
        // The loop below moves the current row of tStock; the guard keeps the controls from
        // following each step and ends with the scope, also when an exception is thrown.
        const ControlsDisabled still(tStock);
        FieldDefs columns;
        // Name, type and size are taken over from the live fields. An automatic number becomes a
        // plain integer, because the copy must accept the existing values and not make its own.
        for (const Field* field : tStock.Fields())
            columns.push_back({field->Name(), field->Type() == FieldType::AutoInc ? FieldType::Integer : field->Type(),
                               field->Size()});
        columns.push_back({kItemNo.Name(), FieldType::Integer});
        mtStock.SetColumns(columns);
        int itemNo = 0;
        // Each visit makes a shown row the current one in tStock, so its fields can be read
        // directly. Calculated quantities are copied as plain values and stay as they were at this
        // moment.
        gList.ForEachShownRow([&] {
            mtStock.Append();
            for (const Field* field : tStock.Fields())
                mtStock.FieldByName(field->Name()).SetValue(field->AsValue());
            // Counts the rows in list order: three shown rows get 0, 1 and 2.
            mtStock.Set(kItemNo, itemNo++);
            mtStock.Post();
        });
        // Appending leaves the copy on its last row, so it is put back to the start for the
        // report.
        mtStock.First();
    }

    // The starting condition matches no item with a positive number; the constructor ends by
    // calling FilterStock, which sets the real ones.
    CompanyTable& tStock = Table(Stock.iDescription, "StockId = -1");
    // Declared before print_, which is given this dataset, and therefore destroyed after it.
    MemoryDataset mtStock;
    ListLookup eMan{"eMan", office_, Lists::Manufacturers};
    Menu pmOpen;
    EnquiryPrint print_{company_, "Stock Enquiry Print", StockEnquiryDesign()};
};

}  // namespace

// The name is the one that the constructor passes to ListWindow, so the two have to change
// together.
void RegisterStockEnquiry(WindowRegistry& registry) {
    registry.AddChild<StockEnquiry>("feStock");
}

}  // namespace kovra
