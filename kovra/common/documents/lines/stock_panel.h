#pragma once

#include "kovra/common/documents/document.h"
#include "platform/forms/window/layout.h"

namespace kovra {

// The company's choice of facts about the current line's item, and what its shade holds.
LayoutItem StockPanel(Document& document);

}  // namespace kovra
