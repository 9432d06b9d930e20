// The web portal's orders from the counter's side: told of in the status bar, reviewed, converted and finalised.

#include <QApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QStatusBar>
#include <QTcpServer>

#include "kovra/common/mail/body_files.h"
#include "kovra/common/options.h"
#include "kovra/shell/main_window/portal_monitor.h"
#include "platform/forms/editors/text_edit.h"
#include "platform/forms/window/layout.h"
#include "program_fixture.h"
#include "tests/support/mail/mail_server.h"
#include "tests/support/office/document_entry.h"
#include "tests/support/office/outgoing_mail.h"
#include "tests/support/office/portal_orders.h"

namespace testing_support {
namespace {

using namespace kovra;

// What the pane reads when exactly one portal order is waiting. Both program tests that use it
// write a single order.
constexpr char kNotice[] = "Web portal orders: 1";

class Portal : public ProgramTest {
protected:
    // Set before the program starts, so that the count at logon is already switched on. The test
    // that wants it off changes it again before it logs on.
    Portal() {
        Options::CheckWebPortalOrders.Set(true);
        company.ChangeSettings(System, {{System.AutoOpenOrder, 0}, {System.AutoOpenInvoice, 0}});
    }

    QString Pane() const { return user.Find<QLabel>("spWebOrders").text(); }
    // Searches the top-level widgets, since the alert is a window of its own and not inside the
    // main one. A hidden alert counts as none, so null means that the user sees nothing.
    static QWidget* Alert() {
        for (QWidget* top : QApplication::topLevelWidgets()) {
            if (top->objectName() == "alertWebPortal" && top->isVisible())
                return top;
        }
        return nullptr;
    }

    const int acme = AddCustomer(company, "Acme");
    const int slate = AddItem(company, {.description = "Slate", .shades = {{"A1", 100}}});
};

// Follows one order through every stage: 3 metres are ordered, the counter makes it 5, and stock
// and total must follow the 5.
TEST_F(Portal, AnOrderFromThePortalIsToldOfReviewedConvertedAndFinalised) {
    WritePortalOrder(company, 4001, acme, {{slate, 3}});
    StartAndLogOn();
    // The count does not run on the main thread, so the pane is waited for and not read at once.
    user.WaitUntil([this] { return Pane() == kNotice; });
    ASSERT_TRUE(Alert());
    EXPECT_EQ(Alert()->parentWidget(), window.get());
    EXPECT_EQ(user.FrontWindow(), window.get()) << "the alert takes no focus";
    auto& pane = user.Find<QLabel>("spWebOrders");
    EXPECT_THAT(pane.styleSheet().toStdString(), testing::HasSubstr("#d01010")) << "red from the first count";
    user.Screenshot("portal_notice");
    user.ClickAt(pane, {4, 4});  // stops the blinking, which turns the pane every half second
    const QString still = pane.styleSheet();
    // Longer than the half second between turns, so a pane that was still blinking would have
    // changed its style by the end of the wait.
    const QDeadlineTimer oneBlink(750);
    user.WaitUntil([&] { return oneBlink.hasExpired(); });
    EXPECT_EQ(pane.styleSheet(), still);
    EXPECT_EQ(Pane(), kNotice);

    user.Menu("Customers/Web Portal Orders");
    EXPECT_EQ(user.Text("eTranNo"), "4001");
    // Changed in the portal order before it is converted, so that the customer's order takes over
    // the new quantity.
    ChangeLine(user.ClickRow(kLines, "Slate"), "Qty", "5");
    user.Click("Convert").Answer("Convert this web portal order to a customer order ?", Yes);
    user.Dismiss("The customer in this order does not have an email address entered.");
    // Closing the window starts a new count. The converted order is no longer in it, so the pane
    // goes empty and the alert disappears.
    user.CloseBox();
    user.WaitUntil([this] { return Pane().isEmpty(); });  // counted again as the window closed
    EXPECT_FALSE(Alert());

    // The order keeps the portal order's number, 4001, under the kind Order. Five metres at $50
    // plus 10 per cent tax make the $275.00 below.
    user.Do([this] { window->CurrentOffice()->Open(Windows::Order, TranKey{4001, TranKind::Order}); });
    EXPECT_EQ(user.Text("eTranTotal"), "$275.00");
    user.Click("Finalise").Answer("Finalise this order to an invoice ?", Yes);
    EXPECT_TRUE(company.Exists(Tran, {4001, TranKind::Invoice}));
    // The shade began with 100, and the invoice takes 5.
    EXPECT_EQ(company.Find(Shades, {slate, "A1"}).Get(Shades.InStock), 95);
    EXPECT_TRUE(BooksAreInOrder());
}

TEST_F(Portal, ACustomerIsGivenALogInAndHasItMailed) {
    MailServer server;
    SendMailThrough(server, company);
    // The message is made from two body files, one for each form, in the folder for this kind of
    // mail. They are written before the button is pressed, and the words between per cent signs
    // are replaced with the log-in.
    QDir().mkpath(BodyFolder(company, kPortalCredentialsKind));
    for (const char* form : {"BodyH_", "BodyT_"}) {
        QFile body(BodyFilePath(company, kPortalCredentialsKind, form));
        ASSERT_TRUE(body.open(QIODevice::WriteOnly));
        body.write("Log in as %USERNAME% with %PASSWORD%");
    }
    company.Find(Debtors, {acme})
        .Update({{Debtors.EMail, "acme@shop.test"},
                 {Debtors.Phone, "02 9550 1234"},
                 {Debtors.Address1, "1 Quarry Rd"},
                 {Debtors.Town, "Marulan"},
                 {Debtors.PCode, "2579"}});

    StartAndLogOn().Menu("Customers/Customer Maintenance").Type("eSearch", "Acme").Press(Qt::Key_Return);
    EXPECT_EQ(user.Title(), "Customer Maintenance");
    user.Click("bLogin").Screenshot("walk_login");
    EXPECT_EQ(user.Focused(), "cbLoginActive");
    // The whole dialog is filled from the keyboard: a space ticks the active box, then tabs lead
    // through the name and the password to the mail button. A change in the tab order would put
    // the text in the wrong fields.
    user.Keys(" \tacme\tTiles 4 u!\t");
    EXPECT_EQ(user.Focused(), "bEmail");
    // Presses the mail button. The message carries the name and password just typed, before OK has
    // closed the windows.
    user.Keys(" ");
    ASSERT_EQ(server.Received().size(), 1u);
    EXPECT_EQ(server.Received()[0].text.trimmed(), "Log in as acme with Tiles 4 u!");
    user.Press(Qt::Key_Escape).Click("OK");
    EXPECT_EQ(company.Lookup(Debtors.LoginPassword, {acme}), "Tiles 4 u!");
    EXPECT_TRUE(company.Lookup(Debtors.LoginActive, {acme}));
}

// With the option off, the count waited for here comes from closing the portal orders window, not
// from the timer or the logon.
TEST_F(Portal, WithTheOptionOffNothingIsCountedUntilTheWindowCloses) {
    Options::CheckWebPortalOrders.Set(false);
    WritePortalOrder(company, 4002, acme, {{slate, 1}});
    StartAndLogOn().Menu("Customers/Web Portal Orders").CloseBox();
    user.WaitUntil([this] { return Pane() == kNotice; });
}

// The count never waits on the main thread: a server that is not there is a state of the pane.
TEST(PortalCount, AMissingServerShowsInThePane) {
    // Built without the program. The bar and the window are declared before the pane and the
    // monitor that use them, so they are destroyed after them.
    QStatusBar bar;
    QWidget window;
    platform::StatusPane pane("spWebOrders", bar);
    const RemoteServer nowhere{.address = "127.0.0.1", .port = 1, .user = "x", .password = "y"};
    // The monitor is given a function that returns the connection, not the connection itself.
    PortalMonitor monitor(pane, window, [&] { return Connection{"/nowhere", "secret", nowhere}; });
    monitor.CheckNow();
    Robot user;
    // The wait lets events run, which is how the result of the failed count gets to the pane. The
    // tooltip must then say something too.
    user.WaitUntil([&] { return pane.text() == PortalMonitor::kNotCounted; });
    EXPECT_FALSE(pane.toolTip().isEmpty());
}

TEST(PortalCount, ASlowServerShowsAsWaitingWhileTypingGoesOn) {
    QTcpServer silent;  // takes the connection and never answers
    // No port is given, so the system picks a free one. It must be listening before serverPort is
    // read for the connection below.
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    platform::Window window("fTyping", "Typing");
    auto* box = new platform::TextEdit("eTyped");
    Stack{box}.AttachTo(&window);
    QStatusBar bar;
    platform::StatusPane pane("spWebOrders", bar);
    const RemoteServer slow{.address = "127.0.0.1", .port = silent.serverPort(), .user = "x", .password = "y"};
    PortalMonitor monitor(
        pane, window,
        [&] {
            return Connection{"/slow", "secret", slow};
        },
        100);
    Robot user;
    user.Show(window);
    // The count is started before the typing, so the text has to arrive while the server is still
    // silent. If the count held up the main thread, the typing would have to wait for it.
    monitor.CheckNow();
    user.Type("eTyped", "still typing");
    EXPECT_EQ(box->Text(), "still typing");
    user.WaitUntil([&] { return pane.text() == PortalMonitor::kWaiting; });
}

}  // namespace
}  // namespace testing_support
