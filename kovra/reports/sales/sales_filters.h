#pragma once

// Filters that the sales reports share.

#include "kovra/common/reports/filters.h"

namespace kovra {

// A filter: the codes of one kind, each with a tick, in the order of their descriptions. The list is filled afresh
// each time the window is shown.
struct CodeTicks {
    QString name;
    QString title;
    const char* kind;
    bool ticked = false;  // each code, at the start
    QString allHint;      // of the buttons that tick all and none; empty: no buttons
    QString noneHint;

    FormLines operator()(FilterPanel& panel) const;
};

struct TickedCode {
    int id;
    QString description;
};

// In the order of the list.
std::vector<TickedCode> TickedCodes(const FilterPanel& panel, const QString& name);
CheckList& CodeList(const FilterPanel& panel, const QString& name);

// eFrom and eTo without preset ranges, restricting nothing by themselves. With `required` each must be given.
Filter PlainDates(bool required);

// eMonth and eYear, at the month of the customers' ledger to start with.
Filter LedgerMonthBoxes();

// A stock item, which the box's button finds through the stock search.
Filter Product(const QString& name = "eProduct", const QString& label = "Product");

// Leaving either box with something chosen empties and disables the other; leaving it empty enables the other again.
Filter EachExcludes(const QString& one, const QString& other);

}  // namespace kovra
