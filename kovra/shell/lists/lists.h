#pragma once

#include "kovra/common/window_registry.h"

namespace kovra {

// The code lists and the small master lists, with their dialogs and searches.
void RegisterLists(WindowRegistry& registry);

// Its parts.
void RegisterCodeLists(WindowRegistry& registry);
void RegisterCodeDialogs(WindowRegistry& registry);
void RegisterCodeSearches(WindowRegistry& registry);
void RegisterMasterLists(WindowRegistry& registry);

}  // namespace kovra
