/*
 * Gathers values into a grid keyed by row and column number, and draws it as a block of cell
 * marks. Add fills the grid and numbers the headings as they turn up. Draw has Texts turn the grid
 * into rows of strings, totals included, and then builds it column by column, going on in a new
 * strip beneath when the item's width is used up. Drawing leaves the gathered values unchanged.
 */
#include "platform/report/layout/cross_table.h"

#include "platform/core/format.h"

namespace platform::report {
namespace {

constexpr double kStripGap = 5;
const QColor kHeadingFill(0xE8, 0xEC, 0xF1);

std::shared_ptr<const Ink> CellInk(const Item& item, Align align, bool heading) {
    Style style = item.style;
    style.frame = kFullFrame;
    style.align = align;
    style.bold = heading;
    style.fill = heading ? kHeadingFill : QColor();
    return std::make_shared<Ink>(style);
}

}  // namespace

qsizetype CrossTable::Headings::PlaceOf(const QString& name) {
    if (!places.contains(name)) {
        places[name] = names.size();
        names << name;
    }
    return places[name];
}

void CrossTable::Add(const QString& row, const QString& column, const Value& value) {
    // Even a null value claims its row and column. Unless both are numbers, the first value that
    // is not null stays.
    Value& cell = cells_[{rows_.PlaceOf(row), columns_.PlaceOf(column)}];
    if (cell.IsNumber() && value.IsNumber())
        cell = cell.AsFloat() + value.AsFloat();
    else if (cell.IsNull())
        cell = value;
}

// The first row and the first column hold the headings.
CrossTable::Table CrossTable::Texts(const Item& item, FieldType type) const {
    const QStringList total = item.showTotals ? QStringList{"Total"} : QStringList();
    Table table{QStringList{QString()} + columns_.names + total};
    for (const QString& name : rows_.names + total)
        table.push_back(QStringList{name} + QStringList(table[0].size() - 1));

    // Totals go into a copy, at the places just past the last row and the last column.
    auto cells = cells_;
    for (const auto& [place, value] : cells_) {
        if (!item.showTotals || !value.IsNumber())
            continue;
        const qsizetype lastRow = rows_.names.size();
        const qsizetype lastColumn = columns_.names.size();
        for (const auto& sum : {std::pair{place.first, lastColumn}, {lastRow, place.second}, {lastRow, lastColumn}})
            cells[sum] = cells[sum].AsFloat() + value.AsFloat();
    }
    // The headings shift each place by one. Simplifying takes out line breaks, since every cell is
    // one line high.
    for (const auto& [place, value] : cells)
        table[static_cast<size_t>(place.first) + 1][place.second + 1] = Show(value, type, item.format).simplified();
    return table;
}

Block CrossTable::Draw(const Item& item, FieldType type) const {
    if (cells_.empty())
        return {};
    const Table table = Texts(item, type);
    const auto heading = CellInk(item, Align::Left, true);
    const auto words = CellInk(item, Align::Left, false);
    const auto figures = CellInk(item, Align::Right, false);
    const double rowHeight = heading->BoxHeight(1);

    const auto drawColumn = [&](qsizetype column) {
        double width = 0;
        // Measured in the bold heading font for all cells. The cap of half the item lets the row
        // headings and one more column stand side by side.
        for (const QStringList& row : table)
            width = std::min(std::max(width, heading->BoxWidth(row[column])), item.box.width() / 2);
        Block block;
        for (const QStringList& row : table) {
            const bool isHeading = column == 0 || block.marks.empty();
            block.marks.push_back({.box = {0, block.height, width, rowHeight},
                                   .ink = isHeading                  ? heading
                                          : ParseAmount(row[column]) ? figures
                                                                     : words,
                                   .text = row[column]});
            block.height += rowHeight;
        }
        return block;
    };

    Block whole;
    QPointF at(0, 0);
    const auto add = [&](Block column) {
        // Read first, as the column is moved from on the next line.
        const double width = column.marks[0].box.width();
        whole.Add(std::move(column), at);
        at.rx() += width;
    };
    for (qsizetype index = 1; index < table[0].size(); ++index) {
        Block column = drawColumn(index);
        // In an item 100 wide, with row headings of 30 and columns of 25, the third column would
        // end at 105, so it opens a new strip.
        if (at.x() + column.marks[0].box.width() > item.box.width())
            at = {0, whole.height + kStripGap};
        // This is so at the start of each strip, so the row headings are repeated there.
        if (at.x() == 0 && item.showRowHeadings)
            add(drawColumn(0));
        add(std::move(column));
    }
    return whole;
}

}  // namespace platform::report
