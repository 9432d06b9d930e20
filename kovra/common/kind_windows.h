#pragma once

// The window that shows a document of each kind: its editor while it is live, its viewer once it is finalised.

#include "kovra/common/office.h"
#include "kovra/common/window_keys.h"

namespace kovra {

// Null for letters that no window shows by its kind.
const DocumentKey* WindowOfKind(const QString& letters);

// Opens the document there. False where its kind has no such window, or the program lacks it.
bool OpenInWindowOfKind(Office& office, const TranKey& document);

}  // namespace kovra
