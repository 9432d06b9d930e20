// Shelf and bin labels for stock items, on sheets of sticky labels: the sheet, the items and how many of each, and the
// labels of the first sheet that are used already.

#include <QTimer>

#include "kovra/common/frames/rows_window.h"
#include "kovra/common/lookups/list_fields.h"
#include "kovra/common/lookups/list_lookup.h"
#include "kovra/common/reports/label_sheet_form.h"
#include "kovra/common/window_keys.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/lookups.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/reports/stock/stock_rows.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

using namespace report;

constexpr char kReportName[] = "Stock Labels";
constexpr Derived::Text kGroupShortCode{"StockGroupShortCode"};
constexpr Derived::Text kManufacturerShortCode{"ManufacturerShortCode"};

// The items, with what a label may show of them.
void AddLabelFields(Company& company, Dataset& stock) {
    AddStockFields(company, stock);
    AddLookupField(company, stock, Derived::Text("StockType"), Stock.TypeCodeId, Codes.Description);
    AddLookupField(company, stock, kGroupShortCode, Stock.StockCodeId, Codes.strCode);
    AddLookupField(company, stock, kManufacturerShortCode, Stock.ManCodeId, Codes.strCode);
    // Looks up the quantities of the current item at every read, so the fields below follow the
    // cursor. It holds references, so the company and the dataset must outlive these fields.
    const auto totals = [&company, &stock] { return ShadeQuantities(company, stock.Get(Stock.StockId)); };
    stock.AddCalculated(Derived::Available, [totals] { return Round2(totals().inStock); });
    stock.AddCalculated(Shades.OnHold, [totals] { return Round2(totals().onHold); });
    stock.AddCalculated(Shades.OnOrder, [totals] { return Round2(totals().onOrder); });
    stock.AddCalculated(Derived::StockTotal, [totals] { return Round2(totals().inStock + totals().onHold); });
    struct Price {
        const Column<double>& withTax;
        std::string_view field;
    };
    // Static because the calculated fields below keep a reference to their entry and are read long
    // after this method has returned.
    static constexpr Price kPrices[] = {
        {Stock.CostPriceInc, "CostPriceGST"},
        {Stock.RetailPriceInc, "RetailPriceGST"},
        {Stock.WholesalePriceInc, "WholesalePriceGST"},
        {Stock.Price1Inc, "Price1GST"},
        {Stock.Price2Inc, "Price2GST"},
        {Stock.Price3Inc, "Price3GST"},
        {Stock.Price4Inc, "Price4GST"},
    };
    for (const Price& price : kPrices) {
        // These rounded copies are what a label can print, because LabelFields leaves out the
        // stored prices they are made from.
        stock.AddCalculated({price.field, FieldType::Currency},
                            [&stock, &price] { return Round2(stock.Get(price.withTax)); });
    }
}

// A label's fields: those of the items but the stored prices with tax, pictures and notes.
FieldDefs LabelFields(const Dataset& stock) {
    FieldDefs fields;
    for (const Field* field : stock.Fields()) {
        const FieldType type = field->Type();
        // Any field with "Inc" anywhere in its name is dropped, so a new field meant for labels
        // must not contain it.
        if (field->Name().contains("Inc") || type == FieldType::Graphic || type == FieldType::Memo)
            continue;
        // A list of labels repeats an item once for each copy, so its number must be a plain
        // integer here and not one that the table counts up itself.
        fields.push_back({.name = field->Name(), .type = type == FieldType::AutoInc ? FieldType::Integer : type});
    }
    return fields;
}

// A wizard of three pages: the sheet, the items, and the counts. It works on two tables: stock_ is
// the filtered list to pick from, and chosen_ holds one row for each label to print. Start must be
// called once the window exists, and Labels hands over the result when the report asks for rows.
class LabelWizard : public QWidget {
public:
    explicit LabelWizard(FilterPanel& panel)
        : panel_(panel), company_(panel.GetOffice().Books()), stock_(company_, Stock) {
        setObjectName("pLabels");
        // The extra fields have to be there before the table is opened and before chosen_ takes
        // its columns from it.
        AddLabelFields(company_, stock_);
        stock_.SetOnFilterRecord([this] { return Shown(); });
        stock_.SetFiltered(true);
        stock_.Open();
        chosen_.SetColumns(LabelFields(stock_));

        BuildStockGrid();
        gLabels.Add("StockId", "Product");
        gLabels.Add("Description", "Description");
        gLabels.Add("Size", "Size");
        gLabels.Add("Manufacturer", "Manufacturer");
        gLabels.Add("SubDescription", "Sub Description");
        gLabels.SetRowsShown(6);

        eSearch.SetHint("Enter text to search...");
        // Every key starts the timer afresh, so the search runs once, after the typing has paused.
        // F5 searches at once.
        eSearch.Typing += [this] { searchTimer_.start(SearchDelay()); };
        eSearch.OnKey(Qt::Key_F5, [this] { Search(); });
        searchTimer_.setSingleShot(true);
        QObject::connect(&searchTimer_, &QTimer::timeout, this, [this] { Search(); });
        eMan.UserChanged += [this] { FilterManufacturer(); };
        // Both boxes always hold a whole number, so Labels and AddTicked can read them without a
        // test for empty.
        for (NumberEdit* box : {&eSkip, &eCount})
            box->SetWhole().SetNeverEmpty();
        bBack.SetHint("Previous page of label wizard");
        bNext.SetHint("Next page of label wizard");
        bPOFilter.SetHint("Filter stock item list");

        // The order in which pages are added gives them the numbers 0, 1 and 2 that ShowPage and
        // Next rely on.
        nbLabels.Add(Stack{Heading("Label Details"), sheet_.Content()});
        nbLabels.Add(Stack{
            Heading("Choose Stock"),
            Across{eSearch, bFind, bClearSearch, "Filter &Manufacturer", eMan},
            gStock,
            Buttons{bPOFilter,
                    NewIconButton("bAll", "edit-select-all", "Select all stock items", [this] { TickAll(true); }),
                    NewIconButton("bNone", "edit-select-none", "Deselect all stock items", [this] { TickAll(false); }),
                    Stretch, bAdd, bEmpty},
            gLabels,
        });
        nbLabels.Add(Stack{Heading("Other Details"),
                           Form{{"Number Of Labels To Skip", Across{eSkip, Stretch}},
                                {"Number Of Labels Per Stock Item", Across{eCount, Stretch}}},
                           Stretch});
        Stack{nbLabels, Buttons{Stretch, bBack, bNext}}.AttachTo(this);
        // Measured in characters and lines of the current font, so the smallest size grows with
        // the text.
        setMinimumSize(90 * fontMetrics().averageCharWidth(), 34 * fontMetrics().height());
    }

    // Once the window stands: reads the sheet from the design, and the items, of the order when one is given.
    void Start(report::Report& report, const std::optional<TranKey>& order) {
        report_ = &report;
        order_ = order;
        eSkip.SetValue(0);
        eCount.SetValue(1);
        sheet_.Show(report.GetDesign());
        ShowPage(0);
        // The items are read a moment later so that the window can appear first. The order is
        // taken from order_ when the timer fires, so one set by TakeOrder in the meantime is the
        // one used.
        QTimer::singleShot(100, this, [this] { FillFromOrder(order_); });
    }

    // Used when an open window is given another order and when the user picks one. It replaces the
    // earlier order but leaves ticks and chosen labels as they are.
    void TakeOrder(const std::optional<TranKey>& order) {
        order_ = order;
        FillFromOrder(order);
    }

    // The labels to print: those used already on the first sheet as blanks, then the chosen ones.
    void Labels(ReportData& data) const {
        // The columns are set even when no rows are wanted, so the design still finds its fields.
        MemoryDataset& labels = data.WorkRows("Stock", FieldDefs{});
        labels.SetColumns(LabelFields(stock_));
        if (!data.WantsRows())
            return;
        // A blank row has no StockId, and the design prints nothing for it, so it only uses up a
        // place. With 3 to skip, the first printed label is the fourth.
        for (int blank = 0; blank < eSkip.AsInteger(); ++blank)
            labels.AppendRecord({});
        // Walking the rows moves the table's cursor, which a const method may not do without the
        // cast; the rows themselves are not changed. Both tables take their columns from
        // LabelFields, so values can be copied in field order.
        const_cast<MemoryDataset&>(chosen_).ForEach([&] {
            Values row;
            for (const Field* field : chosen_.Fields())
                row.push_back(field->AsValue());
            labels.AppendRecord(row);
        });
    }

private:
    void BuildStockGrid() {
        gStock.SetDataset(&stock_);
        // Ticks are not stored in the table but kept by StockId in ticked_, so they stay with
        // their items when the rows are read or filtered again.
        gStock.AddTick(
            "cTicked", "", [this] { return ticked_.contains(stock_.Get(Stock.StockId)); },
            [this](bool on) {
                const int stockId = stock_.Get(Stock.StockId);
                on ? void(ticked_.insert(stockId)) : void(ticked_.erase(stockId));
            });
        gStock.Add("StockId", "Product");
        gStock.Add("Description", "Description");
        gStock.Add("Size", "Size");
        // Added but hidden at first; the user can bring them in through Customise Columns.
        const std::pair<const char*, const char*> hidden[] = {{"StockGroupShortCode", "StockCode"},
                                                              {"Unit", "Unit"},
                                                              {"Available", "Available"},
                                                              {"OnHold", "On Hold"},
                                                              {"OnOrder", "On Order"},
                                                              {"StockTotal", "Total Stock"},
                                                              {"SuppPartNo", "SuppPartNo"},
                                                              {"SubDescription", "SubDescription"},
                                                              {"Manufacturer", "Manufacturer"},
                                                              {"ItemType", "ItemType"},
                                                              {"StockGroup", "StockGroup"},
                                                              {"PeiCode", "PeiCode"},
                                                              {"RRating", "RRating"},
                                                              {"Variance", "Variance"}};
        for (const auto& [field, caption] : hidden)
            gStock.Add(field, caption).Hide();
        gStock.SetRowsShown(10);
        pmGrid.Add("pmCustomise", "Customise Columns", [this] { gStock.ChooseColumns(); });
        pmGrid.PopUpOn(gStock);
        panel_.GetWindow().Remember(gStock);
    }

    // An item must pass all three tests. An empty onOrder_ sets no limit, which is why an order
    // without usable lines shows the whole list, and a manufacturer of 0 stands for all of them.
    bool Shown() const {
        const int stockId = stock_.Get(Stock.StockId);
        if (!onOrder_.empty() && !onOrder_.contains(stockId))
            return false;
        if (manufacturer_ && stock_.Get(Stock.ManCodeId) != manufacturer_)
            return false;
        return !hideHidden_ || !stock_.Get(Stock.Hide);
    }

    // Must be called after a change to onOrder_, manufacturer_ or hideHidden_, because the table
    // does not notice by itself that Shown would now answer differently.
    void Refilter() {
        stock_.Refresh();
        gStock.Refresh();
        gStock.GoToFirstRow();
    }

    void Search() {
        // Stops a search still waiting from the typing, which would otherwise run a second time
        // after the button or F5 and clear new ticks.
        searchTimer_.stop();
        ticked_.clear();
        gStock.Find(eSearch.Text());
    }

    void ClearSearch() {
        ticked_.clear();
        eSearch.Clear();
        gStock.Find({});
        gStock.GoToFirstRow();
        eSearch.Focus();
    }

    // The old search and its ticks are cleared first, so the new manufacturer starts with a full
    // list. The setting for hidden items is read here too, and both must be in place before
    // Refilter.
    void FilterManufacturer() {
        ClearSearch();
        manufacturer_ = eMan.AsInteger();
        hideHidden_ = company_.Setting(System.cbHideStock);
        Refilter();
        eSearch.Focus();
    }

    void TickAll(bool on) {
        // Cleared in both cases, so selecting all also drops ticks left on items that the filter
        // no longer shows.
        ticked_.clear();
        if (on)
            stock_.ForEach([this] { ticked_.insert(stock_.Get(Stock.StockId)); });
        gStock.Refresh();
    }

    // The items of the order's lines, each once; of an order without any, all of them.
    void FillFromOrder(const std::optional<TranKey>& order) {
        const WaitCursor busy;
        // Emptied first so that a second order does not add to the first, and so that no order
        // brings back the full list.
        onOrder_.clear();
        if (order) {
            for (const Records& line : company_.Range(TranDetail, *order)) {
                const int stockId = line.Get(TranDetail.StockId);
                // Text lines and items no longer in the stock table are passed over. As onOrder_
                // is a set, an item on several lines is kept once.
                if (stockId != kTextItem && company_.Exists(Stock, {stockId}))
                    onOrder_.insert(stockId);
            }
        }
        Refilter();
    }

    void ChooseOrder() {
        eSearch.Clear();
        // When the search window returns no order, the current one stays in force and only the
        // search text has been cleared.
        if (const auto order =
                panel_.GetOffice().Ask(Windows::SupplierDocumentSearch, {.searchType = TranKind::PurchaseOrder}))
            TakeOrder(*order);
    }

    // Copies the ticked items to the list of labels, with as many rows for each as eCount says.
    // Nothing checks for items already there, so adding one again gives more labels of it.
    void AddTicked() {
        const int count = eCount.AsInteger();
        // Rows are collected first and added after the walk, so chosen_ does not change while
        // stock_ is being read.
        std::vector<Values> added;
        stock_.ForEach([&] {
            if (!ticked_.contains(stock_.Get(Stock.StockId)))
                return;
            Values row;
            // Values are fetched by field name, because chosen_ lacks some of the fields of stock_
            // and positions would not agree.
            for (const Field* field : chosen_.Fields())
                row.push_back(stock_.FieldByName(field->Name()).AsValue());
            // Two ticked items with a count of 3 give six rows. A count of 0 adds none, though the
            // ticks are still cleared below.
            for (int copy = 0; copy < count; ++copy)
                added.push_back(row);
        });
        for (const Values& row : added)
            chosen_.AppendRecord(row);
        chosen_.SortBy({Derived::Manufacturer, Stock.Description});
        ticked_.clear();
        gStock.Refresh();
        gLabels.Refresh();
    }

    void ClearChosen() {
        if (!Question("Clear all chosen items?"))
            return;
        chosen_.Clear();
        // Lays down the same columns as the constructor did, since AddTicked builds its rows from
        // the fields of this table.
        chosen_.SetColumns(LabelFields(stock_));
        gLabels.Refresh();
    }

    // All page changes pass through here, so the buttons always suit the page. The panel is told
    // it is ready only on the last one, and Add and Clear show only beside the lists they work on.
    void ShowPage(int page) {
        nbLabels.setCurrentIndex(page);
        bBack.setEnabled(page > 0);
        bNext.setEnabled(page < 2);
        panel_.OnReady(page == 2);
        bAdd.setVisible(page == 1);
        bEmpty.setVisible(page == 1);
        if (page == 0)
            sheet_.eWidth.Focus();
        else if (page == 1)
            eSearch.Focus();
        else
            eSkip.Focus();
    }

    void Next() {
        const int page = nbLabels.currentIndex();
        // The sheet's measurements are kept for the report on leaving the first page forward.
        // Until Start has run there is no report to keep them for.
        if (page == 0 && report_)
            sheet_.Keep(company_, *report_);
        ShowPage(std::min(page + 1, 2));
    }

    // Members are built in the order they stand in, and later ones use earlier ones: company_
    // comes from panel_, stock_ needs company_, and gLabels needs chosen_. Moving them can hand
    // over something not yet built.
    FilterPanel& panel_;
    Company& company_;
    CompanyTable stock_;
    MemoryDataset chosen_;
    report::Report* report_ = nullptr;
    std::optional<TranKey> order_;
    std::set<int> ticked_;
    std::set<int> onOrder_;
    int manufacturer_ = 0;
    bool hideHidden_ = false;
    QTimer searchTimer_;

    Pages nbLabels{"nbLabels"};
    LabelSheetForm sheet_{"Full Label Height"};
    TextEdit eSearch{"eSearch"};
    Button bFind{"bFind", "Find", [this] { Search(); }};
    Button bClearSearch{"bClear", "Clear", [this] { ClearSearch(); }};
    ListLookup eMan{"eMan", panel_.GetOffice(), Lists::Manufacturers};
    Grid gStock{"gStock"};
    Menu pmGrid;
    Grid gLabels{"gLabels", chosen_};
    Button bPOFilter{"bPOFilter", "PO Filter", [this] { ChooseOrder(); }};
    Button bAdd{"bAdd", "Add", [this] { AddTicked(); }};
    Button bEmpty{"bEmpty", "Clear", [this] { ClearChosen(); }};
    NumberEdit eSkip{"eSkip", kWholeNumber};
    NumberEdit eCount{"eCount", kWholeNumber};
    Button bBack{"bBack", "B&ack", [this] { ShowPage(std::max(nbLabels.currentIndex() - 1, 0)); }};
    Button bNext{"bNext", "&Next", [this] { Next(); }};
};

// Finds the wizard by the object name set in its constructor. The pointer is not tested, so this
// is only for windows made from LabelsDefinition.
LabelWizard& WizardOf(const FilterPanel& filters) {
    return *filters.GetWindow().findChild<LabelWizard*>("pLabels");
}

Design StockLabelDesign() {
    const Style size = look::Aligned(look::kBody, Align::Right);
    const Style price = look::Aligned(look::Sized(look::kStrong, 14), Align::Centre);
    std::vector<Item> items{
        look::Text({3, 2, 45, 5}, "[StockId]", look::kStrong),
        look::Text({50, 2, 52, 5}, "Size : [Size]", size),
        look::Text({3, 8, 99, 9}, "[Description]", look::Sized(look::kStrong, 11)),
        look::Text({3, 18, 99, 8}, "RRP [RetailPriceGST|Money]", price),
        look::Text({3, 29, 55, 5}, "PEI Code : [PeiCode]"),
        look::Text({58, 29, 44, 5}, "[Unit == 'P' ? '' : PConv + ' Pcs/M²']", size),
    };
    // A blank label shows nothing.
    for (Item& item : items)
        item.printIf = "StockId > 0";
    // Index 2 is the description, the one text allowed to run over several lines; a new item put
    // in before it would shift the number.
    items[2].style.wrap = true;
    return LabelDesign(
        {.dataset = "Stock", .width = 396, .height = 139.011, .across = 2, .margins = 0.3, .items = items});
}

// The rows come from the wizard's own list, not from a query, which is why the wizard stands in
// the place of the filters.
ReportDefinition LabelsDefinition() {
    return {
        .window = Windows::StockLabels.name,
        .caption = kReportName,
        .filters = {[](FilterPanel& panel) { return FormLines{{new LabelWizard(panel)}}; }},
        .rows = [](ReportData& data) { WizardOf(data.filters).Labels(data); },
        .design = StockLabelDesign,
    };
}

class StockLabelsWindow : public ReportWindow {
public:
    // The base class builds the filters, and the wizard with them, from the definition. Only after
    // that can WizardOf find it and Start give it the report and the order.
    StockLabelsWindow(Office& office, const std::optional<TranKey>& order) : ReportWindow(office, LabelsDefinition()) {
        SetPreferredSize(760, 620);
        WizardOf(filters_).Start(report_, order);
    }

    // Opened again without an order, the window keeps the items and labels it had.
    void Reopen(const std::optional<TranKey>& order) {
        if (order)
            WizardOf(filters_).TakeOrder(order);
    }

protected:
    // The outlines are for the screen.
    void Print() override {
        HideOutline();
        ReportWindow::Print();
    }
    void Preview() override {
        HideOutline();
        ReportWindow::Preview();
    }

private:
    void HideOutline() {
        // Works on a copy of the design, so the change takes effect only when it is set back. A
        // design without a LabelShape is left as it is.
        report::Design design = report_.GetDesign();
        if (Item* outline = design.FindItem("LabelShape")) {
            outline->previewOnly = true;
            report_.SetDesign(design);
        }
    }
};

}  // namespace

void RegisterStockLabels(WindowRegistry& registry) {
    registry.Add<StockLabelsWindow>(Windows::StockLabels);
}

}  // namespace kovra
