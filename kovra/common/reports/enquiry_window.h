#pragma once

// An enquiry: the rows of one query in a read-only grid, restricted by the filters above it, with the grid's Customise
// menu, its remembered layout and what Enter opens. Its filters are the reports' (filters.h): each carries its column
// or its conditions, so no value is ever written into the query's text.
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
//         .opens = OpensTran("TranNo", "TranType"),
//     }

#include <functional>
#include <optional>
#include <vector>

#include "kovra/common/kovra_window.h"
#include "kovra/common/reports/filters.h"

namespace kovra {

class EnquiryWindow;

struct EnquiryColumn {
    enum Shown { Visible, Hidden, Grows };

    QString field;
    QString caption;  // the field's name when empty
    int width = 0;    // in characters; 0: the grid's own
    QString format;
    Shown shown = Visible;  // a hidden one is brought out with "Customise Columns"
    Qt::Alignment alignment = {};
    std::optional<Summary> summary;  // in the footer, in `format`
    std::function<CellStyle(const Dataset& rows)> style;
};

// All that one enquiry window differs in from the others.
struct EnquiryDefinition {
    const char* window;  // its key in the registry, and its object name
    QString caption;
    QString section;  // of the user's settings, where its grid's layout is kept; empty: the window's name

    std::vector<Filter> filters;
    // Before the rows are read; refuses by throwing, as a report's check does.
    std::function<void(const FilterPanel&)> check;

    // Ends before the WHERE clause. `:Name` parameters in it are filled from the filter box of that name.
    QString select;
    Conditions conditions;  // always, beside the filters'
    // Where the conditions depend on the filters in more than their columns (a date column chosen by a tick).
    std::function<Conditions(const FilterPanel&)> where;
    QString order;  // with any GROUP BY
    // Calculated and look-up fields, added to the query before it is opened.
    std::function<void(Dataset& rows, Company& company)> fields;

    const char* grid = "gList";
    std::vector<EnquiryColumn> columns;
    Grid::Tools tools;
    QStringList groupBy;  // fields, as the grid groups them at the start

    // Enter and a double click on a row; none: nothing opens.
    std::function<void(EnquiryWindow& window, const Dataset& row)> opens;

    // When the rows are read: at the start, and again on each change of a filter or only on Refresh (F5).
    enum class Runs { AtOnceAndOnChange, OnRefresh, AtOnceAndOnRefresh };
    Runs runs = Runs::AtOnceAndOnChange;
    QSize size{900, 560};
};

// Opens the customer's or supplier's document of the row, by its number and kind, as the user's rights allow.
std::function<void(EnquiryWindow&, const Dataset&)> OpensTran(const QString& numberField, const QString& kindField);

// Filters and buttons over the grid. A window that needs more derives from it and adds to the layout it is given.
class EnquiryWindow : public KovraWindow {
public:
    EnquiryWindow(Office& office, EnquiryDefinition definition);

    // Reads the rows afresh, keeping the focused row where it is still there.
    void Refresh();
    Dataset& Rows() { return query_; }
    Grid& RowsGrid() { return grid_; }

protected:
    // The filters' form beside a column of the buttons (Refresh where it does not run on each change, then Close),
    // over the grid. Called once, before the window is first shown, so that a derived window may place the parts
    // itself, or add to them.
    virtual void Arrange(const Form& filters);

    const EnquiryDefinition& Definition() const { return definition_; }

    FilterPanel filters_{office_, *this};
    CompanyQuery query_{company_};
    Grid grid_;
    Menu pmGrid;
    Command pmCustomise{"pmCustomise", "Customise Columns", [this] { grid_.ChooseColumns(); }};
    Button bRefresh{"bRefresh", "Refresh", [this] { Refresh(); }};

private:
    void AddColumns();

    const EnquiryDefinition definition_;
    bool columnsAdded_ = false;
};

void AddEnquiries(WindowRegistry& registry, const std::vector<EnquiryDefinition>& definitions);

}  // namespace kovra
