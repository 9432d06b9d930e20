#pragma once

#include <QLabel>
#include <vector>

#include "platform/forms/controls/button.h"
#include "platform/forms/controls/containers.h"
#include "platform/forms/window/window.h"

namespace platform {

struct WizardPage {
    QString title;
    Action arrive;                  // before the page is shown
    Action check;                   // before Next or Finish leaves it; throws to stay
    std::function<bool()> skipped;  // true to pass the page over
};

// Pages under a heading, with Back, Next, Finish and Cancel beneath. It fills a window: wizard.AttachTo(this).
class Wizard : public Panel {
public:
    Wizard();

    Event<> Finished;  // Finish was pressed and the last page passed its check
    Event<> Cancelled;

    Button bBack{"bBack", "&Back", [this] { Back(); }};
    Button bNext{"bNext", "&Next", [this] { Next(); }};
    Button bFinish{"bFinish", "&Finish", [this] { Finish(); }};
    Button bCancel{"bCancel", "&Cancel", [this] { Cancelled(); }};

    void AddPage(WizardPage page, const LayoutItem& content);
    // Fills `window`, which then opens on the first page. Cancel and Esc close it.
    void AttachTo(Window* window);

    int PageIndex() const { return book_.currentIndex(); }
    void ShowPage(int index);
    void Back();
    void Next();

private:
    void Finish();
    void CheckPage();
    // The nearest page in that direction that is not skipped; -1 when there is none.
    int Neighbour(int step) const;
    void ShowState();

    QLabel title_;
    Pages book_{"pages"};
    std::vector<WizardPage> pages_;
};

}  // namespace platform
