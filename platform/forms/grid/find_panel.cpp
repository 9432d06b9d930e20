/*
 * Hands the text typed in a search box to a grid, at once or when a timer runs out. Typing starts
 * the timer, and the keys and buttons that move through the list call Flush first, so that they
 * move through the list as the text now in the box leaves it.
 */
#include "platform/forms/grid/find_panel.h"

#include <QHBoxLayout>

#include "platform/forms/window/layout.h"

namespace platform {

FindPanel::FindPanel(Grid& grid) : grid_(grid) {
    QWidget* row = Across{"&Search", eSearch, bFind, bPrevious, bNext, bClear}.ToWidget();
    auto* layout = new QHBoxLayout(this);
    layout->setContentsMargins({});
    layout->addWidget(row);
    setFocusProxy(&eSearch);
    for (Button* button : {&bFind, &bPrevious, &bNext, &bClear})
        button->setFocusPolicy(Qt::NoFocus);

    eSearch.setPlaceholderText("Enter text to search...");
    eSearch.Typing += [this] { timer_.StartOnce(delay_); };
    eSearch.OnKey(Qt::Key_F5, [this] { Apply(); });
    eSearch.OnKey(Qt::Key_Up, [this] { Flush(), grid_.MoveRows(-1); });
    eSearch.OnKey(Qt::Key_Down, [this] { Flush(), grid_.MoveRows(1); });
    eSearch.OnKey(Qt::Key_PageUp, [this] { Flush(), grid_.MovePages(-1); });
    eSearch.OnKey(Qt::Key_PageDown, [this] { Flush(), grid_.MovePages(1); });
    eSearch.KeyDown += [this](KeyPress& press) {
        if (press.Is(Qt::Key_Return))
            Flush();
    };
    // filtering_ is true already, so this only shows and hides buttons; Clear does not run and the
    // grid is not searched.
    SetFiltering(true);
}

void FindPanel::SetFiltering(bool filtering) {
    bFind.setHidden(!filtering);
    bPrevious.setHidden(filtering);
    bNext.setHidden(filtering);
    if (std::exchange(filtering_, filtering) != filtering)
        Clear();
}

void FindPanel::Flush() {
    if (timer_.IsRunning())
        Apply();
}

void FindPanel::Clear() {
    eSearch.Clear();
    Apply();
}

void FindPanel::Apply() {
    // Stopped first, so that text applied early is not applied again when the delay ends.
    timer_.Stop();
    grid_.Find(eSearch.Text(), filtering_);
    Applied();
}

}  // namespace platform
