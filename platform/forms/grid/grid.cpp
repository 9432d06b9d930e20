// The grid's columns, settings and geometry.

#include "platform/forms/grid/grid.h"

#include <QScrollBar>
#include <algorithm>

#include "platform/forms/grid/grid_header.h"

namespace platform {

Grid::Grid(const QString& name, Dataset* rows) : header_(new GridHeader(*this, columns_)) {
    setObjectName(name);
    setFocusPolicy(Qt::StrongFocus);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    SetTools({});

    header_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(header_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ShowViewMenu(header_->mapToGlobal(at)); });
    header_->Rearranged += [this] { ColumnsChanged(); };
    connect(header_, &QHeaderView::sectionClicked, this, [this](int section) {
        const GridColumn* column = columns_[section].get();
        // The first click on a column sorts it upwards, the second downwards, the third upwards
        // again. With sorting off, the columns are laid out again, which sets the header's sort
        // mark back to what view_ says.
        Guard([&] { tools_.sorting ? SortBy(column, view_.sortBy == column && !view_.descending) : ColumnsChanged(); });
    });
    connect(verticalScrollBar(), &QScrollBar::actionTriggered, this,
            [this](int action) { Guard([&] { ScrollBarMoved(action); }); });

    KeyDown += [this](KeyPress& press) {
        Update();
        if (focused_ && Editable())
            focused_->KeyDown(press);
    };
    source_.OnStateChange += [this] { DatasetStateChanged(); };
    source_.OnDataChange += [this](const Field* field) {
        // With no field named, an editor in which nothing has been changed closes, unless the
        // dataset is editing; one with changes stays open.
        if (!field && editor_ && !editor_->Modified() && !source_.Editing())
            HideEditor();
        Invalidate();
    };
    source_.OnFocusControl += [this](const Field& field, bool& taken) {
        const auto column = std::ranges::find(columns_, &field, &GridColumn::BoundField);
        taken = Editable() && column != columns_.end() && (*column)->Visible();
        if (taken)
            (*column)->Focus();
    };
    // Comes last, so that the handlers above are in place when the dataset is attached.
    source_.SetDataset(rows);
}

// The header works on columns_, so it has to go before the columns do.
Grid::~Grid() {
    editor_ = nullptr;
    delete header_;
    columns_.clear();
}

// The focus, the view and the arrangement all point to columns, so they are dropped before
// columns_ is emptied. The sorting, filters and columns of the old dataset are gone afterwards,
// and the window has to add its columns again.
void Grid::SetDataset(Dataset* rows) {
    HideEditor();
    focused_ = nullptr;
    view_ = {};
    window_.Clear();
    arrangement_.reset();
    shown_.clear();
    columns_.clear();
    header_->CountSections();
    source_.SetDataset(rows);
    ColumnsChanged();
}

void Grid::DatasetStateChanged() {
    if (!source_.Editing())
        HideEditor();
    if (!source_.Active()) {
        // The lines and the expanded rows go when the dataset closes, but the columns, sorting,
        // filters and groups stay for the next open.
        window_.Clear();
        arrangement_.reset();
        view_.expanded.clear();
        columnsStale_ = true;  // their widths follow the fields, which the next open binds
    }
    Invalidate();
}

GridColumn& Grid::AddColumn(const QString& name, const std::optional<QString>& caption) {
    // Each column is an object of its own, so the reference returned stays good while columns_
    // grows. The header counts its sections after the column is in.
    columns_.push_back(std::make_unique<GridColumn>(*this, name, caption));
    header_->CountSections();
    ColumnsChanged();
    return *columns_.back();
}

GridColumn& Grid::Add(const AnyColumn& column, const std::optional<QString>& caption) {
    return Add(Rows()->FieldOf(column).Name(), caption);
}

// Needs a dataset to have been set, since the field is looked up in it by name.
GridColumn& Grid::Add(const QString& fieldName, const std::optional<QString>& caption) {
    Field& field = Rows()->FieldByName(fieldName);
    GridColumn& column = AddColumn(fieldName, caption);
    column.field_ = &field;
    return column;
}

GridColumn& Grid::AddComputed(const QString& name, const QString& caption, FieldType type,
                              std::function<Value()> value) {
    GridColumn& column = AddColumn(name, caption);
    column.type_ = type;
    column.compute_ = std::move(value);
    return column;
}

GridColumn& Grid::AddTick(const QString& name, const QString& caption, GridColumn::RowTest ticked,
                          std::function<void(bool)> setTicked) {
    GridColumn& column = AddComputed(name, caption, FieldType::Boolean, std::move(ticked));
    column.tick_ = std::move(setTicked);
    return column;
}

// A name goes before a caption: when one column's name is another's caption, the column with that
// name is found.
GridColumn* Grid::FindColumn(const QString& name) const {
    auto found = std::ranges::find(columns_, name, &GridColumn::Name);
    if (found == columns_.end())
        found = std::ranges::find(columns_, name, &GridColumn::Caption);
    return found == columns_.end() ? nullptr : found->get();
}

// A section's number is its column's index in columns_, whatever place it is shown in: an order of
// 2, 0, 1 gives the third column added, then the first, then the second.
std::vector<GridColumn*> Grid::Columns() const {
    std::vector<GridColumn*> columns;
    for (const int section : header_->Order())
        columns.push_back(columns_[section].get());
    return columns;
}

std::vector<GridColumn*> Grid::VisibleColumns() const {
    std::vector<GridColumn*> columns = Columns();
    std::erase_if(columns, [](const GridColumn* column) { return !column->Visible(); });
    return columns;
}

Grid& Grid::SetEditable(const Editing& editing) {
    // Only the change from not editable to editable replaces the tools, all of them, with the
    // defaults less sorting. Tools that a window wants besides have to be set after this call;
    // turning editing off does not bring the old ones back.
    if (!std::exchange(editing_, editing))
        SetTools({.sorting = false});
    ColumnsChanged();
    return *this;
}

Grid& Grid::SetEditable(bool editable) {
    if (editable)
        return SetEditable(Editing());
    HideEditor();
    editing_.reset();
    Invalidate();
    return *this;
}

Grid& Grid::SetTools(const Tools& tools) {
    tools_ = tools;
    header_->setSectionsMovable(tools.customising);
    return *this;
}

Grid& Grid::SetRowStyle(std::function<CellStyle()> style) {
    rowStyle_ = std::move(style);
    Invalidate();
    return *this;
}

Grid& Grid::SetDetails(const QStringList& captions, std::function<std::vector<QStringList>()> details) {
    detailCaptions_ = captions;
    details_ = std::move(details);
    ColumnsChanged();
    return *this;
}

Grid& Grid::SetRowsShown(int rows) {
    rowsShown_ = rows;
    updateGeometry();
    return *this;
}

bool Grid::RowsCanChange() const {
    // An open dataset that allows changes is not enough: it must also start an edit by itself or
    // be in one already.
    return Editable() && source_.Active() && Rows()->CanModify() && (Rows()->AutoEdit() || Rows()->Editing());
}

void Grid::ColumnsChanged() {
    columnsStale_ = true;
    Invalidate();
}

void Grid::LayOutColumns() {
    std::vector<const GridColumn*> filtered;
    for (const auto& [column, text] : view_.filters)
        filtered.push_back(column);
    header_->setSortIndicatorShown(view_.sortBy);
    header_->setSortIndicator(view_.sortBy ? header_->SectionOf(*view_.sortBy) : -1,
                              view_.descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    // The widths are settled before the scroll range is worked out from the header's length below.
    header_->Fit(viewport()->width(), filtered);

    const int height = std::max(header_->sizeHint().height(), RowHeight());
    // The margin makes room above the rows for the header, so the body is measured only after it
    // is set, and the header goes into the strip just above.
    setViewportMargins(0, height, 0, 0);
    const QRect body = viewport()->geometry();
    header_->setGeometry(body.left(), body.top() - height, body.width(), height);
    // Columns 900 wide in a body of 600 can scroll by 300; columns that fit cannot scroll at all.
    horizontalScrollBar()->setRange(0, std::max(0, header_->length() - body.width()));
    horizontalScrollBar()->setPageStep(body.width());
    horizontalScrollBar()->setSingleStep(2 * RowHeight());
}

int Grid::RowHeight() const {
    return fontMetrics().height() + 8;
}

bool Grid::HasFooter() const {
    return std::ranges::any_of(columns_,
                               [](auto& column) { return column->Visible() && column->summary_ != Summary::None; });
}

int Grid::Capacity() const {
    // Counts whole rows: a height of 210 with rows of 25 holds 8, or 7 beside a footer. Never less
    // than 1, however low the grid.
    return std::max(1, viewport()->height() / RowHeight() - (HasFooter() ? 1 : 0));
}

QRect Grid::CellRect(int line, const GridColumn& column) const {
    const int section = header_->SectionOf(column);
    return {header_->sectionViewportPosition(section), line * RowHeight(), header_->sectionSize(section), RowHeight()};
}

bool Grid::HasRowAt(const QPoint& place) const {
    const int line = place.y() / RowHeight();
    return place.y() >= 0 && line < std::ssize(lines_) && lines_[line].kind == LineKind::Data;
}

GridColumn* Grid::ColumnAt(int x) const {
    const int section = header_->logicalIndexAt(x);
    return section < 0 ? nullptr : columns_[section].get();
}

QSize Grid::sizeHint() const {
    // The 1 is for the header, and the footer adds a row when there is one: 10 rows with a footer
    // ask for 12 row heights and 6 pixels.
    return {48 * fontMetrics().horizontalAdvance('0'), (rowsShown_ + 1 + HasFooter()) * RowHeight() + 6};
}

QSize Grid::minimumSizeHint() const {
    return {20 * fontMetrics().horizontalAdvance('0'), (std::min(rowsShown_, 3) + 1 + HasFooter()) * RowHeight() + 6};
}

void Grid::resizeEvent(QResizeEvent*) {
    LayOutColumns();
    Invalidate();
}

// Handles sideways movement only; the vertical bar works through ScrollBarMoved. The header and an
// open editor do not move with the painted cells, so each is placed again.
void Grid::scrollContentsBy(int dx, int) {
    if (dx == 0)
        return;
    header_->setOffset(horizontalScrollBar()->value());
    PlaceEditor();
    viewport()->update();
}

}  // namespace platform
