#pragma once

#include "kovra/common/window_registry.h"

namespace kovra {

// The credit editor, the viewer of finalised credits, and the dialog that makes a credit from an order or invoice.
void RegisterCreditWindows(WindowRegistry& registry);

// Its parts.
void RegisterCreditEditor(WindowRegistry& registry);
void RegisterCreditViewer(WindowRegistry& registry);
void RegisterCreditCreation(WindowRegistry& registry);

}  // namespace kovra
