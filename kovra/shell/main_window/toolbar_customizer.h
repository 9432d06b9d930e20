#pragma once

#include <QToolBar>

#include "kovra/shell/main_window/main_menu.h"
#include "platform/core/event.h"
#include "platform/forms/controls/menu.h"

namespace kovra {

// The items on the main toolbar, as the user arranged them. While the customisation dialog is open, items are dragged
// from its lists onto the toolbar, along it, and off it; the toolbar's buttons choose nothing meanwhile.
class ToolbarCustomizer : public QObject {
public:
    static constexpr char kItemFormat[] = "application/x-kovra-toolbar-item";

    ToolbarCustomizer(QToolBar& toolbar, const MainMenu& menu);

    // Item names in order, "-" for a separator.
    QStringList Items() const;
    // Names that the menu does not hold are left out.
    void SetItems(const QStringList& items);

    // The dialog "fCustomizeToolbar", from the toolbar's pop-up menu.
    void Customize();

    // What a drop does: the item goes in before the button at `place` on the toolbar, or at the end. An item that is
    // there already moves.
    void DropOnToolbar(const QString& item, QPoint place);
    // The item at that place on the toolbar, counting separators, comes off it.
    void RemoveAt(int index);

    Event<> Changed;  // the items on the toolbar

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool FilterToolbar(QEvent* event);
    bool FilterButton(QWidget& button, QEvent* event);
    void WatchButtons();
    void Remove(QAction* action);

    QToolBar& toolbar_;
    const MainMenu& menu_;
    Menu popUp_;
    bool customizing_ = false;
    bool droppedOnToolbar_ = false;
    QPoint pressedAt_;
};

}  // namespace kovra
