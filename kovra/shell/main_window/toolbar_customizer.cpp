/*
 * Lets the user rearrange a toolbar by drag and drop while a modal dialog is open. The toolbar's
 * own action list is the only record of the arrangement: the dialog and the event filters change
 * it through the customizer, whose Changed event makes the dialog list it again. A drag carries
 * just the item's name as UTF-8 text, and a drop looks that name up in the menu. The filters stay
 * installed after the dialog closes, but act only while customizing_ is set.
 */
#include "kovra/shell/main_window/toolbar_customizer.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QToolButton>

#include "kovra/shell/main_window/toolbar_items.h"
#include "platform/forms/forms.h"

namespace kovra {
namespace {

// Removes every ampersand, so "&Print" becomes "Print" and a doubled one vanishes altogether.
QString Plain(QString caption) {
    return caption.remove('&');
}

// The caller must hand the result to a QDrag, which takes ownership of it.
QMimeData* ItemData(const QString& item) {
    auto* data = new QMimeData;
    data->setData(ToolbarCustomizer::kItemFormat, item.toUtf8());
    return data;
}

// The items of one category, to be dragged onto the toolbar. What is dragged off the toolbar may be dropped here.
class CommandList : public ListBox {
public:
    explicit CommandList(const QString& name) : ListBox(name) {
        setDragEnabled(true);
        setAcceptDrops(true);
        setDragDropMode(QAbstractItemView::DragDrop);
    }

protected:
    void startDrag(Qt::DropActions) override {
        // Without a current row there is no name to carry, so no drag begins.
        if (CurrentValue().IsNull())
            return;
        auto* drag = new QDrag(this);
        drag->setMimeData(ItemData(CurrentValue().AsString()));
        drag->exec(Qt::CopyAction);
    }
    void dragEnterEvent(QDragEnterEvent* event) override { Welcome(event); }
    void dragMoveEvent(QDragMoveEvent* event) override { Welcome(event); }
    // Accepts the drop but adds nothing to the list. For a button dragged off the toolbar,
    // droppedOnToolbar_ then stays false, and that is what makes FilterButton remove it.
    void dropEvent(QDropEvent* event) override { Welcome(event); }

private:
    static void Welcome(QDropEvent* event) {
        if (event->mimeData()->hasFormat(ToolbarCustomizer::kItemFormat))
            event->acceptProposedAction();
        else
            event->ignore();
    }
};

class CustomizeDialog : public Window {
public:
    CustomizeDialog(ToolbarCustomizer& customizer, const MainMenu& menu)
        : Window("fCustomizeToolbar", "Customize"), customizer_(customizer), menu_(menu) {
        for (const QString& category : ToolbarCategories())
            lbCategories.Add(category, category);
        lbCategories.Changed += [this] { ShowCategory(); };
        lbCommands.DoubleClicked += [this] { AddChosen(); };
        lbToolbar.OnKey(Qt::Key_Delete, [this] { RemoveChosen(); });
        customizer_.Changed += [this] { ShowToolbar(); };
        ShowToolbar();
        lbCategories.setFixedWidth(lbCategories.fontMetrics().horizontalAdvance("Report Setup") * 2);
        Across lists{Group{"Categories", Stack{lbCategories}}};
        lists.Add(Group{"Commands", Stack{lbCommands}}, 1);
        lists.Add(Group{"Toolbar", Stack{lbToolbar, Across{Stretch, bRemove}}}, 1);
        Stack{
            Paragraph("Drag a command onto the toolbar to add it there, and drag a button along the toolbar to move it "
                      "or off the toolbar to take it away."),
            lists,
            Buttons{bAdd, bSeparator, Stretch, CloseButton()},
        }
            .AttachTo(this);
        SetPreferredSize(900, 460);
        SetFirstFocus(lbCategories);
        // Comes after the Changed handler is attached, so that choosing the first category can
        // fill the command list.
        lbCategories.setCurrentRow(0);
    }

private:
    void ShowCategory() {
        lbCommands.Clear();
        for (const MenuEntry* entry : ItemsOf(lbCategories.CurrentText())) {
            // The caption is for reading; the name is the row's value, which drags and AddChosen
            // pass on.
            lbCommands.Add(Plain(entry->caption), QString(entry->name));
            lbCommands.item(lbCommands.count() - 1)->setIcon(menu_.Item(entry->name).icon());
        }
        lbCommands.setCurrentRow(0);
    }

    void ShowToolbar() {
        // Clearing the list loses the current row, so it is noted first.
        const int current = lbToolbar.currentRow();
        lbToolbar.Clear();
        for (const QString& item : customizer_.Items())
            lbToolbar.Add(item == kToolbarSeparator ? QString("(separator)") : Plain(menu_.Item(item).text()), item);
        // The row is held within the shortened list: after removing the last of five items, min(4,
        // 3) selects row 3. An empty toolbar gives -1, which selects nothing.
        lbToolbar.setCurrentRow(std::min(current, lbToolbar.count() - 1));
    }

    void RemoveChosen() {
        if (lbToolbar.currentRow() >= 0)
            customizer_.RemoveAt(lbToolbar.currentRow());
    }

    void AddChosen() {
        // The place (-1, -1) lies outside the toolbar, so the item goes to the end.
        if (!lbCommands.CurrentValue().IsNull())
            customizer_.DropOnToolbar(lbCommands.CurrentValue().AsString(), {-1, -1});
    }

    ToolbarCustomizer& customizer_;
    const MainMenu& menu_;
    ListBox lbCategories{"lbCategories"};
    CommandList lbCommands{"lbCommands"};
    ListBox lbToolbar{"lbToolbar"};
    Button bRemove{"bRemove", "&Remove", [this] { RemoveChosen(); }};
    Button bAdd{"bAdd", "&Add to Toolbar", [this] { AddChosen(); }};
    Button bSeparator{"bSeparator", "Add &Separator", [this] {
                          customizer_.DropOnToolbar(kToolbarSeparator, {-1, -1});
                      }};
};

}  // namespace

ToolbarCustomizer::ToolbarCustomizer(QToolBar& toolbar, const MainMenu& menu) : toolbar_(toolbar), menu_(menu) {
    // Passing the window flags again keeps the menu a pop-up; setParent without them would reset
    // them and make it a plain child widget.
    popUp_.setParent(&toolbar, popUp_.windowFlags());
    popUp_.addAction(toolbar.toggleViewAction());
    popUp_.Add("pmCustomize", "Customize...", [this] { Customize(); });
    toolbar.setContextMenuPolicy(Qt::CustomContextMenu);
    connect(&toolbar, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& place) { popUp_.OpenBeside(toolbar_, QRect(place, QSize(1, 1))); });
    toolbar.installEventFilter(this);
}

QStringList ToolbarCustomizer::Items() const {
    QStringList items;
    // Separators have no menu name, so they are written as the marker that DropOnToolbar
    // recognises. The result can be given back to SetItems.
    for (const QAction* action : toolbar_.actions())
        items << (action->isSeparator() ? QString(kToolbarSeparator) : action->objectName());
    return items;
}

void ToolbarCustomizer::SetItems(const QStringList& items) {
    // actions() returns a list of its own, so removing from the toolbar does not disturb the loop.
    // Changed is raised for every item taken off or put on, not once for the whole replacement.
    for (QAction* action : toolbar_.actions())
        Remove(action);
    for (const QString& item : items)
        DropOnToolbar(item, {-1, -1});
    WatchButtons();
}

void ToolbarCustomizer::Customize() {
    CustomizeDialog dialog(*this, menu_);
    customizing_ = true;
    toolbar_.setAcceptDrops(true);
    WatchButtons();
    // Runs however the modal dialog ends, and before the dialog itself is destroyed, as it is
    // declared later. Without it the buttons would go on swallowing clicks.
    const auto restore = qScopeGuard([this] {
        customizing_ = false;
        toolbar_.setAcceptDrops(false);
    });
    dialog.ShowModal();
}

void ToolbarCustomizer::DropOnToolbar(const QString& item, QPoint place) {
    // A null `before` means the end of the toolbar. It results from a place outside the toolbar
    // and from one where no action lies.
    QAction* before = toolbar_.rect().contains(place) ? toolbar_.actionAt(place) : nullptr;
    if (item == kToolbarSeparator) {
        toolbar_.insertSeparator(before);
        Changed();
        return;
    }
    QAction* action = menu_.FindItem(item);
    // An unknown name changes nothing, and neither does an item dropped on itself, which could not
    // be inserted before itself once removed.
    if (!action || before == action)
        return;
    // Taking the action off first turns a second insertion into a move. With A, B, C on the
    // toolbar, dropping C on A gives C, A, B, while dropping A on C gives B, A, C.
    toolbar_.removeAction(action);
    toolbar_.insertAction(before, action);
    // The toolbar makes a new button for an inserted action, and that button has no filter yet.
    WatchButtons();
    Changed();
}

void ToolbarCustomizer::RemoveAt(int index) {
    // An index out of range is ignored. Separators count, as they do in Items, so the dialog's row
    // number can be used as it is.
    if (index >= 0 && index < toolbar_.actions().size())
        Remove(toolbar_.actions().at(index));
}

void ToolbarCustomizer::Remove(QAction* action) {
    toolbar_.removeAction(action);
    if (action->isSeparator())
        action->deleteLater();  // the toolbar's own; a menu item lives on in its menu
    Changed();
}

void ToolbarCustomizer::WatchButtons() {
    for (QAction* action : toolbar_.actions()) {
        // Installing the same filter again only moves it to the front, so repeated calls do not
        // make an event arrive twice.
        if (QWidget* button = toolbar_.widgetForAction(action))
            button->installEventFilter(this);
    }
}

bool ToolbarCustomizer::eventFilter(QObject* watched, QEvent* event) {
    if (!customizing_)
        return false;
    if (watched == &toolbar_)
        return FilterToolbar(event);
    if (auto* button = qobject_cast<QToolButton*>(watched))
        return FilterButton(*button, event);
    return false;
}

bool ToolbarCustomizer::FilterToolbar(QEvent* event) {
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            auto* drag = static_cast<QDragMoveEvent*>(event);
            // Foreign data is left unaccepted, yet the event still ends here and never reaches the
            // toolbar's own handling.
            if (drag->mimeData()->hasFormat(kItemFormat))
                drag->acceptProposedAction();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (!drop->mimeData()->hasFormat(kItemFormat))
                return true;
            // Tells FilterButton, which may still be waiting inside its drag, that the item landed
            // on the toolbar and must not be removed.
            droppedOnToolbar_ = true;
            DropOnToolbar(QString::fromUtf8(drop->mimeData()->data(kItemFormat)), drop->position().toPoint());
            drop->acceptProposedAction();
            return true;
        }
        default: return false;
    }
}

// A button is dragged, never pressed, while the toolbar is customised.
bool ToolbarCustomizer::FilterButton(QWidget& button, QEvent* event) {
    const auto* mouse = dynamic_cast<QMouseEvent*>(event);  // only for the mouse's events below
    switch (event->type()) {
        case QEvent::DragEnter:
        case QEvent::DragMove:
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            // The position is relative to the button, while DropOnToolbar needs it relative to the
            // toolbar: 5 pixels into a button that starts at 120 becomes 125. FilterToolbar
            // therefore gets a translated copy, and its verdict is carried back to the real event.
            QDropEvent moved(button.mapTo(&toolbar_, drop->position()), drop->possibleActions(), drop->mimeData(),
                             drop->buttons(), drop->modifiers(), event->type());
            FilterToolbar(&moved);
            drop->setAccepted(moved.isAccepted());
            if (moved.isAccepted())
                drop->acceptProposedAction();
            return true;
        }
        // Kept in the button's coordinates, like those of the later moves, so the two can be
        // subtracted.
        case QEvent::MouseButtonPress: pressedAt_ = mouse->position().toPoint(); return true;
        case QEvent::MouseButtonRelease:
        case QEvent::MouseButtonDblClick: return true;
        case QEvent::MouseMove: {
            // Small movements do not start a drag. With a drag distance of 10, moving 6 across and
            // 3 down adds up to 9 and is still ignored.
            if (!(mouse->buttons() & Qt::LeftButton) ||
                (mouse->position().toPoint() - pressedAt_).manhattanLength() < QApplication::startDragDistance())
                return true;
            // Looks under the point of the press, because the pointer may have left the button by
            // now.
            QAction* action = toolbar_.actionAt(button.mapTo(&toolbar_, pressedAt_));
            if (!action)
                return true;
            const QString item = action->isSeparator() ? QString(kToolbarSeparator) : action->objectName();
            auto* drag = new QDrag(&button);
            drag->setMimeData(ItemData(item));
            // Must be cleared before exec, which returns only when the drag is over; a drop on the
            // toolbar sets it in the meantime.
            droppedOnToolbar_ = false;
            drag->exec(Qt::MoveAction | Qt::CopyAction);
            // A separator that was dropped on the toolbar is there anew.
            if (!droppedOnToolbar_ || action->isSeparator())
                Remove(action);
            return true;
        }
        default: return false;
    }
}

}  // namespace kovra
