/*
 * Implements the list that opens under an edit box. Open copies the entries, sizes and places the
 * window, marks a row and starts watching the application's events. The box keeps the focus and
 * steers the list through MoveBy and Current, until an event seen by the filter, or the box
 * itself, hides it; hiding ends the watch.
 */
#include "platform/forms/editors/drop_down.h"

#include <QApplication>
#include <QHeaderView>
#include <QScreen>
#include <QScrollBar>

namespace platform {

void ShowBelow(QWidget& popup, QSize size, const QWidget& anchor) {
    const QRect screen = anchor.screen()->availableGeometry();
    QRect place(anchor.mapToGlobal(QPoint(0, anchor.height())), size.boundedTo(screen.size()));
    // Where there is no room below, the popup ends one pixel above the anchor's top edge.
    if (place.bottom() > screen.bottom())
        place.moveBottom(anchor.mapToGlobal(QPoint()).y() - 1);
    // Only ever shifts to the left: on a screen ending at 1919, a popup 200 wide starting at 1800
    // would reach 1999, so it is moved to start at 1720.
    place.moveRight(std::min(place.right(), screen.right()));
    popup.setGeometry(place);
    popup.show();
}

// A copy of the entries, since a shared list may be read again while this one is open.
class DropDown::Model : public QAbstractTableModel {
public:
    using QAbstractTableModel::QAbstractTableModel;

    void Reset(const std::vector<LookupList::Entry>& fresh) {
        beginResetModel();
        // Replaced between the two reset calls, so that the view drops its indexes to the old
        // rows.
        entries = fresh;
        endResetModel();
    }

    int rowCount(const QModelIndex& = {}) const override { return static_cast<int>(entries.size()); }
    int columnCount(const QModelIndex& = {}) const override {
        // The first entry sets the number of columns; every other entry needs at least as many
        // texts, since data() indexes them unchecked.
        return entries.empty() ? 0 : static_cast<int>(entries.front().texts.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        return role == Qt::DisplayRole ? entries[index.row()].texts[index.column()] : QVariant();
    }

    std::vector<LookupList::Entry> entries;
};

DropDown::DropDown(QWidget& box, std::function<void()> clicked) : QTableView(&box), box_(box), model_(new Model(this)) {
    // A tool tip window floats above the others without being activated, which leaves the keys
    // with the box.
    setWindowFlags(Qt::ToolTip);
    setFocusPolicy(Qt::NoFocus);
    setModel(model_);
    setSelectionBehavior(SelectRows);
    setSelectionMode(SingleSelection);
    setShowGrid(false);
    setWordWrap(false);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    horizontalHeader()->hide();
    horizontalHeader()->setStretchLastSection(true);
    verticalHeader()->hide();
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 7);
    connect(this, &QTableView::clicked, this, std::move(clicked));
}

void DropDown::Open(const std::vector<LookupList::Entry>& entries, int current) {
    model_->Reset(entries);
    // An empty list still gets the height of one row, and 30 entries get that of 12 with
    // scrolling.
    const int rows = std::clamp(model_->rowCount(), 1, kVisibleRows);
    const QSize size(std::max(FitColumns(), box_.width()),
                     rows * verticalHeader()->defaultSectionSize() + 2 * frameWidth());
    ShowBelow(*this, size, box_);
    SetCurrent(current);
    // Installed for the whole application, as the clicks that should close the list land in other
    // widgets. Opening again while open does not install it twice: Qt keeps one entry per filter.
    qApp->installEventFilter(this);
}

// Sets each column to its widest text plus 16 pixels and returns the sum, with room for the scroll
// bar. Only the first 200 rows are measured, to bound the cost for long lists; a wider text
// further down is cut short.
int DropDown::FitColumns() {
    constexpr int kRowsMeasured = 200;
    int total = verticalScrollBar()->sizeHint().width();
    for (int column = 0; column < model_->columnCount(); ++column) {
        int width = 0;
        for (int row = 0; row < std::min(model_->rowCount(), kRowsMeasured); ++row)
            width = std::max(width, fontMetrics().horizontalAdvance(model_->entries[row].texts[column]));
        setColumnWidth(column, width + 16);
        total += width + 16;
    }
    return total;
}

const LookupList::Entry* DropDown::Current() const {
    // The pointer leads into the model's copy, so it holds only until the next Open.
    return currentIndex().isValid() ? &model_->entries[currentIndex().row()] : nullptr;
}

void DropDown::SetCurrent(int row) {
    setCurrentIndex(model_->index(row, 0));
    // Row -1 gives an invalid index, which unsets the current row; the highlight is cleared
    // separately.
    if (row < 0)
        clearSelection();
}

void DropDown::MoveBy(int rows) {
    // With no row marked, row() is -1: a move by 1 marks row 0, and a move up is clamped to row 0
    // as well.
    if (model_->rowCount() > 0)
        SetCurrent(std::clamp(currentIndex().row() + rows, 0, model_->rowCount() - 1));
}

bool DropDown::eventFilter(QObject* receiver, QEvent* event) {
    const auto* widget = qobject_cast<QWidget*>(receiver);
    const QEvent::Type type = event->type();
    // Events in the list's own window, including its scroll bar, must not close it.
    if (widget && widget->window() != this) {
        const bool inBox = widget == &box_ || box_.isAncestorOf(widget);
        // A window or panel around the box that moves or hides would leave the list behind in the
        // wrong place.
        const bool boxMoved = (type == QEvent::Move || type == QEvent::Hide) && widget->isAncestorOf(&box_);
        if ((type == QEvent::MouseButtonPress && !inBox) || (type == QEvent::FocusOut && inBox) || boxMoved)
            hide();
    }
    // Nothing is swallowed: the click that closes the list still reaches its target.
    return false;
}

void DropDown::hideEvent(QHideEvent*) {
    qApp->removeEventFilter(this);
}

}  // namespace platform
