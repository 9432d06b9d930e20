#pragma once

// Filters that the sales reports share.

#include "kovra/common/reports/filters.h"
#include "kovra/common/reports/tick_list.h"

namespace kovra {

// eFrom and eTo without preset ranges, restricting nothing by themselves. With `required` each must be given.
Filter PlainDates(bool required);

// eMonth and eYear, at the month of the customers' ledger to start with.
Filter LedgerMonthBoxes();

// A stock item, which the box's button finds through the stock search. Given a column, it restricts the rows to it.
Filter Product(const QString& column = {}, const QString& name = "eProduct", const QString& label = "Product");

// Leaving either box with something chosen empties and disables the other; leaving it empty enables the other again.
Filter EachExcludes(const QString& one, const QString& other);

}  // namespace kovra
