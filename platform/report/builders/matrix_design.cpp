/*
 * Turns a description of a matrix or of stacked amounts into bands of positioned items. MatrixPage
 * works out the column boxes once and hands them to the header, the rows and the totals, so that
 * headings and figures stand under one another. Positions run downwards in millimetres: a helper
 * adds its items from a given height, and the next part starts from the height that results.
 * Brackets are put round expressions here, so callers give them without. InSequence then joins
 * finished pages into one design.
 */
#include "platform/report/builders/matrix_design.h"

#include "platform/report/builders/list_design.h"

namespace platform::report {
namespace {

using look::kRowHeight;

constexpr double kLabelWidth = 34;
constexpr double kFigureLabelWidth = 62;
constexpr double kFigureWidth = 28;
constexpr double kValueLabelWidth = 22;

QString Bracketed(const QString& expression) {
    return '[' + expression + ']';
}

// Where each column of the matrix lies: after the labels, sharing the rest alike.
std::vector<QRectF> ColumnBoxes(const Matrix& matrix, double width) {
    std::vector<QRectF> boxes;
    // At least one column is assumed, so a matrix without columns does not divide by zero. On
    // upright A4 with its default margins the width is 190, so four columns get (190 - 34) / 4 =
    // 39 each.
    const double each = (width - kLabelWidth) / static_cast<double>(std::max<size_t>(matrix.columns.size(), 1));
    for (size_t i = 0; i < matrix.columns.size(); ++i)
        boxes.emplace_back(kLabelWidth + each * static_cast<double>(i), 0, each, kRowHeight);
    return boxes;
}

// The measures one under another from `top`; `wrap` turns each value into what the cell shows.
double AddMeasures(Band& band, const Matrix& matrix, const std::vector<QRectF>& boxes, double top, const Style& style,
                   const std::function<QString(const QString&)>& wrap) {
    // Returns the height just beneath the last measure, from which the caller sets the height of
    // the band. The boxes must come from the same matrix, as box and column share an index.
    for (const MatrixMeasure& measure : matrix.measures) {
        band.items.push_back(look::Text({0, top, kLabelWidth, kRowHeight}, measure.label, look::kQuiet));
        for (size_t i = 0; i < boxes.size(); ++i) {
            const MatrixColumn& column = matrix.columns[i];
            // A fresh copy for each column, because replace() changes the string in place and the
            // next column needs its '#' again. With the key "1", "SMTD# - CMTD#" becomes "SMTD1 -
            // CMTD1", and in the totals "[Sum(SMTD1 - CMTD1)]".
            QString value = measure.value;
            Item cell = look::Text(boxes[i].translated(0, top), Bracketed(wrap(value.replace('#', column.key))),
                                   look::Aligned(style, Align::Right));
            cell.format = matrix.format;
            cell.printIf = column.printIf;
            band.items.push_back(std::move(cell));
        }
        top += kRowHeight;
    }
    return top;
}

// Extends the band from TitleHeader downwards, so the aside and the headings are placed from the
// height reached so far, and the height is raised after each part.
Band HeaderOf(const Matrix& matrix, const std::vector<QRectF>& boxes, double width) {
    Band header = TitleHeader(matrix.title, matrix.subtitle, width);
    if (!matrix.aside.isEmpty()) {
        header.items.push_back(look::Text({width * 2 / 3, header.height, width / 3, kRowHeight}, matrix.aside,
                                          look::Aligned(look::kStrong, Align::Right)));
        header.height += kRowHeight;
    }
    const double top = header.height + 1;
    // The panel goes in before the headings, which lie on it half a millimetre down.
    header.items.push_back(look::Panel({0, top, width, kRowHeight + 1}));
    for (size_t i = 0; i < boxes.size(); ++i) {
        Item heading = look::Text(QRectF(boxes[i].left(), top + 0.5, boxes[i].width(), kRowHeight),
                                  matrix.columns[i].heading, look::Aligned(look::kColumnHeading, Align::Right));
        heading.printIf = matrix.columns[i].printIf;
        header.items.push_back(std::move(heading));
    }
    header.height = top + kRowHeight + 2;
    return header;
}

// A heading takes its row and a millimetre of space, the same step that FiguresBand makes; the two
// must change together.
double FiguresHeight(const Figures& figures) {
    return (figures.heading.isEmpty() ? 0 : kRowHeight + 1) + kRowHeight * static_cast<double>(figures.lines.size());
}

// The length of the rule above a line, following the steps of FiguresBand. Two amounts with one
// label between them give 62 + 2 * 28 + 22 = 140.
double LineWidth(const Figures& figures, const FigureLine& line) {
    const auto values = static_cast<double>(line.values.size());
    const double labels = static_cast<double>(std::min(figures.valueLabels.size(), line.values.size() - 1));
    return kFigureLabelWidth + values * kFigureWidth + labels * kValueLabelWidth;
}

}  // namespace

Band FiguresBand(BandKind kind, const std::vector<Figures>& blocks, double width, double top) {
    // The height starts at `top`, so without blocks the band is empty but still covers what the
    // caller has placed above.
    Band band{.kind = kind, .height = top};
    const double blockWidth = width / static_cast<double>(std::max<size_t>(blocks.size(), 1));
    double left = 0;
    for (const Figures& figures : blocks) {
        double y = top;
        if (!figures.heading.isEmpty()) {
            band.items.push_back(look::Text({left, y, blockWidth, kRowHeight}, figures.heading, look::kGroupHeading));
            y += kRowHeight + 1;
        }
        for (const FigureLine& line : figures.lines) {
            double x = left;
            // Cut to the width of the block, so that the rule does not run into the block beside
            // it.
            if (line.ruleAbove)
                band.items.push_back(look::Rule(left, y, std::min(LineWidth(figures, line), blockWidth)));
            band.items.push_back(look::Text({x, y, kFigureLabelWidth, kRowHeight}, line.label,
                                            look::Aligned(line.ruleAbove ? look::kStrong : look::kBody, Align::Right)));
            x += kFigureLabelWidth;
            for (size_t i = 0; i < line.values.size(); ++i) {
                // The first amount follows the line's own label, so valueLabels[0] belongs to the
                // second amount. When the labels run out, further amounts follow without one and
                // without a gap.
                if (i > 0 && i - 1 < figures.valueLabels.size()) {
                    band.items.push_back(look::Text({x, y, kValueLabelWidth, kRowHeight}, figures.valueLabels[i - 1],
                                                    look::Aligned(look::kQuiet, Align::Right)));
                    x += kValueLabelWidth;
                }
                Item amount = look::Text({x, y, kFigureWidth, kRowHeight}, Bracketed(line.values[i]),
                                         look::Aligned(line.ruleAbove ? look::kStrong : look::kBody, Align::Right));
                amount.format = figures.format;
                band.items.push_back(std::move(amount));
                x += kFigureWidth;
            }
            y += kRowHeight;
        }
        // The tallest block decides the height of the band; shorter ones leave space beneath them.
        band.height = std::max(band.height, top + FiguresHeight(figures) + 1);
        left += blockWidth;
    }
    return band;
}

Page MatrixPage(const Matrix& matrix) {
    Page page{.paper = {.landscape = matrix.landscape}};
    const double width = page.paper.PrintArea().width();
    const std::vector<QRectF> boxes = ColumnBoxes(matrix, width);
    page.bands.push_back(HeaderOf(matrix, boxes, width));

    const auto asItIs = [](const QString& value) { return value; };
    const auto summed = [](const QString& value) { return "Sum(" + value + ')'; };
    Band rows{.name = "MasterData1", .height = 0, .dataset = matrix.dataset, .keepTogether = true};
    double top = 0;
    if (!matrix.label.isEmpty()) {
        rows.items.push_back(look::Text({0, 0.5, width, kRowHeight}, Bracketed(matrix.label), look::kStrong));
        top = kRowHeight + 0.5;
    }
    // AddMeasures must run before the rule is added, since the rule is placed from the height it
    // gives. With a label and two measures the cells end at 15.5, the band is 16.5 high and the
    // rule lies at 16.
    rows.height = AddMeasures(rows, matrix, boxes, top, look::kBody, asItIs) + 1;
    rows.items.push_back(look::Rule(0, rows.height - 0.5, width));
    page.bands.push_back(rows);

    if (!matrix.totalLabel.isEmpty() || !matrix.summary.empty()) {
        Band summary{.kind = BandKind::Summary, .height = 2};
        if (!matrix.totalLabel.isEmpty()) {
            // The totals use the same boxes and measures as the rows, with Sum() round each
            // expression. With two measures they start at 7 and end at 17, and the band is then 20
            // high.
            summary.items.push_back(look::Text({0, 2, width, kRowHeight}, matrix.totalLabel, look::kGroupHeading));
            summary.height = AddMeasures(summary, matrix, boxes, 2 + kRowHeight, look::kStrong, summed) + 3;
        }
        if (!matrix.summaryTitle.isEmpty()) {
            summary.items.push_back(look::Text({0, summary.height, width, 7}, matrix.summaryTitle,
                                               look::Aligned(look::Sized(look::kGroupHeading, 11), Align::Centre)));
            summary.height += 9;
        }
        // Only the items and the height of this band are used. It starts at the height reached so
        // far, so its items already lie beneath the totals and the title and are taken over
        // unmoved.
        const Band figures = FiguresBand(BandKind::Summary, matrix.summary, width, summary.height);
        summary.items.insert(summary.items.end(), figures.items.begin(), figures.items.end());
        summary.height = std::max(summary.height, figures.height);
        page.bands.push_back(summary);
    }
    page.bands.push_back(look::PrintedAtFooter(width));
    return page;
}

// Replaces the names the pages came with. Pages from MatrixPage are all called "Page1" until then.
// Their row bands keep the name "MasterData1", so Design::FindBand gives the one on the first
// page.
Design InSequence(std::vector<Page> pages) {
    for (size_t i = 0; i < pages.size(); ++i)
        pages[i].name = "Page" + QString::number(i + 1);
    return {.pages = std::move(pages)};
}

}  // namespace platform::report
