/*
 * Fits a page to other paper, looks up bands and items by name across the pages of a design, and
 * ranks the data bands by depth.
 */
#include "platform/report/design/design.h"

namespace platform::report {

void Page::FitTo(const Paper& newPaper) {
    // Worked out before the paper is replaced, as it needs both widths. From upright to landscape
    // A4 with default margins it is 277 / 190, about 1.46.
    const double scale = newPaper.PrintArea().width() / paper.PrintArea().width();
    paper = newPaper;
    for (Band& band : bands) {
        // Labels keep their size: it is that of the sheet they are printed on.
        if (band.columns > 1)
            continue;
        for (Item& item : band.items)
            item.box = {item.box.x() * scale, item.box.y(), item.box.width() * scale, item.box.height()};
    }
}

// The pointer leads into the page's vector and is lost when bands are added or removed. An empty
// name finds the first unnamed band.
Band* Design::FindBand(const QString& name) {
    for (Page& page : pages) {
        if (const auto band = std::ranges::find(page.bands, name, &Band::name); band != page.bands.end())
            return &*band;
    }
    return nullptr;
}

Item* Design::FindItem(const QString& name) {
    for (Page& page : pages) {
        for (Band& band : page.bands) {
            if (const auto item = std::ranges::find(band.items, name, &Item::name); item != band.items.end())
                return &*item;
        }
    }
    return nullptr;
}

int DataLevel(BandKind kind) {
    switch (kind) {
        case BandKind::Master: return 0;
        case BandKind::Detail: return 1;
        case BandKind::SubDetail: return 2;
        default: return -1;
    }
}

}  // namespace platform::report
