#pragma once

#include "kovra/common/office.h"

namespace kovra {

// Opens a customer's document in the window of its kind: an estimate, order, invoice or credit in its editor or viewer,
// a receipt in the receipt dialog. False for a kind that has none, or a window that the program lacks.
bool OpenCustomerDocument(Office& office, const TranKey& document);

}  // namespace kovra
