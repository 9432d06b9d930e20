/*
 * Shows the captions of a grid's columns in a QHeaderView and divides a given width among the
 * visible ones. Fit copies captions, alignment, the filter mark and visibility into a model of its
 * own, then has ShareWidth measure and resize the sections. A section number is an index into the
 * shared column list, while its place on screen is a separate visual index. A width set by
 * dragging is stored in the column and kept by later fits. While Fit or CountSections runs,
 * fitting_ is set, so that their own resizing is not stored as the user's.
 */
#include "platform/forms/grid/grid_header.h"

#include <QScopedValueRollback>
#include <algorithm>

#include "platform/forms/look/theme.h"

namespace platform {
namespace {

constexpr int kCellMargins = 14;
constexpr int kFewestCharacters = 10;  // that a text column is squeezed to before the grid scrolls

}  // namespace

GridHeader::GridHeader(QWidget& grid, const Columns& columns) : QHeaderView(Qt::Horizontal, &grid), columns_(columns) {
    setModel(&captions_);
    setMinimumSectionSize(8);
    setSectionsClickable(true);
    setSortIndicator(-1, Qt::AscendingOrder);
    setTextElideMode(Qt::ElideRight);
    // Qt sends this signal for resizing by code as well as by dragging, and with width 0 when a
    // section is hidden. Neither may reach userWidth_, where 0 stands for no width chosen.
    connect(this, &QHeaderView::sectionResized, this, [this](int section, int, int width) {
        if (fitting_ || width == 0 || section >= std::ssize(columns_))
            return;
        columns_[section]->userWidth_ = width;
        Guard([this] { Rearranged(); });
    });
    connect(this, &QHeaderView::sectionMoved, this, Guarded([this] { Rearranged(); }));
}

// A column that is not in the list gives the number of columns, one past the last section.
int GridHeader::SectionOf(const GridColumn& column) const {
    return static_cast<int>(std::ranges::find(columns_, &column, &std::unique_ptr<GridColumn>::get) - columns_.begin());
}

void GridHeader::CountSections() {
    const QScopedValueRollback fitting(fitting_, true);
    captions_.setColumnCount(static_cast<int>(columns_.size()));
}

std::vector<int> GridHeader::Order() const {
    std::vector<int> order;
    for (int position = 0; position < count(); ++position)
        order.push_back(logicalIndex(position));
    return order;
}

void GridHeader::Place(const GridColumn& column, int position) {
    moveSection(visualIndex(SectionOf(column)), std::clamp(position, 0, count() - 1));
}

// With digits 7 pixels wide, 10 characters need 7 * 10 + 14 = 84 pixels.
int GridHeader::WidthOf(int characters) const {
    return fontMetrics().horizontalAdvance('0') * characters + kCellMargins;
}

int GridHeader::CaptionWidth(const GridColumn& column) const {
    // Only the sorted column needs room for the arrow, so its width can change with the sorting.
    const int arrow = sortIndicatorSection() == SectionOf(column) ? fontMetrics().height() + 6 : 0;
    return fontMetrics().size(0, column.Caption()).width() + kCellMargins + arrow;
}

void GridHeader::Fit(int width, const std::vector<const GridColumn*>& filtered) {
    const QScopedValueRollback fitting(fitting_, true);
    for (int section = 0; section < count(); ++section) {
        const GridColumn& column = *columns_[section];
        const bool isFiltered = std::ranges::count(filtered, &column) > 0;
        const auto set = [&](int role, const QVariant& value) {
            captions_.setHeaderData(section, Qt::Horizontal, value, role);
        };
        set(Qt::DisplayRole, column.Caption());
        set(Qt::TextAlignmentRole, static_cast<int>(column.Alignment() | Qt::AlignVCenter));
        set(Qt::DecorationRole, isFiltered ? QVariant(ThemeIcon("view-filter")) : QVariant());
        // Hiding must be done before ShareWidth, which measures just the sections that are not
        // hidden.
        setSectionHidden(section, !column.Visible());
    }
    ShareWidth(width);
}

void GridHeader::ShareWidth(int width) {
    std::vector<int> shown;
    std::ranges::copy_if(Order(), std::back_inserter(shown), [&](int section) { return !isSectionHidden(section); });
    const auto those = [&](auto test) {
        std::vector<int> sections;
        std::ranges::copy_if(shown, std::back_inserter(sections), [&](int section) {
            return columns_[section]->userWidth_ == 0 && test(*columns_[section]);
        });
        return sections;
    };

    std::vector<int> widths(count());
    int spare = width;
    for (const int section : shown) {
        const GridColumn& column = *columns_[section];
        const int button = column.button_ ? fontMetrics().height() : 0;
        const int usual = std::max(WidthOf(column.UsualCharacters()) + button, CaptionWidth(column));
        widths[section] = column.userWidth_ > 0 ? column.userWidth_ : usual;
        spare -= widths[section];
    }

    // Columns that grow take up the difference, and prose columns join them when room is short. If
    // there are none of either, spare room goes to all columns without a user width, while a
    // shortage is left for the grid to scroll.
    std::vector<int> elastic = those([&](const GridColumn& c) { return c.grows_ || (spare < 0 && c.HoldsProse()); });
    if (elastic.empty())
        elastic = those([](const GridColumn& c) { return c.HoldsProse(); });
    if (elastic.empty() && spare > 0)
        elastic = those([](const GridColumn&) { return true; });

    // The narrowest first, so that what it cannot give falls to the wider ones.
    std::ranges::stable_sort(elastic, {}, [&](int section) { return widths[section]; });
    int weight = 0;
    for (const int section : elastic)
        weight += widths[section];
    for (const int section : elastic) {
        const int usual = widths[section];
        const int least = std::min(usual, std::max(WidthOf(kFewestCharacters), CaptionWidth(*columns_[section])));
        // Say 300 pixels are to hold columns of 100 and 300, so spare is -100 and weight 400. The
        // first would become 75 but stops at a least width of 84, leaving -84 for the second,
        // which becomes 216. The last column takes all that remains, so rounding loses no pixels.
        widths[section] = std::max(least, usual + spare * usual / weight);
        spare -= widths[section] - usual;
        weight -= usual;
    }
    for (const int section : shown)
        resizeSection(section, widths[section]);
}

}  // namespace platform
