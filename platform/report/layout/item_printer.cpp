/*
 * Turns the items of a band into marks for the current rows and then settles where those marks
 * stand. An item's expressions are compiled once, in the constructor, and read anew by each Print,
 * which asks for the script overrides first, then acts by the item's kind and returns the height
 * the item takes up. PrintItems runs Print over a band in design order and notes which range of
 * marks came from which item. Only if some height differs from the design are those ranges moved,
 * by way of Rearrange.
 */
#include "platform/report/layout/item_printer.h"

#include <QFileInfo>
#include <QTextDocument>

#include "platform/core/errors.h"
#include "platform/report/layout/cross_table.h"
#include "platform/report/layout/graphics.h"

namespace platform::report {
namespace {

// In millimetres, like the boxes. Rounding in doubles must not make two touching boxes count as
// overlapping.
constexpr double kTolerance = 0.01;

// Bold and strike-out can be added here but not taken away. An invalid colour or fill means that
// none is set and leaves the style's own.
Style Highlighted(Style style, const Highlight& highlight) {
    style.bold |= highlight.bold;
    style.strikeOut |= highlight.strikeOut;
    if (highlight.colour.isValid())
        style.colour = highlight.colour;
    if (highlight.fill.isValid())
        style.fill = highlight.fill;
    return style;
}

// Line breaks at the end go in any case, empty lines in between only on request: "a\n\nb\n"
// becomes "a\n\nb", or "a\nb" with hideEmptyLines.
QString Tidy(QString text, bool hideEmptyLines) {
    text.remove('\r').replace('\t', "    ");
    while (text.endsWith('\n'))
        text.chop(1);
    if (!hideEmptyLines)
        return text;
    QStringList lines = text.split('\n');
    lines.removeIf([](const QString& line) { return line.trimmed().isEmpty(); });
    return lines.join('\n');
}

// Without a key expression the label is empty, so a chart that has no row key gathers its rows in
// one point.
QString ShowKey(const Term& key) {
    return key ? Show(key.read(), key.type, {}) : QString();
}

// An item on its way into a block.
struct Piece {
    // The item's marks are those from firstMark up to, but not including, endMark. They are
    // indexes because the vector of marks may reallocate while later items print. The box starts
    // at the designed place with the printed height.
    const Item* item;
    size_t firstMark;
    size_t endMark;
    QRectF box;
};

// The two must also share some width. Boxes from 0 to 50 and from 50 to 100 stand side by side, so
// neither pushes the other down.
bool IsAbove(const QRectF& upper, const QRectF& lower) {
    return upper.bottom() <= lower.top() + kTolerance && upper.left() < lower.right() - kTolerance &&
           lower.left() < upper.right() - kTolerance;
}

// An item keeps its distance from the nearest ones above it, and is overrun by none.
void Rearrange(std::vector<Piece>& pieces) {
    // Sorted by designed top, so that the pieces above have been moved before those beneath them
    // read their boxes.
    std::ranges::stable_sort(pieces, {}, [](const Piece& piece) { return piece.item->box.top(); });
    for (size_t i = 0; i < pieces.size(); ++i) {
        const QRectF& designed = pieces[i].item->box;
        std::optional<double> nearestGap;
        double top = 0;
        double clear = 0;
        for (const Piece& upper : std::span(pieces).first(i)) {
            if (!IsAbove(upper.item->box, designed))
                continue;
            const double gap = designed.top() - upper.item->box.bottom();
            // A clearly smaller gap discards the places found so far; equal gaps compete for the
            // lowest one. Say the item was designed at 12, below A ending at 10 and B ending at 5.
            // If A now ends at 15, top is 17. If B has grown to 30, clear is 30 and the item goes
            // there, without B's gap of 7.
            if (!nearestGap || gap < *nearestGap - kTolerance) {
                nearestGap = gap;
                top = 0;
            }
            if (gap <= *nearestGap + kTolerance)
                top = std::max(top, upper.box.bottom() + gap);
            clear = std::max(clear, upper.box.bottom());
        }
        if (nearestGap)
            pieces[i].box.moveTop(std::max(top, clear));
    }
}

}  // namespace

// The item is kept by pointer, so the design must outlive the printer. Members are set up in the
// order of their declaration, and highlightInk_ relies on highlightIf_ standing before it.
ItemPrinter::ItemPrinter(const Item& item, Compiler& compiler, const Scope& scope)
    : item_(&item),
      compiler_(&compiler),
      file_(compiler.Text(item.file, {}, scope)),
      printIf_(compiler.Expression(item.printIf, scope)),
      highlightIf_(compiler.Expression(item.highlight.condition, scope)),
      ink_(std::make_shared<Ink>(item.style)),
      highlightInk_(highlightIf_ ? std::make_shared<Ink>(Highlighted(item.style, item.highlight)) : nullptr) {
    Scope own = scope;
    if (item.kind == ItemKind::Chart || item.kind == ItemKind::CrossTable) {
        dataset_ = &compiler.DatasetNamed(item.dataset);
        // A chart or cross table walks a dataset of its own, so its keys and content lose the
        // band's line counter and aggregates. The file name and the conditions were compiled in
        // the band's scope.
        own = {.dataset = dataset_};
        rowKey_ = compiler.Expression(item.rowKey, own);
        columnKey_ = compiler.Expression(item.columnKey, own);
    }
    content_ = compiler.Text(item.text, item.format, own);
}

double ItemPrinter::Print(std::vector<Mark>& marks, bool mayGrow) const {
    const Item& item = *item_;
    const Overrides overrides = compiler_->OverridesOf(item.name);
    // Visibility set by a script outranks the item's own condition. A hidden item keeps its room
    // unless it collapses, in which case a height of 0 lets PrintItems pull up what lies beneath.
    if (overrides.visible.IsNull() ? !printIf_.Holds() : !overrides.visible.AsBoolean())
        return item.collapse ? 0 : item.box.height();

    switch (item.kind) {
        case ItemKind::Text: return PrintText(marks, overrides, item.grow && mayGrow);
        case ItemKind::RichText: return PrintRichText(marks, item.grow && mayGrow);
        case ItemKind::CrossTable: return PrintCrossTable(marks);
        case ItemKind::Line: marks.push_back(LineMark(item)); break;
        case ItemKind::Shape: marks.push_back(ShapeMark(item)); break;
        case ItemKind::Gradient: marks.push_back(GradientMark(item)); break;
        case ItemKind::Control: break;  // shown before the report, never printed
        case ItemKind::CheckBox: marks.push_back(CheckBoxMark(item, content_.Read().AsBoolean())); break;
        case ItemKind::BarCode:
            std::ranges::move(BarCodeMarks(item, content_.Text()), std::back_inserter(marks));
            break;
        case ItemKind::Picture: PrintPicture(marks); break;
        case ItemKind::Chart: PrintChart(marks); break;
    }
    return item.box.height();
}

// Without overrides the marks share the two inks made in the constructor; with one, a new ink is
// built for the mark.
std::shared_ptr<const Ink> ItemPrinter::CurrentInk(const Overrides& overrides) const {
    const auto& ink = highlightIf_ && highlightIf_.Holds() ? highlightInk_ : ink_;
    if (overrides.bold.IsNull() && overrides.colour.IsNull() && overrides.fill.IsNull())
        return ink;
    // Text that names no colour yields an invalid QColor, which Highlighted passes over.
    Style style = Highlighted(ink->GetStyle(), {.colour = QColor::fromString(overrides.colour.AsString()),
                                                .fill = QColor::fromString(overrides.fill.AsString())});
    // Set apart from Highlighted, which could not turn bold off.
    if (!overrides.bold.IsNull())
        style.bold = overrides.bold.AsBoolean();
    return std::make_shared<Ink>(style);
}

double ItemPrinter::PrintText(std::vector<Mark>& marks, const Overrides& overrides, bool grow) const {
    Mark mark{.box = item_->box, .ink = CurrentInk(overrides)};
    if (!overrides.text.IsNull()) {
        mark.text = Show(overrides.text, FieldType::Unknown, item_->format);
    } else if (const Template::Part* sole = content_.Sole()) {
        mark.value = sole->term.read();
        // The value stays in the mark even when its zero is not shown.
        if (!(item_->hideZero && mark.value == Value(0)))
            mark.text = Show(mark.value, sole->term.type, sole->format);
    } else {
        mark.text = content_.Text();
    }
    mark.text = Tidy(std::move(mark.text), item_->hideEmptyLines);

    const Ink& ink = *mark.ink;
    const Style& style = ink.GetStyle();
    // Wrapping comes before the lines are counted, as it adds the breaks that the count relies on.
    if (style.wrap || grow)
        mark.text = ink.Wrap(mark.text, mark.box.width());
    if (const qsizetype lines = LineCount(mark.text); lines > 1) {
        // At least one line is shown, however low the box. Five lines in a box with room for three
        // become the first three and an ellipsis, unless the item may grow.
        const qsizetype room = std::max<qsizetype>(ink.LinesIn(mark.box.height()), 1);
        if (grow)
            mark.box.setHeight(std::max(mark.box.height(), ink.BoxHeight(lines)));
        else if (lines > room)
            mark.text = mark.text.left(EndOfLines(mark.text, room)) + QChar(0x2026);
    }

    // Read before the mark is moved away. An empty text without fill or frame leaves no mark but
    // still takes its height.
    const double height = mark.box.height();
    if (!mark.text.isEmpty() || style.fill.isValid() || style.frame != Frame{})
        marks.push_back(std::move(mark));
    return height;
}

double ItemPrinter::PrintRichText(std::vector<Mark>& marks, bool grow) const {
    Mark mark{.kind = MarkKind::RichText, .box = item_->box, .ink = ink_, .text = content_.Text(true)};
    if (grow) {
        // The layout measures in dots and the box in millimetres. Padding is added above and
        // below, and the box does not shrink below its design.
        const double needed = ink_->LayOutHtml(mark.text, mark.box.width())->size().height() / kDotsPerMm;
        mark.box.setHeight(std::max(mark.box.height(), needed + 2 * kTopPadding));
    }
    return marks.emplace_back(std::move(mark)).box.height();
}

void ItemPrinter::PrintPicture(std::vector<Mark>& marks) const {
    QByteArray bytes = content_.Read().AsBytes();
    // The content comes first, then the file, then the picture stored in the design. A file that
    // is named but unreadable stops the report instead of falling back to the design.
    if (const QString path = file_.Text(); bytes.isEmpty() && !path.isEmpty()) {
        QFile file(path);
        if (!QFileInfo(path).isFile() || !file.open(QIODevice::ReadOnly))
            throw UserError(QString("The picture \"%1\" of the report design cannot be read.").arg(path));
        bytes = file.readAll();
    }
    const QImage image = LoadPicture(bytes.isEmpty() ? item_->picture : bytes);
    if (!image.isNull())
        marks.push_back({.kind = MarkKind::Image, .box = item_->box, .ink = ink_, .image = image});
}

QImage ItemPrinter::LoadPicture(const QByteArray& bytes) const {
    // Empty bytes equal the initial lastBytes_, so they give a null image and PrintPicture adds no
    // mark.
    if (bytes != lastBytes_) {
        lastBytes_ = bytes;
        lastImage_ = QImage::fromData(bytes);
    }
    return lastImage_;
}

void ItemPrinter::PrintChart(std::vector<Mark>& marks) const {
    ChartPoints points;
    dataset_->ForEach([&] {
        const QString label = ShowKey(rowKey_);
        // Points keep the order in which their labels first appear: rows A 2, B 3, A 5 give A 7, B
        // 3.
        auto point = std::ranges::find(points, label, &ChartPoints::value_type::first);
        (point == points.end() ? points.emplace_back(label, 0) : *point).second += content_.Read().AsFloat();
    });
    if (!points.empty())
        marks.push_back(ChartMark(*item_, points));
}

double ItemPrinter::PrintCrossTable(std::vector<Mark>& marks) const {
    CrossTable table;
    dataset_->ForEach([&] { table.Add(ShowKey(rowKey_), ShowKey(columnKey_), content_.Read()); });
    Block block = table.Draw(*item_, content_.Sole() ? content_.Sole()->term.type : FieldType::Unknown);
    // The table is drawn from its own origin and then moved to the item's corner.
    for (Mark& mark : block.marks) {
        mark.box.translate(item_->box.topLeft());
        marks.push_back(std::move(mark));
    }
    return block.height;
}

Block PrintItems(const std::vector<ItemPrinter>& items, double bandHeight, bool mayGrow) {
    Block block{.height = bandHeight};
    block.marks.reserve(items.size());
    std::vector<Piece> pieces;
    pieces.reserve(items.size());
    bool asDesigned = true;
    double designedBottom = 0;
    for (const ItemPrinter& printer : items) {
        const Item& item = printer.GetItem();
        const size_t firstMark = block.marks.size();
        const double height = printer.Print(block.marks, mayGrow);
        for (Mark& mark : std::span(block.marks).subspan(firstMark))
            mark.previewOnly = item.previewOnly;
        pieces.push_back(
            {&item, firstMark, block.marks.size(), {item.box.topLeft(), QSizeF(item.box.width(), height)}});
        // An exact comparison will do, since an item that keeps its size returns the designed
        // height itself.
        asDesigned &= height == item.box.height();
        designedBottom = std::max(designedBottom, item.box.bottom());
    }
    if (asDesigned)
        return block;

    Rearrange(pieces);
    // The margin under the lowest item is kept: in a band of 20 whose items end at 18, a piece now
    // ending at 30 makes the block 32. The block never gets lower than the band.
    for (const Piece& piece : pieces)
        block.height = std::max(block.height, piece.box.bottom() + bandHeight - designedBottom);
    for (const Piece& piece : pieces) {
        for (Mark& mark : std::span(block.marks).subspan(piece.firstMark, piece.endMark - piece.firstMark)) {
            QRectF box = mark.box.translated(0, piece.box.top() - piece.item->box.top());
            // Only an item with a single mark can stretch. Its bottom follows the growth of the
            // band: 18 in a band that went from 20 to 32 becomes 30.
            if (piece.item->stretch && piece.endMark == piece.firstMark + 1 && box.height() > 0)
                box.setBottom(std::max(box.bottom(), piece.item->box.bottom() + block.height - bandHeight));
            Resize(mark, box);
        }
    }
    return block;
}

}  // namespace platform::report
