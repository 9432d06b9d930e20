/*
 * Customises the main toolbar through its dialog and by drag and drop, and checks that the result
 * survives a restart and that a reset undoes it. Items reads the bar itself as object names in
 * order, with a marker for each separator, while Commands reads the captions in the dialog. The
 * same command therefore appears as "mStockAdj" in one and "Stock Adjustments" in the other.
 */
#include <QMimeData>
#include <QToolBar>

#include "kovra/shell/main_window/toolbar_customizer.h"
#include "kovra/shell/main_window/toolbar_items.h"
#include "program_fixture.h"

namespace testing_support {
namespace {

using namespace kovra;
using testing::ElementsAre;

class Toolbar : public ProgramTest {
protected:
    QToolBar& Bar() const { return *window->findChild<QToolBar*>("MainToolbar"); }
    QStringList Items() const {
        QStringList items;
        for (const QAction* action : Bar().actions())
            items << (action->isSeparator() ? QString(kToolbarSeparator) : action->objectName());
        return items;
    }
    QStringList Commands() const {
        QStringList captions;
        for (const QString& text : user.Items("lbCommands"))
            captions << text;
        return captions;
    }
    void Restart() {
        // Closes the window in the regular way first, since Start by itself would merely destroy
        // it.
        user.Do([this] { window->Close(); });
        StartAndLogOn();
    }
    // As the drop of a drag from the customisation dialog.
    void Drop(const QString& item, QPoint place) {
        QMimeData data;
        data.setData(ToolbarCustomizer::kItemFormat, item.toUtf8());
        // Qt offers a drop only to a widget that accepted the drag on entry. These events are sent
        // directly, so that condition has to be checked here.
        QDragEnterEvent enter(place, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&Bar(), &enter);
        ASSERT_TRUE(enter.isAccepted());
        QDropEvent drop(place, Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(&Bar(), &drop);
    }
};

TEST_F(Toolbar, ACommandAddedFromItsCategoryIsThereAfterARestart) {
    StartAndLogOn();
    EXPECT_EQ(Items(), DesignedToolbar());
    user.Command("pmCustomize");
    EXPECT_EQ(user.Title(), "Customize");
    EXPECT_EQ(user.Items("lbCategories"), ToolbarCategories());
    EXPECT_EQ(Commands().first(), "Colour Selections") << "the toolbar's own items come first";
    user.Choose("lbCategories", "Stock");
    EXPECT_TRUE(Commands().contains("Stock Adjustments"));
    EXPECT_FALSE(Commands().contains("Customer Maintenance"));
    user.Choose("lbCommands", "Stock Adjustments").Screenshot("customize-toolbar").Click("bAdd");
    user.Click("Close");
    EXPECT_EQ(Items().back(), "mStockAdj");

    Restart();
    EXPECT_EQ(Items().back(), "mStockAdj");
    user.Screenshot("toolbar-customised");
    // Puts the focus on the toolbar button first, to show that the command's window still comes to
    // the front. It also needs the item to be on the bar, as there is no widget for it otherwise.
    user.Do([this] { Bar().widgetForAction(&window->Menus().Item("mStockAdj"))->setFocus(); });
    user.Do([this] { window->Menus().Item("mStockAdj").trigger(); });
    EXPECT_EQ(user.FrontWindow()->objectName(), "fStockAdj");
}

TEST_F(Toolbar, ItemsAreDroppedWhereTheyLandAndResetPutsTheDesignBack) {
    StartAndLogOn();
    user.Command("pmCustomize");
    // Taken once, before either drop. Both items land at this same point and keep the order in
    // which they were dropped, Customer Maintenance and then Exit, ahead of Orders.
    const QPoint onOrders = Bar().widgetForAction(&window->Menus().Item("mOrders"))->geometry().center();
    Drop("mDebtorMaintenance", onOrders);
    Drop("mExit", onOrders);
    user.Choose("lbCategories", "Help").Choose("lbCommands", "About").Click("bAdd").Click("bSeparator");
    EXPECT_EQ(user.Items("lbToolbar").mid(0, 3), QStringList({"Colour Selections", "Customer Maintenance", "Exit"}));
    // The list now ends with About and a separator. End goes to the separator, Up to About, and
    // Delete removes it, so the separator is last. Adding About again puts it after the separator,
    // which gives the final three items checked below.
    user.Focus("lbToolbar").Press(Qt::Key_End).Press(Qt::Key_Up).Press(Qt::Key_Delete);  // About
    EXPECT_EQ(user.Items("lbToolbar").back(), "(separator)");
    user.Choose("lbCategories", "Help").Choose("lbCommands", "About").Click("bAdd");
    user.Screenshot("customize-toolbar-items").Click("Close");
    EXPECT_THAT(Items().mid(0, 4), ElementsAre("mColourSel", "mDebtorMaintenance", "mExit", "mOrders"));
    EXPECT_THAT(Items().mid(Items().size() - 3), ElementsAre("mOrvRepWiz", "-", "mAbout"));

    Restart();
    EXPECT_EQ(Items().mid(0, 4), QStringList({"mColourSel", "mDebtorMaintenance", "mExit", "mOrders"}));
    // The reset comes after a restart, so it has to undo a customisation that was loaded from
    // storage.
    user.Command("pmResetAllToolbars").Answer("Reset all toolbars ?", platform::Reply::Yes);
    EXPECT_EQ(Items(), DesignedToolbar());
}

}  // namespace
}  // namespace testing_support
