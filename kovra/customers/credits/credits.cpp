/*
 * Registers the credit editor, the viewer and the creation dialog in one call.
 */
#include "kovra/customers/credits/credits.h"

namespace kovra {

void RegisterCreditWindows(WindowRegistry& registry) {
    RegisterCreditEditor(registry);
    RegisterCreditViewer(registry);
    RegisterCreditCreation(registry);
}

}  // namespace kovra
