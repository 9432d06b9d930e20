// Reading the lines that are on screen.

#include <QScopedValueRollback>
#include <QScrollBar>
#include <algorithm>
#include <climits>

#include "platform/forms/grid/grid.h"

namespace platform {
namespace {

using namespace std::chrono_literals;

// A long list is read in slices of this length, so that keys are answered in between.
constexpr auto kReadingSlice = 30ms;

CellStyle Overlaid(CellStyle under, const CellStyle& over) {
    return {over.background.isValid() ? over.background : under.background,
            over.text.isValid() ? over.text : under.text, under.bold || over.bold};
}

std::vector<Grid::Cell> CellsOf(const QStringList& texts) {
    std::vector<Grid::Cell> cells;
    for (const QString& text : texts)
        cells.push_back({text});
    return cells;
}

}  // namespace

void Grid::Invalidate() {
    stale_ = true;
    updateTimer_.StartOnce(0);
}

void Grid::Refresh() {
    arrangement_.reset();
    Invalidate();
}

const std::vector<Grid::Line>& Grid::Lines() {
    Update();
    return lines_;
}

int Grid::FocusedLine() {
    Update();
    return focusedLine_;
}

bool Grid::HasRow() {
    Update();
    if (arrangement_ && !Rows()->Inserting()) {
        FinishFirstPage();
        return currentLine_ >= 0;
    }
    return source_.Active() && !Rows()->IsEmpty();
}

QString Grid::FooterText(const GridColumn& column) {
    Update();
    const auto index = static_cast<std::size_t>(std::ranges::find(shown_, &column) - shown_.begin());
    return index < footer_.cells.size() ? footer_.cells[index].text : QString();
}

void Grid::Update() {
    if (updating_ || !stale_ || (Rows() && Rows()->ControlsAreDisabled()))
        return;
    const QScopedValueRollback busy(updating_, true);
    stale_ = false;
    const std::vector<Line> before = std::exchange(lines_, {});
    const Line footerBefore = std::exchange(footer_, {});
    const int focusedBefore = std::exchange(focusedLine_, -1);

    if (columnsStale_) {
        columnsStale_ = !source_.Active();
        if (std::vector<GridColumn*> visible = VisibleColumns(); visible != shown_) {
            shown_ = std::move(visible);
            arrangement_.reset();
        }
        LayOutColumns();
    }
    if (source_.Active()) {
        const Dataset::RowView current(*Rows(), nullptr);
        Arrange();
        arrangement_ && !Rows()->Inserting() ? ReadArrangedLines() : ReadLiveLines();
        if (arrangement_ && HasFooter())
            footer_ = TotalsLine(arrangement_->GrandTotals());
        if (!focused_ || !focused_->Visible() || !focused_->focusable_)
            SetFocusedColumn(FocusableFrom(nullptr, 1));
    }
    UpdateScrollBar();
    PlaceEditor();
    if (lines_ != before || footer_ != footerBefore || focusedLine_ != focusedBefore || CurrentFrame() != painted_)
        viewport()->update();
}

Grid::Frame Grid::CurrentFrame() const {
    Frame frame{.size = viewport()->size(),
                .marked = findWords_,
                .focused = focused_,
                .editable = Editable(),
                .editing = editor_ != nullptr,
                .searching = arrangement_ && !arrangement_->Complete()};
    for (const GridColumn* column : shown_)
        frame.cells.push_back(CellRect(0, *column));
    return frame;
}

bool Grid::NeedsArrangement() const {
    return view_.Reorders() || view_.Narrows() || details_ || HasFooter();
}

void Grid::Arrange() {
    if (!NeedsArrangement() || arrangedRevision_ != Rows()->Revision())
        arrangement_.reset();
    if (!NeedsArrangement())
        return;
    if (!arrangement_) {
        arrangement_ = std::make_unique<Arrangement>(*Rows(), shown_, view_);
        arrangedRevision_ = Rows()->Revision();
        currentLine_ = -1;
    }
    // Only what the screen and the next page need is read; the rest follows as the user gets there. A screen that is
    // not full yet is painted as soon as it is, and the pages after it come in the next slice: in a long list that few
    // rows pass, they can lie thousands of rows further on.
    const int screen = std::max(topLine_, currentLine_) + Capacity();
    const int wanted = screen + 2 * Capacity();
    arrangement_->ReadUntil(arrangement_->Count() < screen ? screen : wanted, QDeadlineTimer(kReadingSlice));
    if (!arrangement_->Complete() && arrangement_->Count() < wanted)
        Invalidate();
}

// Waits for the first row of a search that is still under way.
void Grid::FinishFirstPage() {
    if (arrangement_->Count() > 0 || arrangement_->Complete())
        return;
    arrangement_->ReadUntil(1);
    Invalidate();
    Update();
}

void Grid::ReadLiveLines() {
    if (const auto index = std::exchange(keepIndex_, std::nullopt))
        window_.ReadAt(*Rows(), Capacity(), *index);
    else
        window_.Read(*Rows(), Capacity());
    for (int i = 0; i < window_.Count(); ++i) {
        const Dataset::RowView view(*Rows(), window_[i]);
        lines_.push_back(ReadDataLine());
    }
    focusedLine_ = window_.CurrentIndex();
}

void Grid::ReadArrangedLines() {
    Arrangement& list = *arrangement_;
    Dataset& rows = *Rows();
    const bool seeksFirst = std::exchange(wantsFirstLine_, wantsFirstLine_ && list.Count() == 0 && !list.Complete());
    if (seeksFirst || currentLine_ < 0 || currentLine_ >= list.Count() ||
        list.BookmarkAt(currentLine_) != rows.GetBookmark()) {
        currentLine_ = seeksFirst ? -1 : list.Find(rows.GetBookmark());
        // The current row is always one that is shown.
        if (currentLine_ < 0 && list.Count() > 0 && !rows.Editing()) {
            currentLine_ = 0;
            rows.GotoBookmark(list.BookmarkAt(0));
        }
        if (currentLine_ >= 0)
            list.ReadUntil(currentLine_ + Capacity(), QDeadlineTimer(kReadingSlice));
    }

    if (const auto index = std::exchange(keepIndex_, std::nullopt))
        topLine_ = currentLine_ - *index;
    topLine_ = std::clamp(topLine_, currentLine_ - Capacity() + 1, currentLine_);
    topLine_ = std::max(0, std::min(topLine_, list.Count() - Capacity()));
    for (int line = topLine_; line < std::min(list.Count(), topLine_ + Capacity()); ++line)
        lines_.push_back(ReadArrangedLine(line));
    focusedLine_ = currentLine_ < 0 ? -1 : currentLine_ - topLine_;
}

Grid::Line Grid::ReadArrangedLine(int index) {
    Arrangement& list = *arrangement_;
    const LineKind kind = list[index].kind;
    const Bookmark& bookmark = list.BookmarkAt(index);
    if (kind == LineKind::GroupHeader) {
        const Arrangement::Group& group = list.GroupAt(index);
        return {kind, CellsOf({group.title}), group.level, !view_.collapsed.contains(group.path)};
    }
    if (kind == LineKind::GroupFooter)
        return TotalsLine(list.GroupAt(index).totals);
    if (kind == LineKind::DetailHeader)
        return {kind, CellsOf(detailCaptions_)};
    if (kind == LineKind::Detail)
        return {kind, CellsOf(view_.expanded.at(bookmark)[list[index].part])};

    const bool current = bookmark == Rows()->GetBookmark();
    const RowPtr row = current ? nullptr : Rows()->Peek(bookmark);
    if (!current && !row)  // deleted at another workstation
        return {kind, std::vector<Cell>(shown_.size())};
    const Dataset::RowView view(*Rows(), row.get());
    Line line = ReadDataLine();
    if (details_)
        line.unfolded = view_.expanded.contains(bookmark);
    return line;
}

Grid::Line Grid::ReadDataLine() const {
    const CellStyle rowStyle = rowStyle_ ? rowStyle_() : CellStyle();
    Line line;
    for (const GridColumn* column : shown_) {
        Cell& cell = line.cells.emplace_back();
        cell.style = column->style_ ? Overlaid(rowStyle, column->style_()) : rowStyle;
        if (!column->CellVisible())
            continue;
        if (column->IsCheck())
            cell.tick = column->CellValue().AsBoolean();
        else
            cell.text = column->CellText();
    }
    return line;
}

Grid::Line Grid::TotalsLine(const Arrangement::Totals& totals) const {
    Line line{LineKind::GroupFooter};
    for (std::size_t i = 0; i < shown_.size(); ++i)
        line.cells.push_back({shown_[i]->SummaryText(totals.sums[i], totals.count), {.bold = true}});
    return line;
}

// The thumb stands for the current row. Where the rows are not numbered it has three places: start, between and end.
// A list still being read whose lines so far fit the screen keeps the bar's range as it is, shown or hidden, until it
// has more lines or is complete: a bar that went and came back would narrow the lines, widen them and paint them again.
void Grid::UpdateScrollBar() {
    int last = 0;
    int position = 0;
    int page = Capacity();
    if (arrangement_ && !Rows()->Inserting()) {
        if (!arrangement_->Complete() && arrangement_->Count() <= Capacity()) {
            last = verticalScrollBar()->maximum();
            page = verticalScrollBar()->pageStep();
        } else {
            last = arrangement_->Count() > Capacity() ? arrangement_->Count() - 1 : 0;
        }
        position = currentLine_;
    } else if (source_.Active() && !(window_.AtStart() && window_.AtEnd())) {
        const bool numbered = Rows()->IsSequenced();
        last = numbered ? Rows()->RecordCount() - 1 : 2;
        page = numbered ? page : 1;
        if (!numbered)
            position = window_.AtStart() ? 0 : window_.AtEnd() ? 2 : 1;
        else
            position = Rows()->Inserting() ? last : Rows()->RecNo() - 1;
    }
    verticalScrollBar()->setRange(0, last);
    verticalScrollBar()->setPageStep(page);
    if (!verticalScrollBar()->isSliderDown())
        verticalScrollBar()->setValue(position);
}

}  // namespace platform
