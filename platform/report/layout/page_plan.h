#pragma once

#include <deque>
#include <vector>

#include "platform/report/layout/item_printer.h"

namespace platform::report {

struct DataPlan;

// A band, compiled.
struct BandPlan {
    const Band* band = nullptr;
    DataPlan* data = nullptr;  // the data band that it belongs to
    BandPlan* parent = nullptr;
    BandPlan* child = nullptr;

    Term printIf;
    Term groupBy;
    Term beforePrint;
    Term afterPrint;
    Template outline;
    std::vector<ItemPrinter> items;
    std::vector<Tally*> tallies;  // of a footer and its children: they start again once it has had its turn
};

// A data band with the bands that belong to it.
struct DataPlan {
    struct Group {
        BandPlan* header = nullptr;
        BandPlan* footer = nullptr;
    };

    Dataset* dataset = nullptr;
    BandPlan* header = nullptr;
    std::vector<Group> groups;  // outermost first
    BandPlan* row = nullptr;
    std::vector<DataPlan*> details;
    BandPlan* footer = nullptr;

    std::vector<Tally*> tallies;      // fed by each row
    std::vector<Tally*> pageTallies;  // fed by each row once its page is known
    int line = 0;
};

// The bands of a design page, sorted into their structure and compiled. Throws UserError for a band out of place.
class PagePlan {
public:
    PagePlan(const Page& page, Compiler& compiler);
    PagePlan(const PagePlan&) = delete;
    PagePlan& operator=(const PagePlan&) = delete;

    const Page& GetPage() const { return page_; }
    const Term& PrintIf() const { return printIf_; }
    const std::vector<DataPlan*>& Masters() const { return masters_; }
    std::vector<const BandPlan*> BandsOf(BandKind kind) const;

private:
    void Arrange();
    void Compile(BandPlan& plan, Compiler& compiler);
    Term AddTally(BandPlan& user, Aggregate aggregate, const QString& argument, const QString& band,
                  Compiler& compiler);
    DataPlan& SourceOfTally(const BandPlan& user, const QString& argument, const QString& band);

    const Page& page_;
    Term printIf_;
    std::deque<BandPlan> bands_;
    std::deque<DataPlan> data_;
    std::deque<Tally> tallies_;
    std::vector<DataPlan*> masters_;
};

}  // namespace platform::report
