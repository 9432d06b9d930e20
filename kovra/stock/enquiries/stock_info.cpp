// Stock Information: one item's figures and prices, its sales month by month over half a financial year (a month opens
// its invoices in item usage), its suggested alternatives, and Stock Detail, which shows what can be sold now and what
// comes in when. The stock enquiry opens it; the figures come from kovra/procs/stock/stock_enquiries.h.
// Not on the enquiry frame: figures and prices on tabs, whose grids hold months worked out and an item's details.

#include <QHeaderView>
#include <QScopeGuard>

#include "kovra/common/appearance.h"
#include "kovra/common/lookups/list_fields.h"
#include "kovra/procs/settings.h"
#include "kovra/procs/stock/stock_enquiries.h"
#include "kovra/stock/enquiries/enquiries.h"
#include "kovra/stock/stock.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"
#include "platform/dataset/memory_dataset.h"

namespace kovra {
namespace {

// Used for the metre and weight figures of the item and for both quantity columns of Stock Detail,
// so a change here shows in both windows.
constexpr char kFigures[] = ",0.00;-,0.00";
constexpr QRgb kIncTab = 0xF0CAA6;

// The columns of a month grid: its label, then six months.
constexpr Column<QString> kLabel{"Label"};
// Named by position and not by month, so that both halves of a year can share them: Month3 is
// September in a first-half grid and March in a second-half one. The captions carry the real
// names, and MonthOf turns a position back into a month.
const std::array<Column<QString>, 6> kMonthColumns{Column<QString>("Month1"), Column<QString>("Month2"),
                                                   Column<QString>("Month3"), Column<QString>("Month4"),
                                                   Column<QString>("Month5"), Column<QString>("Month6")};
// The order is tied to the cases of CellText, and the count to the five rows that Fill appends and
// the grid shows; a new label needs all of them changed together.
const char* const kRowLabels[] = {"Sales Unit", "Sales $", "Costs $", "GP $", "GP %"};

// A read-only figure of the item, or an empty box where the user may not see it.
LineEditor* Figure(Field& field, bool allowed = true) {
    // The blank box takes only its name from the field and is not bound to it, so the figure never
    // reaches the control, while the form keeps its caption and its shape.
    if (!allowed) {
        LineEditor* blank = EditorFor(FieldType::String, "e" + field.Name()).release();
        blank->SetReadOnly();
        blank->setFocusPolicy(Qt::NoFocus);
        return blank;
    }
    return Shown(field);
}

// Half a year of one financial year: July to December, or January to June.
class MonthGrid {
public:
    // The grid is handed months_ before that has any columns; they are set here, ahead of the Add
    // calls that name them.
    MonthGrid(const QString& name, bool secondHalf) : secondHalf_(secondHalf), grid_(name, months_) {
        std::vector<AnyColumn> columns{kLabel};
        columns.insert(columns.end(), kMonthColumns.begin(), kMonthColumns.end());
        months_.SetColumns(FieldDefsOf(columns));
        // The label column's caption stays empty until Fill writes the year into it, and Year
        // reads it back from there.
        year_ = &grid_.Add(kLabel, "");
        static const char* const kNames[] = {"Jul", "Aug", "Sep", "Oct", "Nov", "Dec",
                                             "Jan", "Feb", "Mar", "Apr", "May", "Jun"};
        // The names run in financial-year order, so the second half starts six further on: m = 2
        // gives index 2, Sep, or index 8, Mar.
        for (int m = 0; m < 6; ++m)
            grid_.Add(kMonthColumns[m], kNames[m + (secondHalf ? 6 : 0)]).SetAlignment(Qt::AlignRight).SetWidth(12);
        // The five rows only make sense in their fixed order, and a click on a header is taken by
        // StockInfoWindow to open a month, so the grid must not sort.
        grid_.SetTools({.sorting = false, .customising = false});
        grid_.SetRowsShown(5);
    }

    Grid& View() { return grid_; }
    // The caption is the only place where the year is kept. Before the first Fill it is empty and
    // toInt gives 0, which OpenMonth takes as nothing to open.
    int Year() const { return year_->Caption().toInt(); }
    // The month, from 1, of the grid's column; 0 for the label's.
    int MonthOf(const GridColumn* column) const {
        // Matches by column name, so a null column falls through to 0 like the label's. Month3 has
        // m = 2, which gives 3 (March) in the second half and 9 (September) in the first.
        for (int m = 0; m < 6; ++m) {
            if (column && column->Name() == kMonthColumns[m].Name())
                return secondHalf_ ? m + 1 : m + 7;
        }
        return 0;
    }

    // Rebuilds all five rows from scratch. The year is the calendar year of these six months, not
    // the financial year, and the span must hold at least six entries because it is indexed
    // without a check.
    void Fill(int year, const std::span<const std::optional<MonthSales>> months) {
        year_->SetCaption(QString::number(year));
        months_.Clear();
        for (int row = 0; row < 5; ++row) {
            months_.Append();
            months_.Set(kLabel, kRowLabels[row]);
            for (int m = 0; m < 6; ++m) {
                // A month without figures leaves its cells unset, so that it reads as blank and
                // not as a month that sold 0.00.
                if (const std::optional<MonthSales>& sales = months[m])
                    months_.Set(kMonthColumns[m], CellText(*sales, row));
            }
            months_.Post();
        }
        // Appending leaves the dataset on its last row; this takes it back to the first.
        months_.First();
    }

private:
    // Every column is text, because a single month column holds units, money and a percentage one
    // below the other, each already formatted by CellText.
    static FieldDefs FieldDefsOf(const std::vector<AnyColumn>& columns) {
        FieldDefs defs;
        for (const AnyColumn& column : columns)
            defs.push_back({column.Name(), FieldType::String, 30});
        return defs;
    }

    // Takes the row's position in kRowLabels. The default case is the last row, the margin, which
    // is written with the sign in front: 25 becomes "% 25.00".
    static QString CellText(const MonthSales& sales, int row) {
        switch (row) {
            case 0: return FormatFixed(sales.units, 2);
            case 1: return FormatMoney(sales.sales);
            case 2: return FormatMoney(sales.cost);
            case 3: return FormatMoney(sales.profit);
            default: return "% " + FormatFixed(sales.margin, 2);
        }
    }

    bool secondHalf_;
    // Must stay declared ahead of grid_, which is constructed from it; members are initialised in
    // the order of their declaration.
    MemoryDataset months_;
    Grid grid_;
    GridColumn* year_ = nullptr;
};

// The single record in tStock drives the window: the boxes are bound to its fields, tSuggestions
// is its detail, and the buttons and sales grids ask it for the id. The month grids and the
// margins are worked out and do not follow the record, so whoever moves the range must also call
// Recalculate.
class StockInfoWindow : public KovraWindow {
public:
    StockInfoWindow(Office& office, int stockId) : KovraWindow(office, Windows::StockInfo.name, "Stock Information") {
        // Comes before LayOut, which binds boxes to the Derived fields of tStock.
        AddStockListFields(company_, tStock);
        tStock.SetRange({stockId});
        // The suggestions hold just the id of the other item. Both grid columns are calculated
        // from it, the id as text and the description by a lookup for each row.
        tSuggestions.AddCalculated(kStockAlt,
                                   [this] { return QString::number(tSuggestions.Get(StockSuggestions.StockIdZ)); });
        tSuggestions.AddCalculated(kAltDescription, [this] {
            return company_.Lookup(Stock.Description, {tSuggestions.Get(StockSuggestions.StockIdZ)});
        });
        SetPreferredSize(940, 470);
        LayOut();
        // The sales of three financial years are read only once the window is up, so the month
        // grids and margins hold no figures before that.
        AfterShow += [this] { Recalculate(); };
        // Has to follow LayOut: until the pages have been added there is no tab to select. The
        // index is kept per user under the window's object name.
        pcPrices.setCurrentIndex(UserSettings().ReadInteger(objectName(), kPriceTab));
        BeforeClose += [this] { UserSettings().WriteInteger(objectName(), kPriceTab, pcPrices.currentIndex()); };
    }

    // Points the open window at another item. The new range alone would leave the old item's sales
    // and margins standing.
    void Reopen(int stockId) {
        tStock.SetRange({stockId});
        Recalculate();
    }

private:
    static constexpr char kPriceTab[] = "pcPrices_TabIndex";
    static constexpr Column<QString> kStockAlt{"StockAlt"};
    static constexpr Column<QString> kAltDescription{"AltDescription"};

    int StockId() const { return tStock.Get(Stock.StockId); }
    Field& F(const AnyColumn& column) { return tStock.FieldOf(column); }

    void LayOut() {
        // The rights are read once, while the window is built, so a right changed later shows only
        // in a window opened afterwards.
        const bool cost = May(Rights.SeeCostPrice);
        const bool wholesale = May(Rights.SeeWholesalePrice);
        const bool sales = May(Rights.SeeStockSales);
        for (const AnyColumn& column : {AnyColumn(Derived::MetresPerBox), AnyColumn(Derived::MetresPerPallet),
                                        AnyColumn(Derived::MetreWeight), AnyColumn(Derived::PalletWeight)})
            F(column).SetDisplayFormat(kFigures);

        const auto red = [this](const AnyColumn& column) {
            auto* label = new Label("l" + column.Name(), F(column));
            label->SetAlert().SetBold();
            return label;
        };
        auto* note = new QLabel("Stock sales information is EX GST and includes invoices and credits.");
        note->setVisible(sales);
        const LayoutItem heading =
            Across{"Stock Id",     red(Stock.StockId),         "Description", red(Stock.Description),
                   "Manufacturer", red(Derived::Manufacturer), Stretch,       note};

        // These boxes show the item's flags and are disabled, so a click cannot change the record
        // they are bound to.
        const auto check = [this](const QString& caption, const AnyColumn& column) {
            CheckBox* box = BoundCheck(caption, F(column));
            box->setEnabled(false);
            return box;
        };
        Form details{
            {"Manufacturer", Figure(F(Derived::Manufacturer)), "Stock Group", Figure(F(Derived::StockGroup)), "Size",
             Figure(F(Derived::Size))},
            {"Box Weight", Figure(F(Stock.BoxWeight)), "Boxes Per Pallet", Figure(F(Stock.BoxesPerPallet)),
             "Default Unit", Figure(F(Derived::UnitDesc))},
            {"Min. Level", Figure(F(Stock.MinLevel)), "Max. Level", Figure(F(Stock.MaxLevel)), "Maximum Discount",
             Figure(F(Stock.MaxDiscount))},
            {"Measure Unit", Figure(F(Stock.MeasureUnit)), "Measure1", Figure(F(Stock.Measure1)), "",
             check("On Sale", Stock.OnSale)},
            {"Date Created", Figure(F(Stock.DateCreated)), "Discontinued", Figure(F(Stock.DateDiscontinued)), "",
             Across{check("Unavailable", Stock.Unavailable), check("Hide Stock Item", Stock.Hide)}},
            {"Meters Conv.", Figure(F(Stock.MConv)), "Pieces Conv.", Figure(F(Stock.PConv)), GetPeiCaption(company_),
             Figure(F(Derived::PeiCode))},
            {"Supp. Part No", Figure(F(Stock.SuppPartNo)), "Lead Time (Days)", Figure(F(Stock.LeadTime)),
             "Variance Guide", Figure(F(Derived::Variance))},
            {"Qty In Box", Figure(F(Stock.QtyInBox)), "Slip Rating", Figure(F(Derived::RRating)), "Tax Code",
             Figure(F(Derived::TaxAmount))},
            {"Metres / Box", Figure(F(Derived::MetresPerBox)), "Metres / Pallet", Figure(F(Derived::MetresPerPallet)),
             "Metre Weight", Figure(F(Derived::MetreWeight))},
            {"Faces", Figure(F(Stock.Faces)), "Sub Description", Figure(F(Stock.SubDescription)), "Pallet Weight",
             Figure(F(Derived::PalletWeight))},
            {"", check("Sold By The Full Box Only", Stock.cbFullBoxOnly)},
        };

        // The order of these pages matters twice: the colours below go to pages 1 and 2 by number,
        // and the users' saved tab index counts the same way. A page put in front would shift
        // both.
        pcPrices.Add("Prices  (Ex GST)", Prices(false, cost, wholesale));
        pcPrices.Add("Prices  (Inc GST)", Prices(true, cost, wholesale));
        auto* notes = new MemoEdit("eRemarks", F(Stock.Remarks));
        notes->SetReadOnly();
        pcPrices.Add("Stock Notes", notes);
        pcPrices.widget(1)->setStyleSheet(QString("background-color: %1").arg(QColor(kIncTab).name()));
        pcPrices.widget(2)->setStyleSheet(QString("background-color: %1").arg(QColor(kMoneyGreen).name()));

        pButtons.With(Stack{bShades, bOnHold, bOnOrder, bLocation, bDetails, Stretch});
        // Lets eventFilter see presses on the panel itself, which work out the margins again.
        pButtons.installEventFilter(this);
        bLocation.setEnabled(office_.Has(Windows::ShadeLocations.name));
        pcMain.Add("Stock Information", Across{Stack{details, pcPrices}, pButtons});

        Tabs* years = new Tabs("pcYears");
        const char* const kYears[] = {"This Year", "Last Year", "Previous Year"};
        // The index y is the age of the year: 0 this year, 1 last year, 2 the one before.
        // FillGrids uses the same index into the result of FinancialYearsOfSales, so captions,
        // grid arrays and result must keep one order.
        for (int y = 0; y < 3; ++y) {
            for (MonthGrid* half : {&firstHalves_[y], &secondHalves_[y]}) {
                // Only the focused column counts here; whichever of the five rows is activated,
                // the same month opens. The captured pointer goes to an element of a member array,
                // which does not move while the window lives.
                half->View().Activated += [this, half] { OpenMonth(*half, half->View().FocusedColumn()); };
                if (auto* header = half->View().findChild<QHeaderView*>())
                    connect(header, &QHeaderView::sectionClicked, this, [this, half](int section) {
                        // The section number is used directly as the index of the column. Section
                        // 0 is the label column, whose month is 0, so a click on the year does
                        // nothing.
                        Guarded([&] { OpenMonth(*half, half->View().Columns().at(section)); });
                    });
            }
            years->Add(kYears[y], Stack{firstHalves_[y].View(), secondHalves_[y].View(), Stretch});
        }
        pcMain.Add("Stock Sales Information", *years);
        // Page 1 is the sales page because it is added second to pcMain. Its tab is hidden without
        // the right to see sales, as is the note in the heading.
        pcMain.setTabVisible(1, sales);

        gAlternatives.Add(kStockAlt, "Alternate Stock Item").SetWidth(20);
        gAlternatives.Add(kAltDescription, "Description").SetWidth(60).SetGrows();
        pcMain.Add("Stock Item Alternatives", gAlternatives);

        Stack{heading, pcMain, Buttons{Stretch, CloseButton()}}.AttachTo(this);
        SetEscapeButton(CloseButton());  // a look at an item, put away as a dialog is
    }

    // Builds one of the two price pages and adds its margin labels to margins_, so it is to be
    // called once per page. Landed Cost has a single column and shows the same figure on both.
    LayoutItem Prices(bool withTax, bool cost, bool wholesale) {
        const QString tab = withTax ? "i" : "";
        Form prices{{"Landed Cost", Figure(F(Stock.LandCost), cost)},
                    {"Cost Price", Figure(F(withTax ? Stock.CostPriceInc : Stock.CostPrice), cost)}};
        // One selling price in both tax forms. The references go to the column definitions in
        // Stock, not to values, and the label goes into the name of the margin's control.
        struct Sell {
            QString caption;
            const TableColumn<double>& ex;
            const TableColumn<double>& inc;
            QString label;
            bool allowed;
        };
        // Gives the order of the rows on both pages. The captions of the four numbered prices come
        // from the company, and only the wholesale price depends on a right.
        const Sell sells[] = {
            {"Wholesale Price", Stock.WholesalePrice, Stock.WholesalePriceInc, "Wholesale", wholesale},
            {"Retail Price", Stock.RetailPrice, Stock.RetailPriceInc, "Retail", true},
            {PriceLabel(company_, 1), Stock.Price1, Stock.Price1Inc, "Price1", true},
            {PriceLabel(company_, 2), Stock.Price2, Stock.Price2Inc, "Price2", true},
            {PriceLabel(company_, 3), Stock.Price3, Stock.Price3Inc, "Price3", true},
            {PriceLabel(company_, 4), Stock.Price4, Stock.Price4Inc, "Price4", true},
            {"Sale Price", Stock.SalePrice, Stock.SalePriceInc, "Sale", true}};
        for (const Sell& sell : sells) {
            // The text is a starting value that CalcGP replaces once the window has been shown.
            // The added "i" keeps the names apart between the pages: gpRetail and gpiRetail.
            auto* margin = new Label("gp" + tab + sell.label, "100.00 %");
            margin->SetAlignRight();
            margin->setVisible(May(Rights.SeeGrossMargin));
            // The address kept is that of the column in Stock, not of the local Sell, so it stays
            // valid after the array has gone.
            margins_.push_back({margin, &(withTax ? sell.inc : sell.ex), withTax});
            prices.Add({sell.caption, Figure(F(withTax ? sell.inc : sell.ex), sell.allowed), margin});
        }
        auto* page = new QWidget;
        Stack{prices, Stretch}.AttachTo(page);
        return page;
    }

    bool eventFilter(QObject* watched, QEvent* event) override {
        // Only presses are acted on, and the event still goes to the base class below, so the
        // panel handles it as usual.
        if (watched == &pButtons && event->type() == QEvent::MouseButtonPress)
            Guarded([this] { CalcGP(); });
        return KovraWindow::eventFilter(watched, event);
    }

    // Brings everything that is not bound to tStock up to date with its current record. It runs
    // after the window is shown and after each Reopen.
    void Recalculate() {
        const WaitCursor busy;
        FillGrids();
        CalcGP();
    }

    // Price and cost are taken on the same tax basis. At 10 % tax, a cost of 100 and a price of
    // 150 become 110 and 165; setting 165 against 100 would overstate the margin.
    void CalcGP() {
        for (const Margin& margin : margins_) {
            const double cost = tStock.Get(margin.withTax ? Stock.CostPriceInc : Stock.CostPrice);
            margin.label->SetText(MarginText(tStock.Get(*margin.price), cost));
        }
    }

    // A financial year spans two calendar years, so the second half is labelled one year later: a
    // startYear of 2023 gives July to December 2023 and January to June 2024. The split relies on
    // twelve months with July first.
    void FillGrids() {
        const std::array<FinancialYearSales, 3> years = FinancialYearsOfSales(company_, StockId());
        for (int y = 0; y < 3; ++y) {
            const std::span<const std::optional<MonthSales>> months(years[y].months);
            firstHalves_[y].Fill(years[y].startYear, months.first(6));
            secondHalves_[y].Fill(years[y].startYear + 1, months.last(6));
        }
    }

    // The invoices of one month, by their invoice date.
    void OpenMonth(const MonthGrid& grid, const GridColumn* column) {
        // Month 0 means the label column or no column at all, and year 0 a grid not yet filled;
        // neither has a month to open. The year is already the calendar year, so March under 2024
        // asks for 1 to 31 March 2024.
        const int month = grid.MonthOf(column);
        const int year = grid.Year();
        if (month == 0 || year == 0 || !office_.Has(Windows::ItemUsage.name))
            return;
        const Date first(year, month, 1);
        office_.Open(Windows::ItemUsage, {.stockId = StockId(), .from = first, .to = first.EndOfMonth()});
    }

    // What CalcGP needs to refresh one label: the selling price to read, and which cost to set it
    // against.
    struct Margin {
        Label* label;
        const TableColumn<double>* price;
        bool withTax;
    };

    // The order of these members matters: tSuggestions is made from tStock, and gAlternatives
    // further down from tSuggestions.
    CompanyTable& tStock = Table(Stock);
    CompanyTable& tSuggestions = DetailTable(StockSuggestions, tStock, {Stock.StockId});
    std::vector<Margin> margins_;
    // The elements are built in place in the array. They must not be copied or moved afterwards,
    // since year_ points to a column of its own grid and LayOut's handlers hold their addresses.
    std::array<MonthGrid, 3> firstHalves_{MonthGrid("gThisYear1", false), MonthGrid("gLastYear1", false),
                                          MonthGrid("gPreviousYear1", false)};
    std::array<MonthGrid, 3> secondHalves_{MonthGrid("gThisYear2", true), MonthGrid("gLastYear2", true),
                                           MonthGrid("gPreviousYear2", true)};
    Grid gAlternatives{"gAlternatives", tSuggestions};
    Tabs pcMain{"pcMain"};
    Tabs pcPrices{"pcPrices"};
    Panel pButtons{"pButtons"};
    // The id is read when the button is pressed, not when it is made, so after a Reopen the
    // buttons act on the new item.
    Button bShades{"bShades", "&Shades", [this] { office_.Ask(Windows::ShadeDetails, StockId()); }};
    Button bOnHold{"bOnHold", "On &Hold", [this] { office_.Open(Windows::OnHoldDetails, StockId()); }};
    Button bOnOrder{"bOnOrder", "On &Order", [this] { office_.Open(Windows::OnOrderDetails, StockId()); }};
    Button bLocation{"bLocation", "&Location", [this] { office_.Ask(Windows::ShadeLocations, StockId()); }};
    Button bDetails{"bDetails", "Details", [this] { office_.Open(Windows::StockDetail, StockId()); }};
};

// What can be sold now, and what comes in when.
class StockDetailWindow : public KovraWindow {
public:
    // The heading boxes come from tStock, while the grid shows rows held in memory, which
    // BuildData fills once the window is up.
    StockDetailWindow(Office& office, int stockId)
        : KovraWindow(office, Windows::StockDetail.name, "Stock Details"), stockId_(stockId) {
        AddStockListFields(company_, tStock);
        tStock.SetRange({stockId});
        tDetails.SetColumns({{kRowId.Name(), FieldType::String, 10},
                             {kDescription.Name(), FieldType::String, 100},
                             {kTranNo.Name(), FieldType::Integer},
                             {kIncoming.Name(), FieldType::String, 12},
                             {kInOut.Name(), FieldType::Float},
                             {kAvailable.Name(), FieldType::Float},
                             {kConfirmed.Name(), FieldType::Integer}});
        // Read after SetRange, as it needs the item's record. It only picks the heading, pieces or
        // square metres; the quantities themselves are not converted.
        const bool pieces = tStock.Get(Stock.Unit) == "P";
        gDetails.Add(kDescription, "Details").SetWidth(56).SetGrows().SetStyle([this] { return DetailsStyle(); });
        // A row that belongs to no purchase order carries 0 as its number, and the cell is then
        // left empty.
        gDetails.Add(kTranNo, "Purchase Order No").SetWidth(10).SetVisibleWhen([this] {
            return tDetails.Get(kTranNo) != 0;
        });
        gDetails.Add(kIncoming, "ETA Incoming\nStock").SetWidth(12).SetStyle([this] { return IncomingStyle(); });
        gDetails.Add(kInOut, pieces ? "In Stock and On Order (pce)" : "In Stock\nOrders &\nOn Order (m²)")
            .SetFormat(kFigures)
            .SetWidth(14)
            .SetStyle([this] { return tDetails.Get(kRowId) == "0005" ? CellStyle{.bold = true} : CellStyle{}; });
        gDetails.Add(kAvailable, "Stock Available\nAt Present").SetFormat(kFigures).SetWidth(14).SetStyle([this] {
            return AvailableStyle();
        });
        // The rows read from top to bottom as one statement, in the order that StockAvailability
        // returns them, so sorting would break them up.
        gDetails.SetTools({.sorting = false});
        gDetails.SetRowsShown(16);
        SetPreferredSize(900, 600);
        Stack{
            Form{{"Product Code", Shown(tStock.FieldOf(Stock.StockId)), "Description",
                  Shown(tStock.FieldOf(Stock.Description)), "Size", Shown(tStock.FieldOf(Derived::Size))}},
            pb,
            gDetails,
            Across{Stack{Paragraph("Notes:"),
                         Paragraph("** If there is enough stock for customer, check shades to ensure order can be "
                                   "filled within one shade."),
                         Paragraph("** If \"Stock Availability to Sell Now\" is Negative, check with Stock Allocation "
                                   "Officer before notifying customer."),
                         Paragraph("** If you have any doubts, always ask Stock Allocation Officer to confirm "
                                   "outcome.")},
                   Stack{"Colour Reference For Shipments:", Legend(Qt::red, "Confirmed Arrival Dates In Red."),
                         Legend(kMoneyGreen, "Confirmed In Transit In Green."),
                         Legend(Qt::white, "Unconfirmed Pending Shipments In White")}},
            Buttons{bShades, bOnHold, bOnOrder, Stretch, CloseButton()},
        }
            .AttachTo(this);
        SetEscapeButton(CloseButton());
        pb.hide();
        AfterShow += [this] { BuildData(); };
    }

    // The rows stay those of the item that the window was opened for.
    void Reopen(int) {}

private:
    static constexpr Column<QString> kRowId{"RowId"};
    static constexpr Column<QString> kDescription{"Description"};
    static constexpr Column<int> kTranNo{"TranNo"};
    static constexpr Column<QString> kIncoming{"IncomingStock"};
    static constexpr Column<double> kInOut{"StockInOut"};
    static constexpr Column<double> kAvailable{"StockAvailable"};
    static constexpr Column<int> kConfirmed{"POConfirmed"};

    // Copies the availability as of today into tDetails. The rows are fetched before the bar
    // starts, since their number sets its length, so the bar measures the copying and not the
    // reading.
    void BuildData() {
        const WaitCursor busy;
        tDetails.Clear();
        const std::vector<AvailabilityRow> rows = StockAvailability(company_, stockId_, Today());
        pb.show();
        pb.Start(static_cast<int>(rows.size()));
        // Hides the bar however the function is left, also when an exception cuts the loop short.
        const auto hide = qScopeGuard([this] { pb.hide(); });
        for (const AvailabilityRow& row : rows) {
            tDetails.Append();
            tDetails.Set(kRowId, row.rowId);
            tDetails.Set(kDescription, row.description);
            tDetails.Set(kTranNo, row.tranNo);
            // An arrival date belongs to purchase orders only, and one without a date stays blank.
            // IncomingStyle then gives the cell no colour either.
            if (row.tranNo != 0 && !row.expected.IsZero())
                tDetails.Set(kIncoming, DateToStr(row.expected));
            // Quantity and available are optional, and an absent one leaves the cell unset, which
            // keeps "does not apply" apart from a real 0.00.
            if (row.quantity)
                tDetails.Set(kInOut, *row.quantity);
            if (row.available)
                tDetails.Set(kAvailable, *row.available);
            tDetails.Set(kConfirmed, row.poConfirmed);
            tDetails.Post();
            pb.Step();
        }
        tDetails.First();
    }

    // The styles read the current row of tDetails. The ids are those set by StockAvailability, so
    // a change to its numbering has to be followed here and in the test for "0005" in the
    // constructor.
    CellStyle DetailsStyle() const {
        return IsOneOf(tDetails.Get(kRowId), {"0001", "0002", "0005", "0007", "0009"}) ? CellStyle{.bold = true}
                                                                                       : CellStyle{};
    }

    // Exactly zero is neither good nor bad news and keeps the plain style.
    CellStyle AvailableStyle() const {
        const double available = tDetails.Get(kAvailable);
        if (available > 0)
            return {.text = Qt::darkGreen, .bold = true};
        return available < 0 ? CellStyle{.text = Qt::red, .bold = true} : CellStyle{};
    }

    // The colours must agree with the legend in the constructor: 1 is confirmed in transit, green;
    // 2 a confirmed arrival date, red; any other value an unconfirmed shipment, white.
    CellStyle IncomingStyle() const {
        if (tDetails.Get(kIncoming).isEmpty())
            return {};
        switch (tDetails.Get(kConfirmed)) {
            case 1: return {kMoneyGreen, Qt::black, true};
            case 2: return {Qt::red, Qt::white, true};
            default: return {Qt::white, Qt::black, true};
        }
    }

    // Constant, in keeping with the empty Reopen: rows, heading and buttons stay on one item for
    // the life of the window.
    const int stockId_;
    CompanyTable& tStock = Table(Stock);
    MemoryDataset tDetails;
    ProgressBar pb{"pb"};
    Grid gDetails{"gDetails", tDetails};
    Button bShades{"bShades", "&Shades", [this] { office_.Ask(Windows::ShadeDetails, stockId_); }};
    Button bOnHold{"bOnHold", "On &Hold", [this] { office_.Open(Windows::OnHoldDetails, stockId_); }};
    Button bOnOrder{"bOnOrder", "On &Order", [this] { office_.Open(Windows::OnOrderDetails, stockId_); }};
};

}  // namespace

// Both classes are local to this file, so other code reaches them only through the registry. The
// Details button relies on the second entry.
void RegisterStockInfo(WindowRegistry& registry) {
    registry.Add<StockInfoWindow>(Windows::StockInfo);
    registry.Add<StockDetailWindow>(Windows::StockDetail);
}

}  // namespace kovra
