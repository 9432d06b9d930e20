#pragma once

#include <QHeaderView>
#include <QStandardItemModel>

#include "platform/forms/grid/grid_column.h"

namespace platform {

// The captions over a grid. Section N is the Nth column added, and the header knows its place and width.
class GridHeader : public QHeaderView {
public:
    using Columns = std::vector<std::unique_ptr<GridColumn>>;

    GridHeader(QWidget& grid, const Columns& columns);

    Event<> Rearranged;  // by the user

    // Takes the columns' captions and visibility, and shares `width` among them.
    void Fit(int width, const std::vector<const GridColumn*>& filtered);
    // After columns have been added or dropped.
    void CountSections();
    int SectionOf(const GridColumn& column) const;
    // The sections, from left to right.
    std::vector<int> Order() const;
    void Place(const GridColumn& column, int position);

private:
    int WidthOf(int characters) const;
    int CaptionWidth(const GridColumn& column) const;
    void ShareWidth(int width);

    const Columns& columns_;
    QStandardItemModel captions_;
    bool fitting_ = false;
};

}  // namespace platform
