/*
 * Runs the whole program and checks its menus against the table that MenuEntries returns. Some
 * tests walk that table entry by entry and look up the matching action in the main window, while
 * others choose items by their path as a user would. The fixture's helpers read which plain items
 * are on offer, look for clashing accelerators on the front window, and close that window again.
 * The tests start and log on first, because the main window whose menus they read comes from that
 * step.
 */
#include <QDir>
#include <QTabWidget>

#include "program_fixture.h"

namespace testing_support {
namespace {

using namespace kovra;
using testing::ElementsAre;

// Offered and CloseFrontWindow read `window`, so a test must have called StartAndLogOn before it
// uses them.
class Menus : public ProgramTest {
protected:
    // Names the offered items that have no submenu. An entry that opens a submenu is left out, so
    // the result holds commands alone and can be compared with a list of item names.
    QStringList Offered() const {
        QStringList names;
        for (const MenuEntry& entry : MenuEntries()) {
            if (Offers(entry.name) && !window->Menus().Item(entry.name).menu())
                names << entry.name;
        }
        return names;
    }

    // Turns to each page of the front window's page controls, and back.
    std::string SharedAcceleratorsOnEachPage() {
        // The page that is already showing is measured first, without a page name in front. The
        // loop then adds the other pages: if nothing clashes at first and a page "Notes" yields X,
        // the result is "Notes: X", and a later find is joined on with "; ". An empty string means
        // no clash.
        const platform::Window& front = *user.FrontWindow();
        std::string shared = user.SharedAccelerators().toStdString();
        for (QTabWidget* pages : front.findChildren<QTabWidget*>()) {
            const int shown = pages->currentIndex();
            for (int page = 0; page < pages->count() && pages->isVisible(); ++page) {
                // The page on show was covered by the first reading, and a disabled page is one
                // the user cannot turn to. A page control that is itself hidden ends the loop
                // before it reaches this test.
                if (page == shown || !pages->isTabEnabled(page))
                    continue;
                user.Do([pages, page] { pages->setCurrentIndex(page); });
                if (const std::string more = user.SharedAccelerators().toStdString(); !more.empty())
                    shared += (shared.empty() ? "" : "; ") + pages->tabText(page).toStdString() + ": " + more;
            }
            // Turned back before the next page control is visited, so that each is examined with
            // the others on their first page, and the screenshot taken afterwards shows the window
            // as it opened.
            user.Do([pages, shown] { pages->setCurrentIndex(shown); });
        }
        return shared;
    }

    // Escape follows only when the close box left a window in front of the main one and no message
    // is up. With a message showing it is not pressed, so the caller's own check still finds that
    // message.
    void CloseFrontWindow() {
        user.CloseBox();
        if (user.FrontWindow() != window.get() && user.Message().isEmpty())
            user.Press(Qt::Key_Escape);
    }
};

// Covers the entries that name a window, are enabled and are not marked kNever. The data entered
// first gives the windows an invoice, an order and a purchase order to show.
TEST_F(Menus, EveryWindowOnOfferOpensClosesAndGivesEachAcceleratorToOneControl) {
    const int slate = AddItem(company, {"Slate 300"});
    const int acme = AddCustomer(company, "Acme");
    AddInvoice(company, acme, {{slate, 5}});
    AddOrder(company, acme, {{slate, 2}});
    AddPurchaseOrder(company, AddSupplier(company, "Terra"), {{slate, 40}});
    // The archive lies beside the company's folder, not inside it. The folder is made before the
    // setting points to it.
    const QString archive = QDir(companyFolder).filePath("../Archive");
    QDir().mkpath(archive);
    company.ChangeSettings(System, {{System.ArchiveDataPath, archive}});
    StartAndLogOn();

    int opened = 0;
    for (const MenuEntry& entry : MenuEntries()) {
        if (!entry.window || !window->Menus().Item(entry.name).isEnabled() || entry.Has(MenuEntry::kNever))
            continue;
        // Names the menu entry in the output of a failed check, since the same lines run for
        // dozens of entries.
        SCOPED_TRACE(entry.name);
        user.Do([&] { window->Menus().Item(entry.name).trigger(); });
        // These checks stop the test rather than go on: a message or window left over from one
        // entry would make the entries after it fail as well.
        ASSERT_EQ(user.Message(), "");
        ASSERT_NE(user.FrontWindow(), window.get());
        EXPECT_EQ(SharedAcceleratorsOnEachPage(), "");
        ASSERT_EQ(user.Message(), "");
        user.Screenshot(QString("menu-") + entry.window);
        CloseFrontWindow();
        ASSERT_EQ(user.Message(), "");
        ASSERT_EQ(user.FrontWindow(), window.get());
        ++opened;
    }
    // Keeps the loop from passing emptily, for instance if the logon left nearly everything
    // disabled and the entries were skipped.
    EXPECT_GE(opened, 30);
    EXPECT_TRUE(BooksAreInOrder());
}

// What a menu shows can be chosen: an item that opens nothing, or a menu that holds nothing, is not shown at all.
TEST_F(Menus, EveryItemOnShowCanBeChosen) {
    StartAndLogOn();
    user.Menu("Lists/Vehicles");  // for the Window menu to list
    for (const MenuEntry& entry : MenuEntries()) {
        const QAction& item = window->Menus().Item(entry.name);
        if (!item.isVisible())
            continue;
        EXPECT_TRUE(item.isEnabled()) << entry.name;
        if (QMenu* menu = item.menu()) {
            // Sent by hand so that a menu filled on opening has its items without popping up on
            // the screen. Separators and hidden actions do not count as something to choose.
            Q_EMIT menu->aboutToShow();  // a menu may be filled as it opens
            const QList<QAction*> inside = menu->actions();
            EXPECT_TRUE(std::ranges::any_of(inside, [](const QAction* choice) {
                return choice->isVisible() && !choice->isSeparator();
            })) << entry.name;
        }
    }
}

// The two rights taken from the clerk each hide one item, and logging out must close the windows
// as well as cut down the menus.
TEST_F(Menus, RightsDecideWhatIsShownAndNoWindowOutlivesItsLogon) {
    AddUserWithout(company, "Clerk", {Rights.TaxCodes, Rights.CustomersMenu});
    StartAndLogOn("Clerk");
    EXPECT_FALSE(Offers("mTaxCodes"));
    EXPECT_FALSE(Offers("mClientMaintenance"));

    user.Menu("Lists/Manufacturers").Menu("Lists/Vehicles").Menu("Lists/Manufacturers");
    // Three choices give two windows, because choosing Manufacturers again goes back to the one
    // already open.
    EXPECT_EQ(window->CurrentOffice()->Host().Windows().size(), 2u);
    EXPECT_EQ(user.Menu("Window/Vehicle Code List").Title(), "Vehicle Code List");

    user.Menu("System/Security/Logout");
    EXPECT_TRUE(window->CurrentOffice()->Host().Windows().empty());
    EXPECT_EQ(user.Text("spUser"), "Logged Off");
    const QStringList withoutRights{
        "mExit",       "mOptions",  "mChangePassword", "mLogon",  "mLogout", "mContents", "mIndex", "mRemoteSupportVnc",
        "mORVWebSite", "mMessages", "mWebUpdate",      "mReadMe", "mAbout"};
    // A subset, not an exact match: an item on the list may be hidden, but one outside it must not
    // be offered while nobody is logged on.
    EXPECT_THAT(Offered(), testing::IsSubsetOf(withoutRights));

    user.Menu("System/Security/Logon");
    LogOn();
    EXPECT_TRUE(Offers("mTaxCodes"));
}

TEST_F(Menus, TheWindowMenuAndTheKeyboardReachEveryOpenWindow) {
    StartAndLogOn().Menu("Window");
    user.Menu("Lists/Manufacturers").Menu("Lists/Vehicles");
    // Reads the actions as they stand and does not open the menu, so each use comes after
    // Menu("Window"), which gives the program its chance to bring the list up to date.
    const auto listed = [&] {
        QStringList captions;
        for (const QAction* item : window->Menus().Item("mWindows").menu()->actions())
            captions << item->text();
        return captions;
    };
    user.Menu("Window");
    EXPECT_THAT(listed(), ElementsAre("Manufacturers List", "Vehicle Code List"));

    EXPECT_EQ(user.Menu("Window/Manufacturers List").Title(), "Manufacturers List");
    // With two windows open, either key leads to the other one: from Manufacturers to Vehicles,
    // then back. Ctrl+F4 then closes Manufacturers, which leaves Vehicles in front and alone in
    // the list.
    EXPECT_EQ(user.Press(Qt::CTRL | Qt::Key_F6).Title(), "Vehicle Code List");
    EXPECT_EQ(user.Press(Qt::CTRL | Qt::Key_Tab).Title(), "Manufacturers List");
    user.Press(Qt::CTRL | Qt::Key_F4);
    EXPECT_EQ(user.Title(), "Vehicle Code List");
    user.Menu("Window");
    EXPECT_THAT(listed(), ElementsAre("Vehicle Code List"));
}

TEST_F(Menus, TheyFollowSettingsChangedAtAnotherWorkstation) {
    StartAndLogOn();
    const auto shown = [&](const char* item) { return window->Menus().Item(item).isVisible(); };
    EXPECT_TRUE(shown("mStockTake") && !shown("mStockTakeWhLoc") && !shown("mOrderSetLocation"));

    // Changed in the data while the program is running. The checks come after the Stock menu is
    // opened, and the new caption must name both the item under Lists and the window it opens.
    company.ChangeSettings(System, {{System.UseWarehouse, true}, {System.PeiCaption, "Wear Class"}});
    user.Menu("Stock");
    EXPECT_TRUE(!shown("mStockTake") && shown("mStockTakeWhLoc") && shown("mOrderSetLocation"));
    EXPECT_EQ(user.Menu("Lists/Wear Class").Title(), "Wear Class List");
}

TEST_F(Menus, CommandsWithoutAWindowSayWhatIsMissing) {
    StartAndLogOn().Menu("System/Kovra Zandor Backup").Dismiss("Could not find the backup program.");
    user.Menu("Help/Remote Support").Dismiss("Could not find the remote support file.");
    user.Menu("Help/Orvane Web Site").Dismiss("No web site address has been set for this installation.");
    EXPECT_EQ(user.Menu("Help/About").Screenshot("about").Title(), "About");
    EXPECT_EQ(user.Text("lVersion"), kProgramFileVersion) << "the program's whole file version";
    user.Press(Qt::Key_Escape).Menu("File/Exit");
    EXPECT_FALSE(window->IsOpen());
}

}  // namespace
}  // namespace testing_support
