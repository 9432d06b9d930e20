#include "kovra/shell/all_windows.h"

#include "kovra/shell/lists/lists.h"

namespace kovra {

void RegisterAllWindows(WindowRegistry& registry) {
    RegisterLists(registry);
}

}  // namespace kovra
