#pragma once

#include <vector>

#include "platform/report/document.h"

namespace platform::report {

// Page numbers. They run through the document and start again from 1 wherever a group asks for it.
class Numbering {
public:
    // What [Page#] and [TotalPages#] put in a text until the sheets are counted.
    static constexpr QChar kPageStandIn{0xE000};
    static constexpr QChar kTotalStandIn{0xE001};

    void AddSheet();
    // The next sheet is a page 1.
    void Restart() { restart_ = true; }

    int Page() const { return pages_.empty() ? 0 : pages_.back(); }
    // The pages of the current run, as the pass before counted them; 0 in the first pass.
    int Total();
    bool TotalWasRead() const { return totalWasRead_; }

    // Replaces the stand-ins of the finished document.
    void FillIn(Document& document) const;
    // Readies a second pass.
    void StartAgain();

private:
    std::vector<int> Totals() const;

    std::vector<int> pages_;  // the number of each sheet
    std::vector<int> earlierTotals_;
    bool restart_ = true;
    bool totalWasRead_ = false;
};

}  // namespace platform::report
