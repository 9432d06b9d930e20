#pragma once

#include <optional>

#include "kovra/common/office.h"

namespace kovra {

// Opens the stock maintenance window on a new item that has the values of the current row of `source`, and gives the
// item's id once it is saved. With `saveAtOnce` the window stays only when the item is refused.
std::optional<int> AddImportedItem(Office& office, const Dataset& source, bool saveAtOnce);

// Lets the user load or clear the picture in `picture`. The row is put into edit, and not posted.
void EditStockPicture(Office& office, Field& picture);

}  // namespace kovra
