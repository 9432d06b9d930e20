/*
 * Holds the option controls that the count windows share: how stock was counted, the unit a count
 * starts in, and a panel that covers the work. The handlers capture the object's address, so it
 * has to stay where it was built.
 */
#include "kovra/stock/counts/count_options.h"

#include "kovra/common/dialogs/small_dialogs.h"
#include "kovra/procs/stock/units.h"
#include "kovra/schema/stock_tables.h"
#include "platform/core/xprocs.h"

namespace kovra {

CountModeChoice::CountModeChoice(bool explainsOnChoice) {
    rgCounted.SetIndex(0);
    sbInfo.SetIcon("help-about").SetHint("What this way of counting means");
    sbInfo.Clicked += [this] { Explain(); };
    if (explainsOnChoice) {
        rgCounted.UserChanged += [this] {
            // This runs only on a choice by the user and only while the page is still automatic;
            // the Info button shows it regardless.
            const HelpPage page =
                Mode() == CountMode::Available ? HelpPage::StockTakeAvailableStock : HelpPage::StockTakeTotalStock;
            if (HelpPageIsAutomatic(page))
                ShowHelpPage(page);
        };
    }
}

void CountModeChoice::Explain() {
    ShowHelpPage(Mode() == CountMode::Available ? HelpPage::StockTakeAvailableStock : HelpPage::StockTakeTotalStock);
}

QString CountingUnitChoice::UnitOf(const Records& item) const {
    const int choice = rgUnit.Index();
    if (choice == 1)
        return QtyUnit::Pieces;
    // An item with no usable box data falls through to its own unit. PConv 1.44 with 12 in a box
    // gives boxes, but PConv 0.004 rounds to 0 and does not.
    if (choice == 2 && Round2(item.Get(Stock.PConv)) != 0 && item.Get(Stock.QtyInBox) != 0)
        return QtyUnit::Boxes;
    return item.Get(Stock.Unit);
}

OptionsCover::OptionsCover() {
    bOptions.Clicked += [this] {
        if (Shown())
            Hide();
        else
            Show();
    };
    bHide.Clicked += [this] { Hide(); };
}

LayoutItem OptionsCover::Layout(const LayoutItem& work, const LayoutItem& options, QWidget& first) {
    // Show uses this pointer, so Layout has to be called first.
    first_ = &first;
    pOptions_.With(Stack{Across{options, Stretch}, Buttons{bHide}, Stretch});
    // The order matters: Show, Hide and Shown take page 0 as the work and page 1 as the options.
    pages_.Add(work);
    pages_.Add(pOptions_);
    return pages_;
}

void OptionsCover::Show() {
    pages_.setCurrentIndex(1);
    first_->setFocus();
}

void OptionsCover::Hide() {
    if (Shown())
        pages_.setCurrentIndex(0);
}

}  // namespace kovra
