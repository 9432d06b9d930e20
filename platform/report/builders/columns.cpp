/*
 * Lays columns out between two edges and turns them into the items of a band. The Table
 * constructor works out one box per column, in column order and with its top at 0; AddHeadings,
 * AddCells and AddTotals move those boxes down to where they are wanted. Headings, rows and totals
 * therefore line up when they come from the same Table, or from equal columns and edges. The
 * modifiers of TableColumn return changed copies, so they can be chained.
 */
#include "platform/report/builders/columns.h"

#include <cassert>

#include "platform/report/expression/term.h"
#include "platform/report/layout/ink.h"

namespace platform::report {
namespace {

// The floor holds before the table is scaled to fit, so a sharing column in a crowded table can
// still end up narrower.
constexpr double kLeastSharedWidth = 30;

template <typename Member>
TableColumn With(TableColumn column, Member TableColumn::*member, const Member& value) {
    column.*member = value;
    return column;
}

// The expression is put in brackets, so that Qty becomes [Qty]; an empty one gives an empty text
// and not a pair of brackets.
Item Cell(const TableColumn& column, const QRectF& box, const QString& expression, const Style& style) {
    Item cell =
        look::Text(box, expression.isEmpty() ? QString() : '[' + expression + ']', look::Aligned(style, column.align));
    cell.format = column.format;
    cell.hideZero = column.hideZero;
    return cell;
}

}  // namespace

TableColumn TableColumn::WithTotal(const QString& expression) const {
    return With(*this, &TableColumn::total, expression);
}

TableColumn TableColumn::Formatted(const QString& picture) const {
    return With(*this, &TableColumn::format, picture);
}

TableColumn TableColumn::Centred() const {
    return With(*this, &TableColumn::align, Align::Centre);
}

TableColumn TableColumn::WithoutZeros() const {
    return With(*this, &TableColumn::hideZero, true);
}

TableColumn TableColumn::Highlighted(const Highlight& how) const {
    return With(*this, &TableColumn::highlight, how);
}

TableColumn TextColumn(const QString& heading, const QString& value, double width) {
    return {heading, value, width};
}

TableColumn NumberColumn(const QString& heading, const QString& value, double width) {
    return {heading, value, width, Align::Right, "0"};
}

TableColumn QuantityColumn(const QString& heading, const QString& value, double width) {
    return {heading, value, width, Align::Right, "#,##0.00"};
}

TableColumn MoneyColumn(const QString& heading, const QString& value, double width) {
    return {heading, value, width, Align::Right, kMoneyFormat};
}

TableColumn DateColumn(const QString& heading, const QString& value, double width) {
    return {heading, value, width};
}

TableColumn CheckColumn(const QString& heading, const QString& value, double width) {
    return {.heading = heading, .value = value, .width = width, .align = Align::Centre, .checkBox = true};
}

Table::Table(std::vector<TableColumn> columns, double left, double right) : columns_(std::move(columns)) {
    double fixed = 0;
    for (const TableColumn& column : columns_)
        fixed += column.width;
    const auto sharing = static_cast<double>(std::ranges::count(columns_, 0.0, &TableColumn::width));
    // Between 0 and 190, fixed columns of 20 and 30 leave 140, so two sharing columns get 70 each.
    const double share = sharing > 0 ? std::max((right - left - fixed) / sharing, kLeastSharedWidth) : 0;
    // Never above 1, so fixed columns are not stretched to fill the room. If the fixed ones take
    // 180 of 190 and one column shares, its share is raised from 10 to 30, and everything is
    // scaled by 190 / 210, about 0.9.
    const double scale = std::min((right - left) / (fixed + share * sharing), 1.0);
    for (const TableColumn& column : columns_) {
        boxes_.emplace_back(left, 0, (column.width > 0 ? column.width : share) * scale, look::kRowHeight);
        left = boxes_.back().right();
    }
}

double Table::AddHeadings(Band& band, double top, const Style& style, const QColor& fill) const {
    const Ink ink(style);
    // The heading that wraps into the most lines sets the height for the whole row.
    qsizetype lines = 1;
    for (size_t i = 0; i < columns_.size(); ++i)
        lines = std::max(lines, LineCount(ink.Wrap(columns_[i].heading, boxes_[i].width())));
    const double height = std::ceil(ink.BoxHeight(lines) + 1);
    for (size_t i = 0; i < columns_.size(); ++i) {
        const QRectF box(boxes_[i].left(), top, boxes_[i].width(), height);
        band.items.push_back(look::Text(box, columns_[i].heading, look::Aligned(style, columns_[i].align)));
    }
    // One strip behind them all, since abutting fills show seams on a screen.
    if (fill.isValid()) {
        const QRectF strip(boxes_.front().left(), top, boxes_.back().right() - boxes_.front().left(), height);
        // Inserted ahead of the headings just added, one per column, but after whatever the band
        // held before.
        band.items.insert(band.items.end() - std::ssize(columns_), look::Panel(strip, fill));
    }
    return top + height;
}

void Table::AddCells(Band& band, double top, const Style& style) const {
    for (size_t i = 0; i < columns_.size(); ++i) {
        const TableColumn& column = columns_[i];
        const QRectF box = boxes_[i].translated(0, top);
        Item cell = column.checkBox ? look::Tick(box, column.value) : Cell(column, box, column.value, style);
        // Columns that share the room wrap and let the cell grow; those of fixed width do neither,
        // whatever `style` says.
        cell.grow = cell.style.wrap = column.width == 0;
        cell.highlight = column.highlight;
        band.items.push_back(std::move(cell));
    }
}

// The label's box widens column by column until the first one with a total, and stays there. With
// Name, Quantity and Amount, and a total for Amount alone, it spans Name and Quantity. Later
// columns without a total get no item. If no column has a total, the label takes the full width.
void Table::AddTotals(Band& band, double top, const QString& label) const {
    QRectF labelBox(boxes_.front().left(), top, 0, look::kRowHeight);
    bool beforeTotals = true;
    for (size_t i = 0; i < columns_.size(); ++i) {
        beforeTotals &= columns_[i].total.isEmpty();
        if (beforeTotals)
            labelBox.setRight(boxes_[i].right());
        else if (!columns_[i].total.isEmpty())
            band.items.push_back(Cell(columns_[i], boxes_[i].translated(0, top), columns_[i].total, look::kStrong));
    }
    // The label is the last item added; the group summary in the list design relies on that to
    // restyle it.
    band.items.push_back(look::Text(labelBox, label, look::Aligned(look::kStrong, Align::Right)));
}

bool Table::HasTotals() const {
    return std::ranges::any_of(columns_, [](const TableColumn& column) { return !column.total.isEmpty(); });
}

// The heading must belong to a column; where several share it, the first counts. The box has its
// top at 0, so it has to be moved for a row that starts lower in its band.
QRectF Table::BoxOf(const QString& heading) const {
    const auto column = std::ranges::find(columns_, heading, &TableColumn::heading);
    assert(column != columns_.end());
    return boxes_[static_cast<size_t>(column - columns_.begin())];
}

}  // namespace platform::report
