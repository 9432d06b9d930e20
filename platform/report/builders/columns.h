#pragma once

#include <vector>

#include "platform/report/builders/look.h"

namespace platform::report {

// One column of a table. `value` is an expression, most often the name of a field.
struct TableColumn {
    QString heading;
    QString value;
    double width = 0;  // 0: it shares what the others leave, and wraps
    Align align = Align::Left;
    QString format;
    QString total;  // the expression in footers; empty for none
    bool checkBox = false;
    bool hideZero = false;
    Highlight highlight;

    TableColumn Summed() const { return WithTotal("Sum(" + value + ')'); }
    TableColumn WithTotal(const QString& expression) const;
    TableColumn Formatted(const QString& picture) const;
    TableColumn Centred() const;
    TableColumn WithoutZeros() const;
    TableColumn Highlighted(const Highlight& how) const;
};

TableColumn TextColumn(const QString& heading, const QString& value, double width = 0);
TableColumn NumberColumn(const QString& heading, const QString& value, double width = 18);
TableColumn QuantityColumn(const QString& heading, const QString& value, double width = 20);
TableColumn MoneyColumn(const QString& heading, const QString& value, double width = 22);
TableColumn DateColumn(const QString& heading, const QString& value, double width = 20);
TableColumn CheckColumn(const QString& heading, const QString& value, double width = 16);

// Columns side by side between two edges, as the items of a band. Columns that do not fit are narrowed alike.
class Table {
public:
    Table(std::vector<TableColumn> columns, double left, double right);

    // Headings on a tinted strip from `top` down; gives the bottom of the strip.
    double AddHeadings(Band& band, double top, const Style& style = look::kColumnHeading,
                       const QColor& fill = look::kTint) const;
    void AddCells(Band& band, double top = 0, const Style& style = look::kBody) const;
    // The totals, with `label` in the room before the first.
    void AddTotals(Band& band, double top, const QString& label) const;

    bool HasTotals() const;
    // Where the column with that heading lies in a row.
    QRectF BoxOf(const QString& heading) const;

private:
    std::vector<TableColumn> columns_;
    std::vector<QRectF> boxes_;
};

}  // namespace platform::report
