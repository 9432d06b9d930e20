#pragma once

#include "platform/report/builders/columns.h"

namespace platform::report {

struct ListGroup {
    QString by;       // an expression; the rows must be sorted by it
    QString heading;  // a text with [expressions]
    bool newPage = false;
    QString totalLabel = "Total";
    QString summaryLabel;  // beside the totals when the rows are not printed; empty: the heading
    bool totals = true;    // a footer with the group's totals; without, the group only heads its rows
};

// The rows of a second dataset beneath each row of the list. That dataset must follow the list's own.
struct ListDetail {
    QString dataset;
    std::vector<TableColumn> columns;  // without headings, none are printed
    double indent = 10;
    QString printIf;
    bool required = false;  // a row of the list without these rows is left out, also of the totals
};

struct List {
    QString title;  // it and the subtitle are texts with [expressions]
    QString subtitle;
    QString dataset;
    bool landscape = false;
    std::vector<ListGroup> groups;  // outermost first
    std::vector<TableColumn> columns;
    ListDetail detail;
    QString rowsIf;  // when this does not hold, only the totals are printed
    QString totalLabel = "Report Total";
};

// An A4 list: title and column headings on each page, groups with their totals, the report's totals, and a footer.
Design ListDesign(const List& list);

// Its page header without column headings, for designs that are not a table.
Band TitleHeader(const QString& title, const QString& subtitle, double width);

}  // namespace platform::report
