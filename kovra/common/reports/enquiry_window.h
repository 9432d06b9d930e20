#pragma once

// An enquiry: the rows of one query, or of a live table, in a read-only grid, restricted by the filters above it, with
// the grid's Customise menu, its remembered layout and what Enter opens. Its filters are the reports' (filters.h): each
// carries its column or its conditions, so no value is ever written into the query's text.
//
//     EnquiryDefinition{
//         .window = "feStaffSales",
//         .caption = "Staff Sales Enquiry",
//         .filters = {Filters::DateRange{"Tran.TranDate"},
//                     Filters::Lookup{"eStaff", "Salesperson", Lists::Staff, "Tran.StaffId"}},
//         .select = "SELECT Tran.TranNo, Tran.TranType, ... FROM Tran INNER JOIN Debtors ON ...",
//         .order = "ORDER BY Tran.TranNo",
//         .grid = "gSales",
//         .columns = {{"TranNo", "Tran No", 9}, {"Customer", "Customer", 28, {}, EnquiryColumn::Grows},
//                     {"TranTotal", "Tran Total", 13, kMoney}, {"OrderNo", "Order No", 0, {}, EnquiryColumn::Hidden}},
//         .opens = [](Office& office, const Dataset& row) { ... },
//     }

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include "kovra/common/kovra_window.h"
#include "kovra/common/reports/filters.h"
#include "platform/dataset/memory_dataset.h"

namespace kovra {

struct EnquiryColumn {
    enum Shown { Visible, Hidden, Grows };

    QString field;
    QString caption;  // the field's name when empty
    int width = 0;    // in characters; 0: the grid's own
    QString format;
    Shown shown = Visible;  // a hidden one is brought out with "Customise Columns"
    Qt::Alignment alignment = {};
    Summary summary = Summary::None;  // in the footer
    QString summaryFormat;            // empty: `format`
    std::function<CellStyle(Company& company, const Dataset& row)> style;
    bool searched = true;  // by the grid's find text
};

// The rows of a table in the order of one of its indexes, kept live: the grid shows them as they change.
struct EnquiryTable {
    using Range = std::function<Values(const FilterPanel& filters)>;

    EnquiryTable() = default;
    template <typename Index>
    EnquiryTable(const Index& index, Range range = {})
        : index(&static_cast<const TableIndex&>(index)), range(std::move(range)) {}

    const TableIndex* index = nullptr;
    // The start of the key that the rows share, from the filters; none: all rows, or those of a master.
    Range range;
};

// The rows of the focused row, in a grid beneath the rows' own across a splitter.
struct EnquiryDetail {
    EnquiryTable table;
    FieldNames masterFields;
    std::function<void(Dataset& rows, Company& company)> fields;
    const char* grid;
    std::vector<EnquiryColumn> columns;
    std::function<void(Office& office, const Dataset& row)> opens;
    const char* splitter;
    int percent = 70;  // the rows' share of the height
};

// Where the rows are shown on tabs, each in a grid of the same columns: one tab.
struct EnquiryView {
    QString caption;
    const char* grid;       // the first tab's is the definition's grid
    Conditions conditions;  // beside the others, while the tab is in front
};

// All that one enquiry window differs in from the others.
struct EnquiryDefinition {
    const char* window;  // its key in the registry, and its object name
    QString caption;

    std::vector<Filter> filters;

    // Ends before the WHERE clause.
    QString select;
    // In place of a query: a table whose filter is the conditions. A window on one master row ranges it with
    // ShowRowsOf.
    EnquiryTable table;
    Conditions conditions;  // always, beside the filters'
    // Where the conditions depend on the filters in more than their columns (a date column chosen by a tick).
    std::function<Conditions(const FilterPanel&)> where;
    QString order;  // with any GROUP BY
    // Calculated and look-up fields, added to the query or the table once, before it is first opened.
    std::function<void(Dataset& rows, Company& company)> fields;
    // Where the rows are worked on after they are read (the lines of one order made one), the grid shows a copy of
    // them in memory, which this is given after each read.
    std::function<void(MemoryDataset& rows, const FilterPanel& filters)> rework;

    const char* grid = "gList";
    std::vector<EnquiryColumn> columns;
    std::vector<EnquiryView> views;  // none: the one grid without tabs
    const char* tabs = "pcPages";
    std::optional<EnquiryDetail> detail;  // with the grid, or on the first tab
    Grid::Tools tools;
    QStringList groupBy;      // fields of columns, as the grid groups them at the start
    bool keepsLayout = true;  // as the user leaves it, for the next time

    // Enter and a double click on a row; none: nothing opens.
    std::function<void(Office& office, const Dataset& row)> opens;
    bool customise = true;  // a menu on the grid offers "Customise Columns"; else the window gives it its own

    // When the rows are read: at the start and again on each change of a filter, or only on Refresh (and F5).
    enum class Runs { AtOnceAndOnChange, OnRefresh };
    Runs runs = Runs::AtOnceAndOnChange;
    QSize size{900, 560};
};

// Filters and buttons over the grid. A window that needs more derives from it and adds to the layout it is given.
class EnquiryWindow : public KovraWindow {
public:
    EnquiryWindow(Office& office, EnquiryDefinition definition);

    // Reads the rows afresh, keeping the focus on the row at the same place where there still is one. A filter that
    // refuses says why, and the rows stay as they were.
    virtual void Refresh();
    Dataset& Rows();
    Grid& RowsGrid() { return grid_; }

protected:
    // The panel of the filters beside a column of the buttons (Refresh where the rows are read only on it, then Close),
    // over the grid. Called once, as the window is first shown, so that a derived window may place the parts itself,
    // or add to them.
    virtual void Arrange(QWidget& filters);
    // Those of the definition and of the filters; a window on one item adds the item's.
    virtual Conditions Where() const;

    const EnquiryDefinition& Definition() const { return definition_; }
    // The form of the filters, to which a window may add lines of its own, aligned with theirs.
    Form& FiltersForm() { return filtersForm_; }
    // The table's rows become those of `master`'s current row: those whose index begins with `masterFields`.
    void ShowRowsOf(Dataset& master, FieldNames masterFields);

private:
    const EnquiryDefinition definition_;

protected:
    FilterPanel filters_{office_, *this};
    CompanyQuery query_{company_};
    MemoryDataset memory_;
    std::unique_ptr<CompanyTable> table_;
    // Before the grids that they hold, so that those go first.
    std::unique_ptr<Tabs> tabs_;
    std::unique_ptr<Splitter> splitter_;
    Grid grid_;
    std::vector<std::unique_ptr<Grid>> views_;  // the grids of the other tabs
    std::unique_ptr<CompanyTable> detail_;
    std::unique_ptr<Grid> detailGrid_;
    Menu pmGrid;
    Command pmCustomise{"pmCustomise", "Customise Columns", [this] { grid_.ChooseColumns(); }};
    Button bRefresh{"bRefresh", "Refresh", [this] { Refresh(); }};

private:
    void AddColumnsOnce();
    void AddColumns(Grid& grid, const std::vector<EnquiryColumn>& columns, std::vector<const GridColumn*>* grouped);
    void Opens(Grid& grid, Dataset& rows, const std::function<void(Office&, const Dataset&)>& opens);
    // The grid, or the tabs or the splitter that hold it.
    LayoutItem RowsArea();

    QWidget filtersPanel_;
    Form filtersForm_;
    bool arranged_ = false;
    bool columnsAdded_ = false;
};

void AddEnquiries(WindowRegistry& registry, const std::vector<EnquiryDefinition>& definitions);

}  // namespace kovra
