/*
 * Steps through pages held in two lists matched by index: the widgets in book_, the titles and
 * handlers in pages_. Back and Next move by way of ShowPage, which calls the page's arrive, turns
 * the book, sets the buttons and places the focus. Next and Finish run the page's check first, and
 * an exception from it keeps the page where it is.
 */
#include "platform/forms/window/wizard.h"

#include "platform/forms/look/theme.h"

namespace platform {

Wizard::Wizard() : Panel("wizard") {
    title_.setObjectName("lPageTitle");
    title_.setFont(HeadingFont());
    book_.setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    book_.Changed += [this] { ShowState(); };
    bCancel.SetCancels();
    With(Stack{title_, book_, Buttons{bBack, bNext, bFinish, bCancel}});
}

void Wizard::AddPage(WizardPage page, const LayoutItem& content) {
    // Goes in first, since adding to the book may change its current page, and ShowState then
    // reads pages_ at that index.
    pages_.push_back(std::move(page));
    book_.Add(content);
}

void Wizard::AttachTo(Window* window) {
    LayoutItem(*this).AttachTo(window);
    window->SetEscapeButton(bCancel);
    window->BeforeShow += [this] { ShowPage(0); };
    Cancelled += [window] { window->Reject(); };
}

void Wizard::ShowPage(int index) {
    // If arrive throws, the book has not turned yet and the old page stays.
    if (pages_.at(index).arrive)
        pages_[index].arrive();
    book_.setCurrentIndex(index);
    ShowState();
    for (QWidget* widget : book_.currentWidget()->findChildren<QWidget*>()) {
        // Asks isVisibleTo because the first page is prepared in BeforeShow, before the window is
        // on the screen.
        if (widget->isEnabled() && widget->isVisibleTo(this) && (widget->focusPolicy() & Qt::TabFocus))
            return FocusWidget(*widget);
    }
    FocusWidget(Neighbour(1) < 0 ? bFinish : bNext);
}

void Wizard::ShowState() {
    const bool last = Neighbour(1) < 0;
    title_.setText(pages_[PageIndex()].title);
    bBack.setEnabled(Neighbour(-1) >= 0);
    bNext.setEnabled(!last);
    bFinish.setEnabled(last);
    if (Window* window = Window::Of(this))
        window->SetDefaultButton(last ? bFinish : bNext);
}

void Wizard::Back() {
    if (const int page = Neighbour(-1); page >= 0)
        ShowPage(page);
}

void Wizard::Next() {
    CheckPage();
    // The check may have changed which pages are skipped; with none left ahead, Finish takes over
    // from Next.
    if (const int page = Neighbour(1); page >= 0)
        ShowPage(page);
    else
        ShowState();
}

void Wizard::Finish() {
    CheckPage();
    Finished();
}

void Wizard::CheckPage() {
    if (const Action& check = pages_[PageIndex()].check)
        check();
}

int Wizard::Neighbour(int step) const {
    for (int page = PageIndex() + step; page >= 0 && page < std::ssize(pages_); page += step) {
        if (!pages_[page].skipped || !pages_[page].skipped())
            return page;
    }
    return -1;
}

}  // namespace platform
