// Painting the lines that have been read.

#include <QHelpEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOption>
#include <QTextDocument>
#include <QTextLayout>
#include <QToolTip>
#include <optional>

#include "platform/forms/grid/grid.h"
#include "platform/forms/look/theme.h"

namespace platform {
namespace {

// Pixels kept free at either side of a cell's text. PaintCell and viewportEvent must take off the
// same amount, or tips would come for texts that are shown whole.
constexpr int kMargin = 6;
const QColor kMatchColour(255, 226, 90);

QColor Faded(QColor colour, int alpha) {
    colour.setAlpha(alpha);
    return colour;
}

// A text with a line break also loses the spaces at its ends, and runs of spaces become one. Other
// texts keep their spaces.
QString OnOneLine(const QString& text) {
    return text.contains('\n') ? text.simplified() : text;
}

// As much of `text` as fits in `width`. Working that out lays the text out, as drawing it does again; a text too short
// to reach the width, whatever its letters, is taken as it is without.
QString Fitted(const QFontMetrics& metrics, const QString& text, int width) {
    // With a widest letter of 12 pixels, 10 letters need at most 120, so a width of 130 takes them
    // unmeasured. A font that gives no widest letter goes to the measuring below; otherwise the
    // product would be 0 and every text would pass as fitting.
    if (const int widest = metrics.maxWidth(); widest > 0 && text.size() * qsizetype(widest) <= width)
        return text;
    return metrics.elidedText(text, Qt::ElideRight, width);
}

// Draws as much of `text` as fits, with each of `words` marked. Where the text and its words lie is worked out only
// for a word to mark, from one laying out of the text for all of them.
void DrawText(QPainter& painter, const QRect& rect, Qt::Alignment alignment, const QString& text,
              const QStringList& words = {}) {
    const QFontMetrics metrics = painter.fontMetrics();
    const QString shown = Fitted(metrics, OnOneLine(text), rect.width());
    std::optional<QTextLayout> laidOut;
    QTextLine line;
    QRect used;
    for (const QString& word : words) {
        // The search is in the text as shortened, so a word that was cut off gets no mark. Only
        // the first place of each word is marked.
        if (const qsizetype at = shown.indexOf(word, 0, Qt::CaseInsensitive); at >= 0) {
            if (!laidOut) {
                // The same alignment as in the drawing below, so that `used` begins where the
                // letters will. The layout counts from its own start: with `used` at 100 and a
                // word from 12 to 30, the mark starts at 112 and is 18 wide.
                used = metrics.boundingRect(rect, alignment | Qt::AlignVCenter, shown);
                laidOut.emplace(shown, painter.font(), painter.device());
                laidOut->beginLayout();
                line = laidOut->createLine();
                laidOut->endLayout();
            }
            const int left = qRound(line.cursorToX(int(at)));
            // Light ink gets a thinner mark, so that the letters still stand out from it.
            painter.fillRect(used.left() + left, used.top(), qRound(line.cursorToX(int(at + word.size()))) - left,
                             used.height(), Faded(kMatchColour, ColorIsLight(painter.pen().color()) ? 90 : 220));
        }
    }
    // Drawn after the marks, which would otherwise cover the letters.
    painter.drawText(rect, alignment | Qt::AlignVCenter, shown);
}

// One painter serves all lines and keeps its font, so bold has to be switched off as well as on.
void SetBold(QPainter& painter, bool bold) {
    QFont font = painter.font();
    font.setBold(bold);
    painter.setFont(font);
}

}  // namespace

void Grid::paintEvent(QPaintEvent* event) {
    // Update() repaints when the current frame differs from `painted_`. After painting only a
    // part, the rest may still show an older frame, so the record is renewed only when the whole
    // viewport is painted.
    if (event->region() == QRegion(viewport()->rect()))
        painted_ = CurrentFrame();
    QPainter painter(viewport());
    const int width = viewport()->width();
    for (int i = 0; i < std::ssize(lines_); ++i)
        PaintLine(painter, lines_[i], {0, i * RowHeight(), width, RowHeight()}, i == focusedLine_, i % 2 == 1);
    // The totals take the lowest row height of the viewport and are painted after the lines, so
    // they cover any line that reaches there.
    if (!footer_.cells.empty())
        PaintLine(painter, footer_, {0, viewport()->height() - RowHeight(), width, RowHeight()}, false, false);

    const QColor accent = palette().color(QPalette::Highlight);
    // An open editor counts as focus, so the frame stays while a cell is edited.
    const bool active = hasFocus() || editor_;
    if (lines_.empty()) {
        // An arrangement still being read may yet yield rows, so the list is not called empty too
        // early.
        const bool searching = arrangement_ && !arrangement_->Complete();
        painter.setPen(palette().color(QPalette::PlaceholderText));
        painter.drawText(viewport()->rect(), Qt::AlignCenter, searching ? "Searching..." : "No data to display");
        if (active)
            painter.fillRect(0, 0, width, 2, accent);
    } else if (active && focusedLine_ >= 0) {
        // Only an editable grid frames a single cell, and only in a data line; otherwise the frame
        // goes round the whole line.
        const bool onCell = Editable() && focused_ && lines_[focusedLine_].kind == LineKind::Data;
        const QRect frame =
            onCell ? CellRect(focusedLine_, *focused_) : QRect(0, focusedLine_ * RowHeight(), width, RowHeight());
        painter.setPen(QPen(accent, onCell ? 2 : 1, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        // A 2-pixel pen lies half on either side of its path, so the path moves in by 1. A 1-pixel
        // outline of a rectangle 100 wide covers 101 pixels, hence one less at the right and
        // bottom.
        painter.drawRect(onCell ? frame.adjusted(1, 1, -1, -1) : frame.adjusted(0, 0, -1, -1));
        if (onCell && focused_->button_ && !editor_)
            ThemeIcon("view-more-horizontal").paint(&painter, ButtonRect(frame).adjusted(4, 4, -4, -4));
    }
}

void Grid::PaintLine(QPainter& painter, const Line& line, const QRect& rect, bool focused, bool odd) const {
    const QColor rule = Faded(palette().color(QPalette::Mid), 70);
    const QColor selection = Faded(palette().color(QPalette::Highlight), hasFocus() || editor_ ? 62 : 44);
    const bool data = line.kind == LineKind::Data;
    const QPalette::ColorRole paper = data ? (odd ? QPalette::AlternateBase : QPalette::Base) : QPalette::Window;
    painter.fillRect(rect, palette().color(line.kind == LineKind::Detail ? QPalette::Base : paper));
    if (focused)
        painter.fillRect(rect, selection);
    painter.setPen(palette().color(QPalette::Text));

    if (data || line.kind == LineKind::GroupFooter) {
        for (std::size_t i = 0; i < std::min(line.cells.size(), shown_.size()); ++i) {
            QRect cell = CellRect(0, *shown_[i]).translated(0, rect.top());
            if (const QColor& background = line.cells[i].style.background; background.isValid()) {
                painter.fillRect(cell, background);
                // The cell's own background has just covered the line's selection, so the
                // selection is laid over it again.
                painter.fillRect(cell, focused ? selection : Qt::transparent);
            }
            painter.fillRect(cell.right(), cell.top(), 1, cell.height(), data ? rule : Qt::transparent);
            // Makes room for the fold mark, open or closed. With rows 24 high the edge moves by 18
            // and PaintCell adds its margin of 6, so the text starts 24 in, right after the mark's
            // square.
            cell.setLeft(cell.left() + (i == 0 && line.unfolded ? RowHeight() - kMargin : 0));
            if (focused && Editable() && shown_[i] == focused_ && focused_->button_ && hasFocus())
                cell.setRight(ButtonRect(cell).left() + kMargin);
            PaintCell(painter, line.cells[i], *shown_[i], cell);
        }
    } else {
        // One step further in than the fold mark: at level 1 with rows 24 high, the mark fills 24
        // to 48 and the text starts at 48.
        const QRect room = rect.adjusted((line.level + 1) * RowHeight(), 0, 0, 0);
        // These lines do not follow the grid's columns but share the room equally. The lower bound
        // of 1 avoids dividing by zero for a line without cells.
        const int width = room.width() / std::max<int>(1, std::ssize(line.cells));
        SetBold(painter, line.kind != LineKind::Detail);
        for (int i = 0; i < std::ssize(line.cells); ++i)
            DrawText(painter, {room.left() + i * width, room.top(), width - kMargin, room.height()}, Qt::AlignLeft,
                     line.cells[i].text);
    }
    // Comes after the cells, whose backgrounds would cover it.
    PaintFoldMark(painter, line, rect);
    painter.fillRect(rect.left(), rect.bottom(), rect.width(), 1, rule);
}

void Grid::PaintCell(QPainter& painter, const Cell& cell, const GridColumn& column, const QRect& rect) const {
    // A tick that is present but false still draws an empty box; only a cell without one goes on
    // to its text.
    if (cell.tick) {
        QStyleOptionButton box;
        box.initFrom(this);
        box.state = QStyle::State_Enabled | (*cell.tick ? QStyle::State_On : QStyle::State_Off);
        const int side = style()->pixelMetric(QStyle::PM_IndicatorWidth);
        box.rect = QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, {side, side}, rect);
        style()->drawPrimitive(QStyle::PE_IndicatorCheckBox, &box, &painter, this);
        return;
    }
    QColor ink = cell.style.text.isValid() ? cell.style.text : palette().color(QPalette::Text);
    // A cell with a background but no text colour of its own gets black or white, whichever
    // contrasts, since the palette's ink may not.
    if (!cell.style.text.isValid() && cell.style.background.isValid())
        ink = ColorIsLight(cell.style.background) ? Qt::black : Qt::white;
    painter.setPen(ink);
    SetBold(painter, cell.style.bold);
    DrawText(painter, rect.adjusted(kMargin, 0, -kMargin, 0), column.Alignment(), cell.text, findWords_);
}

void Grid::PaintFoldMark(QPainter& painter, const Line& line, const QRect& rect) const {
    if (!line.unfolded)
        return;
    QStyleOption mark;
    mark.initFrom(this);
    mark.rect = QRect(line.level * RowHeight(), rect.top(), RowHeight(), RowHeight()).adjusted(6, 6, -6, -6);
    style()->drawPrimitive(*line.unfolded ? QStyle::PE_IndicatorArrowDown : QStyle::PE_IndicatorArrowRight, &mark,
                           &painter, this);
}

// A square at the cell's right end that leaves the last pixel to the column rule: with the right
// edge at 199 and a height of 24, it covers 175 to 198.
QRect Grid::ButtonRect(const QRect& cell) const {
    return {cell.right() - cell.height(), cell.top(), cell.height(), cell.height()};
}

// A text that its cell cannot show whole is given as a tip.
bool Grid::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip)
        return QAbstractScrollArea::viewportEvent(event);
    const auto& help = *static_cast<QHelpEvent*>(event);
    const int line = help.y() / RowHeight();
    const auto column = std::ranges::find(shown_, ColumnAt(help.x()));
    QString text;
    if (line < std::ssize(lines_) && lines_[line].kind == LineKind::Data && column != shown_.end()) {
        text = lines_[line].cells[column - shown_.begin()].text;
        // A text with a line break is painted on one line, so it gets its tip even when it fits.
        if (fontMetrics().horizontalAdvance(text) <= CellRect(line, **column).width() - 2 * kMargin &&
            !text.contains('\n'))
            text.clear();
    }
    // An empty text hides a tip still showing. Others are converted, as the tip would take text
    // that looks like HTML for markup.
    QToolTip::showText(help.globalPos(), text.isEmpty() ? text : Qt::convertFromPlainText(text), this);
    return true;
}

}  // namespace platform
