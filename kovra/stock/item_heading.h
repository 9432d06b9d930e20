#pragma once

#include "kovra/procs/company.h"
#include "kovra/schema/stock_tables.h"
#include "platform/forms/window/layout.h"

namespace kovra {

// The item's id and description, for the top of a window about it.
inline LayoutItem ItemHeading(Company& company, int stockId) {
    return Heading(QString::number(stockId) + " - " + company.Lookup(Stock.Description, {stockId}));
}

}  // namespace kovra
