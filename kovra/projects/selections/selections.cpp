/*
 * Registers one window class for three selection modes, so live, finalised and deleted selections
 * differ in their mode alone, then has the dialogs, print form and report registered.
 */
#include "kovra/projects/selections/selections.h"

#include "kovra/projects/selections/selection_print.h"
#include "kovra/projects/selections/selection_window.h"

namespace kovra {

void RegisterSelectionDialogs(WindowRegistry& registry);
void RegisterSelectionReport(WindowRegistry& registry);

void RegisterSelectionWindows(WindowRegistry& registry) {
    for (const SelectionMode* mode : {&kLiveSelections, &kFinalSelections, &kDeletedSelections}) {
        registry.Add<SelectionWindow>(
            mode->window, [mode](Office& office, const std::optional<TranKey>& wanted) -> std::unique_ptr<Window> {
                // The lambda holds the pointer by value and the mode is a namespace-scope object,
                // so the reference the window keeps stays valid.
                return std::make_unique<SelectionWindow>(office, *mode, wanted);
            });
    }
    RegisterSelectionDialogs(registry);
    RegisterColourSelPrintForm(registry);
    RegisterSelectionReport(registry);
}

}  // namespace kovra
