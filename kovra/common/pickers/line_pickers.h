#pragma once

// Small dialogs that help to fill in a line of a document. Each gives nothing when it is cancelled.

#include <optional>

#include "kovra/common/office.h"

namespace kovra {

// One of the item's prices or a typed one, never 0. The prices on offer include tax when the company enters them so.
std::optional<double> AskPrice(Office& office, int debtorId, int stockId);

// Square metres of a shade, as typed or rounded to whole boxes or pieces.
std::optional<double> AskQuantity(Office& office, const ShadeKey& shade);

// The code as typed or scanned; see GetProductFromBarCode.
std::optional<QString> AskBarCode(Office& office);

// One of the warehouse locations that hold the shade, or the sample location.
std::optional<int> AskShadeLocation(Office& office, const ShadeKey& shade);

// Any warehouse location.
std::optional<int> AskLocation(Office& office);

}  // namespace kovra
