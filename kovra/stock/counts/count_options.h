#pragma once

#include "kovra/posting/stock/stock_counts.h"
#include "platform/forms/forms.h"

namespace kovra {

using namespace platform;

// How the counters counted, with the button that explains the way chosen. Where `explainsOnChoice`, choosing a way
// also explains it, until the user asks not to be shown that explanation unasked.
class CountModeChoice {
public:
    explicit CountModeChoice(bool explainsOnChoice = false);

    CountMode Mode() const { return rgCounted.Index() == 1 ? CountMode::Available : CountMode::Holdings; }
    LayoutItem Layout() { return Across{rgCounted, Stack{sbInfo, Stretch}}; }

    RadioGroup rgCounted{"rgCounted", "Stock Was Counted As", {"Total Stock Holdings", "Total Available Stock"}};
    Button sbInfo{"sbInfo", "&Info"};

private:
    void Explain();
};

// The unit in which a count starts: the item's own, pieces, or boxes where the item comes in boxes.
class CountingUnitChoice {
public:
    QString UnitOf(const Records& item) const;

    RadioGroup rgUnit{"rgUnit",
                      "Default Counted Unit As",
                      {"Stock Item Default", "All Counted As Pieces", "All Counted As Boxes (where available)"}};
};

// A panel of options that covers the work of the window while it is shown. Options shows it, or hides it again;
// Hide hides it.
class OptionsCover {
public:
    OptionsCover();

    // The work and the options, one over the other, in the window's layout. `first` has the focus when they show.
    LayoutItem Layout(const LayoutItem& work, const LayoutItem& options, QWidget& first);
    void Show();
    void Hide();
    bool Shown() const { return pages_.currentIndex() == 1; }

    Button bOptions{"bOptions", "&Options"};
    Button bHide{"bHide", "&Hide"};

private:
    Pages pages_{"pWork"};
    Panel pOptions_{"pOptions"};
    QWidget* first_ = nullptr;
};

}  // namespace kovra
