#pragma once

#include <QAbstractScrollArea>
#include <memory>
#include <vector>

#include "platform/dataset/row_window.h"
#include "platform/forms/grid/arrangement.h"
#include "platform/forms/grid/grid_column.h"

class QMenu;

namespace platform {

class GridHeader;

// The rows of a dataset, as a list to choose from or, after SetEditable, as lines to type into.
//
//     Grid gOrder{"gOrder", tDetail};
//     GridColumn& cProduct = gOrder.Add(Product).SetButton([this] { ChooseProduct(); });
//
//  1. The focused row is the dataset's current row. Every move is the dataset's, so a refused post refuses the move.
//  2. Only the rows on screen are read, after the event that changed them, and painting reads nothing. Sorting,
//     finding, filtering, grouping and footers need one pass over the rows; see Arrangement.
//  3. A cell's editor is bound to its field like any other: typing starts the edit, and leaving writes the field.
//
// Keys when editable: typing, F2 or Enter opens the editor; Tab and Enter go to the next cell, and on to a new row; Esc
// closes the editor, then cancels the row; Insert adds a row, Ctrl+Delete deletes one; Ctrl+Tab leaves the grid.
class Grid : public QAbstractScrollArea, public Control, public Remembered {
public:
    explicit Grid(const QString& name, Dataset* rows = nullptr);
    Grid(const QString& name, Dataset& rows) : Grid(name, &rows) {}
    ~Grid() override;

    Event<> Activated;  // a row was double-clicked, or Enter was pressed on it in a list
    Event<> FocusedColumnChanged;

    // Columns -------------------------------------------------------------------------------------------------------
    // Named after the field. Without a caption it shows the field's label.
    GridColumn& Add(const AnyColumn& column, const std::optional<QString>& caption = {});
    GridColumn& Add(const QString& fieldName, const std::optional<QString>& caption = {});
    GridColumn& AddComputed(const QString& name, const QString& caption, FieldType type, std::function<Value()> value);
    // A tick that is not stored in the row. A click or Space turns it over, in a list too.
    GridColumn& AddTick(const QString& name, const QString& caption, GridColumn::RowTest ticked,
                        std::function<void(bool)> setTicked);
    // Shows another dataset, with no columns yet.
    void SetDataset(Dataset* rows);
    Dataset* Rows() const { return source_.Get(); }

    // By name or caption; null when there is none.
    GridColumn* FindColumn(const QString& name) const;
    std::vector<GridColumn*> Columns() const;  // in the order shown, hidden ones too
    std::vector<GridColumn*> VisibleColumns() const;
    GridColumn* FocusedColumn() const { return focused_; }
    // As when the user goes there: commits the cell that is left, and sends the column's Enter.
    void MoveTo(GridColumn& column);

    // Behaviour -----------------------------------------------------------------------------------------------------
    struct Editing {
        bool appending = true;
        bool inserting = false;
        bool deleting = false;  // by Ctrl+Delete, after a question
    };
    Grid& SetEditable(const Editing& editing);
    Grid& SetEditable(bool editable = true);
    bool Editable() const { return editing_.has_value(); }
    // What the user may do through the header and its menu. A list starts with sorting and customising.
    struct Tools {
        bool sorting = true;
        bool filtering = false;
        bool grouping = false;
        bool customising = true;  // choosing and moving columns
    };
    Grid& SetTools(const Tools& tools);
    Grid& SetRowStyle(std::function<CellStyle()> style);
    // Lets each row be unfolded, by a click or by + and -, to show the rows that `details` gives for it.
    Grid& SetDetails(const QStringList& captions, std::function<std::vector<QStringList>()> details);
    // The height it asks for.
    Grid& SetRowsShown(int rows);

    // Moving --------------------------------------------------------------------------------------------------------
    // False when no row is shown, though the dataset may have some that the find text hides.
    bool HasRow();
    void MoveRows(int distance);
    void MovePages(int pages) { MoveRows(pages * Capacity()); }
    void GoToFirstRow();
    void GoToLastRow();
    // Reads the rows on screen again, after something outside the dataset that they show has changed.
    void Refresh();

    // Cells ---------------------------------------------------------------------------------------------------------
    bool EditorIsOpen() const { return editor_ != nullptr; }
    bool OpenEditor();
    void CloseEditor();  // commits first
    void Commit() override;
    void Discard() override;
    void Leave() override;

    // Lists ---------------------------------------------------------------------------------------------------------
    void SortBy(const GridColumn* column, bool descending = false);  // null: the dataset's order
    void GroupBy(std::vector<const GridColumn*> columns);            // two at most
    void FilterBy(const GridColumn& column, const std::optional<QString>& text);
    // Hides the rows that fail `test`. Unlike a dataset's filter, it is put only to the rows that the user gets to.
    void ShowOnly(GridColumn::RowTest test);
    // Lets a search step past the rows that cannot hold its words without reading them.
    void SetSkim(RowSkim skim);
    // Marks the words of `text` in the cells and goes to the first row that has them all; `narrow` hides the others.
    void Find(const QString& text, bool narrow = true);
    bool FindNext(Step direction = Step::Next);
    // Shows or hides the details of every row.
    void UnfoldAll(bool unfold);
    // Folds every group, or unfolds them all.
    void FoldGroups(bool fold);
    void ChooseColumns();
    // Adds the sort, filter, group and column commands that the tools allow.
    void FillViewMenu(QMenu& menu);
    // Calls `visit` for each row that the list shows, in its order, as Dataset::ForEach does.
    void ForEachShownRow(const std::function<void()>& visit);

    // The layout: order, width and visibility of the columns, and the sorting and grouping.
    QString StateKey() const override { return objectName() + "_Layout"; }
    QString State() const override;
    void SetState(const QString& state) override;

    // What is on screen ---------------------------------------------------------------------------------------------
    struct Cell {
        QString text;
        CellStyle style;
        std::optional<bool> tick;

        bool operator==(const Cell&) const = default;
    };
    struct Line {
        LineKind kind = LineKind::Data;
        std::vector<Cell> cells;  // by visible column; a group header has one, a detail row its own
        int level = 0;
        std::optional<bool> unfolded;

        bool operator==(const Line&) const = default;
    };
    const std::vector<Line>& Lines();
    int FocusedLine();                         // an index into Lines(); -1 for none
    bool HasRowAt(const QPoint& place) const;  // in the viewport
    QString FooterText(const GridColumn& column);
    QRect CellRect(int line, const GridColumn& column) const;  // in the viewport

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void scrollContentsBy(int dx, int dy) override;

private:
    friend class GridColumn;

    // grid.cpp
    GridColumn& AddColumn(const QString& name, const std::optional<QString>& caption);
    void ColumnsChanged();
    void LayOutColumns();
    void DatasetStateChanged();
    int RowHeight() const;
    int Capacity() const;
    bool HasFooter() const;
    bool RowsCanChange() const;
    GridColumn* ColumnAt(int x) const;

    // What a paint shows besides the lines and the focused one: lines read anew that come out as they were, in the
    // frame last painted whole, need no paint. What else a paint looks at (focus, palette, font) asks for one itself.
    struct Frame {
        std::vector<QRect> cells;  // of the columns shown, on the first line
        QSize size;
        QStringList marked;
        const GridColumn* focused = nullptr;
        bool editable = false;
        bool editing = false;
        bool searching = false;

        bool operator==(const Frame&) const = default;
    };

    // grid_reading.cpp
    void Invalidate();
    void Update();
    bool NeedsArrangement() const;
    void Arrange();
    void FinishFirstPage();
    void ReadLiveLines();
    void ReadArrangedLines();
    Line ReadArrangedLine(int index);
    Line ReadDataLine() const;
    Line TotalsLine(const Arrangement::Totals& totals) const;
    void UpdateScrollBar();
    Frame CurrentFrame() const;

    // grid_moving.cpp
    bool LeaveRow();
    bool GoToLine(int line, int direction);
    void Scroll(int rows);
    void ScrollBarMoved(int action);
    bool MoveAcross(int direction, bool wrap);
    GridColumn* FocusableFrom(const GridColumn* from, int direction) const;
    void SetFocusedColumn(GridColumn* column);
    bool Append();
    void Click(const QPoint& at, bool toAct);

    // grid_keys.cpp
    bool TakeKey(QKeyEvent& event);
    void HandleTab(int direction, bool leave);
    bool HandleMovingKey(const KeyPress& press);
    bool HandleListKey(const KeyPress& press);
    bool HandleCellKey(const KeyPress& press, QKeyEvent& event);
    bool HandleEditorKey(const KeyPress& press);
    bool TypeIntoCell(const KeyPress& press, QKeyEvent& event);
    bool ProvideRow();
    void HideEditor();
    void PlaceEditor();
    void PressButton(GridColumn& column);
    bool TurnTick(GridColumn& column);

    // grid_lists.cpp
    void ViewChanged(const Action& change);
    bool Fold(std::optional<bool> unfold);
    void ShowViewMenu(const QPoint& at);
    void ChooseFilter(const GridColumn& column);

    // grid_painting.cpp
    void PaintLine(QPainter& painter, const Line& line, const QRect& rect, bool focused, bool odd) const;
    void PaintCell(QPainter& painter, const Cell& cell, const GridColumn& column, const QRect& rect) const;
    void PaintFoldMark(QPainter& painter, const Line& line, const QRect& rect) const;
    QRect ButtonRect(const QRect& cell) const;

    DataSource source_;
    std::vector<std::unique_ptr<GridColumn>> columns_;
    GridHeader* header_;
    GridColumn* focused_ = nullptr;
    Editor* editor_ = nullptr;  // the focused column's, while it is open
    std::optional<Editing> editing_;
    Tools tools_;
    std::function<CellStyle()> rowStyle_;
    QStringList detailCaptions_;
    std::function<std::vector<QStringList>()> details_;
    int rowsShown_ = 8;

    RowWindow window_;
    std::optional<int> keepIndex_;  // where the current row is to stay on screen through a scroll

    ListView view_;
    QStringList findWords_;
    std::unique_ptr<Arrangement> arrangement_;
    unsigned arrangedRevision_ = 0;
    int topLine_ = 0;  // these two count the arrangement's lines
    int currentLine_ = -1;
    bool wantsFirstLine_ = false;  // once a search has found one

    std::vector<GridColumn*> shown_;  // the columns that the lines were read for
    std::vector<Line> lines_;
    Line footer_;
    int focusedLine_ = -1;
    Frame painted_;
    bool stale_ = true;
    bool columnsStale_ = true;
    bool updating_ = false;
    int wheelRest_ = 0;
    Timer updateTimer_{[this] { Update(); }};
};

}  // namespace platform
