/*
 * Builds label designs and carries the measures of a label sheet into and out of a design.
 * Reading, comparing and writing find the page, band and outline by name through FindParts, so
 * renaming one of them breaks the link. Lengths are written as the millimetres of a whole number
 * of units; they are read back to two decimals and compared in units, not as raw doubles.
 */
#include "platform/report/builders/labels.h"

#include <cmath>

namespace platform::report {
namespace {

// Half away from zero, as the wizards round.
double Whole(double value) {
    return static_cast<double>(std::round(static_cast<long double>(value)));
}

double Round2(double value) {
    return static_cast<double>(std::round(static_cast<long double>(value) * 100) / 100);
}

double Units(double millimetres) {
    return Whole(millimetres * kUnitsPerMm);
}

double Millimetres(double units) {
    return units / kUnitsPerMm;
}

// Points into the design, so it holds only while the design's lists stay as they are. A part that
// was not found is null.
struct Parts {
    Page* page = nullptr;
    Band* band = nullptr;
    Item* shape = nullptr;
};

Parts FindParts(Design& design) {
    Parts parts;
    for (Page& page : design.pages) {
        if (page.name == "Page1")
            parts.page = &page;
    }
    parts.band = design.FindBand("MasterData1");
    parts.shape = design.FindItem("LabelShape");
    return parts;
}

}  // namespace

// Outline and band get the same height, so the gap that labels.height includes lies within the
// outline.
Design LabelDesign(const Labels& labels) {
    Page page{.paper = {.margins = {labels.margins, labels.margins, labels.margins, labels.margins}}};
    Item outline{.kind = ItemKind::Shape,
                 .name = "LabelShape",
                 .box = {0, 0, Millimetres(labels.width), Millimetres(labels.height)},
                 .style = {.lineColour = look::kRule},
                 .previewOnly = true,
                 .shape = labels.outline};
    Band band{.name = "MasterData1",
              .height = Millimetres(labels.height),
              .dataset = labels.dataset,
              .columns = labels.across,
              .columnWidth = Millimetres(labels.width),
              .columnGap = Millimetres(labels.gap),
              .items = {outline}};
    // The outline stays first, ahead of the label's own items.
    band.items.insert(band.items.end(), labels.items.begin(), labels.items.end());
    page.bands.push_back(band);
    return {.pages = {page}};
}

std::optional<LabelSheet> ReadLabelSheet(const Design& design) {
    // One FindParts serves reading and writing; the cast lets it take a const design, and here the
    // parts are only read.
    const Parts parts = FindParts(const_cast<Design&>(design));
    if (!parts.page || !parts.band || !parts.shape)
        return std::nullopt;
    LabelSheet sheet;
    sheet.width = Round2(parts.shape->box.width());
    sheet.height = Round2(parts.shape->box.height());
    sheet.across = parts.band->columns;
    sheet.horizontalGap = Round2(parts.band->columnGap);
    // The design does not store this gap: it is what the band's height has beyond the label's.
    sheet.verticalGap = Round2(parts.band->height - sheet.height);
    sheet.leftEdge = Whole(parts.page->paper.margins.left());
    sheet.topEdge = Whole(parts.page->paper.margins.top());
    return sheet;
}

// Whole units absorb the rounding of a round trip. A width of 50 mm is 188.98 units, is written as
// 189, or 50.006 mm, and reads back as 50.01; that comes to 189 units again, so the sheet still
// matches.
bool PrintsOn(const Design& design, const LabelSheet& sheet) {
    const Parts parts = FindParts(const_cast<Design&>(design));
    if (!parts.page || !parts.band || !parts.shape)
        return false;
    const QMarginsF& margins = parts.page->paper.margins;
    return Whole(margins.left()) == Whole(sheet.leftEdge) && Whole(margins.top()) == Whole(sheet.topEdge) &&
           Units(parts.shape->box.width()) == Units(sheet.width) &&
           Units(parts.shape->box.height()) == Units(sheet.height) && parts.band->columns == sheet.across &&
           Units(parts.band->columnGap) == Units(sheet.horizontalGap) &&
           Units(parts.band->height) == Units(sheet.height + sheet.verticalGap);
}

void WriteLabelSheet(Design& design, const LabelSheet& sheet) {
    const Parts parts = FindParts(design);
    if (parts.shape)
        parts.shape->box = {0, 0, Millimetres(Units(sheet.width)), Millimetres(Units(sheet.height))};
    if (parts.band) {
        parts.band->columns = std::max(sheet.across, 1);
        parts.band->columnGap = Millimetres(Units(sheet.horizontalGap));
        parts.band->columnWidth = Millimetres(Units(sheet.width));
        // The sum is rounded, not its parts, just as PrintsOn does. A height of 10 and a gap of 2
        // make 45.35, so 45 units, whereas rounded apart they would make 38 + 8 = 46 and the
        // comparison would fail.
        parts.band->height = Millimetres(Units(sheet.height + sheet.verticalGap));
    }
    if (parts.page) {
        QMarginsF& margins = parts.page->paper.margins;
        // The right and bottom margins keep what the design had.
        margins.setLeft(Whole(sheet.leftEdge));
        margins.setTop(Whole(sheet.topEdge));
    }
}

}  // namespace platform::report
