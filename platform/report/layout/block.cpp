#include "platform/report/layout/block.h"

#include <QAbstractTextDocumentLayout>
#include <QTextBlock>
#include <QTextDocument>
#include <QTransform>

namespace platform::report {
namespace {

// A mark no taller than this goes to the next page whole.
constexpr double kSmallMark = 20;
constexpr double kTolerance = 0.01;

bool Straddles(const Mark& mark, double cut) {
    return mark.box.top() < cut - kTolerance && mark.box.bottom() > cut + kTolerance;
}

// The lowest line within `room` that goes through no picture and no small mark.
double ChooseCut(const std::vector<Mark>& marks, double room) {
    double cut = room;
    for (bool moved = true; moved;) {
        moved = false;
        for (const Mark& mark : marks) {
            const bool whole = mark.kind == MarkKind::Image || mark.box.height() <= kSmallMark;
            if (whole && Straddles(mark, cut) && mark.box.top() > room / 4) {
                cut = mark.box.top();
                moved = true;
            }
        }
    }
    return cut;
}

// The height of the whole lines of a rich text that a box of `boxHeight` holds.
double RichLinesIn(const Mark& mark, double boxHeight) {
    const auto document = mark.ink->LayOutHtml(mark.text, mark.box.width());
    double best = 0;
    for (QTextBlock block = document->begin(); block.isValid(); block = block.next()) {
        const double top = document->documentLayout()->blockBoundingRect(block).top();
        for (int i = 0; i < block.layout()->lineCount(); ++i) {
            const double bottom = (top + block.layout()->lineAt(i).rect().bottom()) / kDotsPerMm - mark.skip;
            if (bottom <= boxHeight - 2 * kTopPadding)
                best = std::max(best, bottom);
        }
    }
    return best;
}

// Makes `top` the part of `rest` above the cut. Gives the room above the cut that the content had to leave unused.
double Divide(Mark& top, Mark& rest, double cut) {
    const double room = cut - rest.box.top();
    Resize(top, {rest.box.topLeft(), QSizeF(rest.box.width(), room)});
    if (rest.kind == MarkKind::RichText) {
        const double used = RichLinesIn(rest, room);
        top.box.setHeight(used + 2 * kTopPadding);
        rest.skip += used;
        return std::min(room - used, kSmallMark / 2);
    }
    const qsizetype lines = rest.ink->LinesIn(room);
    const qsizetype end = lines == 0 ? -1 : EndOfLines(rest.text, lines);
    top.text.truncate(end);
    rest.text.remove(0, end + 1);
    rest.image = {};
    return rest.text.isEmpty() ? 0 : room - static_cast<double>(lines) * rest.ink->LineHeight();
}

}  // namespace

void Block::Add(Block other, QPointF offset) {
    height = std::max(height, offset.y() + other.height);
    for (Mark& mark : other.marks)
        mark.box.translate(offset);
    if (marks.empty())
        marks = std::move(other.marks);
    else
        std::ranges::move(other.marks, std::back_inserter(marks));
    std::ranges::copy(other.pageShares, std::back_inserter(pageShares));
    if (outline.isEmpty())
        outline = other.outline;
}

Block Block::TakeTop(double room) {
    const double cut = ChooseCut(marks, room);
    Block top{cut, {}, std::exchange(pageShares, {}), std::exchange(outline, {}), outlineLevel};
    std::vector<Mark> rest;
    double unused = 0;
    for (Mark& mark : marks) {
        if (Straddles(mark, cut))
            unused = std::max(unused, Divide(top.marks.emplace_back(mark), mark, cut));
        (mark.box.bottom() > cut + kTolerance ? rest : top.marks).push_back(std::move(mark));
    }

    // Some height always goes, so that even a letter taller than the page comes to an end.
    const double shift = std::max(cut - unused, cut / 4);
    for (Mark& mark : rest) {
        QRectF box = mark.box.translated(0, -shift);
        if (Straddles(mark, cut))
            box.setTop(0);
        Resize(mark, box);
    }
    marks = std::move(rest);
    height -= shift;
    return top;
}

void Resize(Mark& mark, const QRectF& box) {
    if (mark.kind == MarkKind::Path && mark.box.height() > 0)
        mark.path = QTransform::fromScale(1, box.height() / mark.box.height()).map(mark.path);
    mark.box = box;
}

}  // namespace platform::report
