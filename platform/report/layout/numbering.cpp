/*
 * Numbers sheets as they are added and derives from those numbers the total of each run, which
 * serves FillIn and the next pass.
 */
#include "platform/report/layout/numbering.h"

namespace platform::report {

void Numbering::AddSheet() {
    pages_.push_back(std::exchange(restart_, false) ? 1 : Page() + 1);
}

int Numbering::Total() {
    totalWasRead_ = true;
    if (earlierTotals_.empty())
        return 0;
    // Clamped, as no sheet may exist yet, or more than the earlier pass had.
    return earlierTotals_[std::clamp<size_t>(pages_.size(), 1, earlierTotals_.size()) - 1];
}

void Numbering::FillIn(Document& document) const {
    const std::vector<int> totals = Totals();
    for (size_t i = 0; i < pages_.size(); ++i) {
        const QString page = QString::number(pages_[i]);
        const QString total = QString::number(totals[i]);
        for (Mark& mark : document.sheets[i].marks)
            mark.text.replace(kPageStandIn, page).replace(kTotalStandIn, total);
    }
}

void Numbering::StartAgain() {
    earlierTotals_ = Totals();
    pages_.clear();
    restart_ = true;
}

std::vector<int> Numbering::Totals() const {
    std::vector<int> totals = pages_;
    // Going backwards carries the last number of a run to its start: 1 2 3 1 2 gives 3 3 3 2 2.
    for (size_t i = totals.size(); i-- > 1;) {
        if (pages_[i] != 1)
            totals[i - 1] = totals[i];
    }
    return totals;
}

}  // namespace platform::report
