/*
 * Registers the code and master list windows through one function for each group.
 */
#include "kovra/shell/lists/lists.h"

namespace kovra {

void RegisterLists(WindowRegistry& registry) {
    RegisterCodeLists(registry);
    RegisterCodeDialogs(registry);
    RegisterCodeSearches(registry);
    RegisterMasterLists(registry);
}

}  // namespace kovra
