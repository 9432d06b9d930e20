#pragma once

#include "kovra/common/kovra_window.h"
#include "platform/forms/window/wizard.h"

namespace kovra {

void RegisterStockImport(WindowRegistry& registry);
void RegisterPriceUpdate(WindowRegistry& registry);
void RegisterPalletLabels(WindowRegistry& registry);

// The frame of the stock wizards: pages that Next and Back step through, and Restart, which goes back to the first.
class StockWizard : public KovraWindow {
protected:
    StockWizard(Office& office, const QString& name, const QString& caption);

    // Lays the pages out; `restart` resets the choices, after which the first page shows.
    void Arrange(Action restart);
    // The welcome and backup pages that both wizards open with.
    void AddOpeningPages(const QString& title);

    Wizard wizard;
    Button bRestart{"bRestart", "Re&start"};
};

}  // namespace kovra
