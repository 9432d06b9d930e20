/*
 * Works the setup window through the robot: signing in, choosing an organisation, fetching the
 * chart of accounts, making accounts and contacts, refreshing and disconnecting. A sign-in runs
 * from the window to FakeBrowser, from there to the service, back to the program's own listener
 * and on to the token request, all through the event loop, which is why these tests wait for a
 * state and do not assert it at once. Tests that are not about signing in begin with Connected.
 * The results are checked in three places: the requests kept by the service, the company's tables
 * and the state of the buttons.
 */
#include <QNetworkReply>
#include <QTcpServer>

#include "accounting_fixture.h"
#include "kovra/schema/list_tables.h"
#include "kovra/schema/settings_tables.h"
#include "platform/core/clock.h"

namespace kovra {
namespace {

using namespace testing_support;

class ServiceSetup : public AccountingTest {
protected:
    // The inactive item type is there to show that nothing is made for it, and Wall Tile and
    // Retail have no account or contact at the start.
    ServiceSetup() {
        AddListCode(company, CodeKind::ItemType, "Wall Tile");
        AddListCode(company, CodeKind::ItemType, "Old Stock", {{Codes.Active, false}});
        AddListCode(company, CodeKind::CustomerGroup, "Retail");
    }

    QString CodeField(int codeId, const TableColumn<QString>& column) { return company.Lookup(column, {codeId}); }
    // Descriptions are compared within one kind of code only. The answer is 0 when none fits.
    int Code(const QString& kind, const QString& description) {
        for (const Records& code : company.Range(Codes.iCodeType, {kind}))
            if (code.Get(Codes.Description) == description)
                return code.Get(Codes.CodeId);
        return 0;
    }
};

TEST_F(ServiceSetup, SignsInThroughTheBrowserAndChoosesTheOrganisation) {
    Run("fAcctXero");
    EXPECT_EQ(user.Title(), "Accounting Setup - Xero");
    EXPECT_EQ(user.Focused(), "bConnect");
    // Without a connection there is nothing to disconnect, fetch or choose, so connecting is the
    // one step open among these.
    for (const char* off : {"bDisconnect", "bAcctCodes", "bCrStock", "bCrCustomers", "bCrSupplier", "bChoose"})
        EXPECT_FALSE(user.Enabled(off)) << off;

    user.Click("bConnect").WaitUntil([this] { return browser.callbackStatus != 0; });
    EXPECT_EQ(browser.callbackStatus, 200);
    // The browser's answer and the list of organisations are separate events. The second wait ends
    // when the tokens are stored and the names are loaded.
    user.WaitUntil([this] { return user.Enabled("bChoose"); });
    ASSERT_EQ(service.To("/connect/token").size(), 1U);
    EXPECT_FALSE(user.Enabled("bConnect"));
    EXPECT_EQ(user.Items("cbTenants"), (QStringList{"Demo Company", "Floors Pty Ltd"}));
    EXPECT_EQ(user.Text("cbTenants"), "");  // two: the user chooses
    const std::optional<ServiceConnection> signedIn = ReadConnection(company);
    ASSERT_TRUE(signedIn);
    EXPECT_EQ(signedIn->accessToken, "ACCESS1");
    EXPECT_EQ(signedIn->idToken, "ID1");
    // The row is stored under this id, by which the connection is told apart in the table.
    EXPECT_EQ(company.All(AcctXero).Get(AcctXero.AcctId), "XERO");

    user.Screenshot("accounting-setup-tenants").Choose("cbTenants", "Floors Pty Ltd").Click("bChoose");
    // The organisation is written by bChoose and not by the selection in the list, and the buttons
    // that need one are enabled after it.
    EXPECT_EQ(ReadConnection(company)->tenant, kTenant);
    EXPECT_EQ(ReadConnection(company)->tenantName, "Floors Pty Ltd");
    for (const char* on : {"bDisconnect", "bAcctCodes", "bCrStock", "bCrCustomers", "bCrSupplier"})
        EXPECT_TRUE(user.Enabled(on)) << on;
    EXPECT_FALSE(user.Enabled("bChoose"));

    // The listener goes on answering, but a second code, or one with another state, is not traded.
    QNetworkAccessManager network;
    // The first query repeats the state of this sign-in with a code that was already used. The
    // second brings a new code with a state of 1, which cannot match because a state has nine
    // digits.
    for (const QString& query : {"code=CODE1&state=" + state, QString("code=CODE2&state=1")}) {
        std::unique_ptr<QNetworkReply> again(network.get(QNetworkRequest(QUrl(CallbackAddress() + "?" + query))));
        user.WaitUntil([&] { return again->isFinished(); });
    }
    // Still the one trade of the sign-in itself, so neither query led to a token request.
    EXPECT_EQ(service.To("/connect/token").size(), 1U);
    user.Click("bClose");
}

TEST_F(ServiceSetup, WithOneOrganisationItIsChosenAlready) {
    // Takes the place of the answer with two organisations, and must be set before the sign-in
    // asks for them.
    service.On("GET", "/connections", [](const FakeService::Request&) {
        return FakeService::Answer{200, R"([{"tenantId":"tenant-2","tenantName":"Floors Pty Ltd"}])", {}};
    });
    Run("fAcctXero").Click("bConnect").WaitUntil([this] { return user.Enabled("bChoose"); });
    // The name is filled in, but the tenant is stored only when the user confirms it with bChoose.
    EXPECT_EQ(user.Text("cbTenants"), "Floors Pty Ltd");
    user.Click("bChoose");
    EXPECT_EQ(ReadConnection(company)->tenant, kTenant);
    user.Click("bClose");
}

TEST_F(ServiceSetup, ARefusedCodeStoresNothing) {
    service.On("POST", "/connect/token", [](const FakeService::Request&) {
        return FakeService::Answer{400, R"({"error":"invalid_grant"})", {}};
    });
    // The refusal comes back through the event loop some time after the click, so the test waits
    // for the message.
    Run("fAcctXero").Click("bConnect").WaitUntil([this] { return !user.Message().isEmpty(); });
    user.Dismiss("Error: \"invalid_grant\"");
    // Tokens are stored only from a good answer. With none stored the window stays ready for
    // another attempt.
    EXPECT_FALSE(ReadConnection(company));
    EXPECT_TRUE(user.Enabled("bConnect"));
    user.Click("bClose");
}

TEST_F(ServiceSetup, TheWindowShowsTheConnectionByTheAgeOfItsTokens) {
    struct Case {
        int days;
        bool connected;
        bool refresh;
    };
    // Two limits are tested. From 50 days the window no longer shows the connection as made and
    // offers to connect again, though a refresh is still possible; at 59 days the refresh is
    // closed too, the same age at which the token check gives up.
    for (const Case& c : {Case{8, true, true}, Case{49, true, true}, Case{50, false, true}, Case{59, false, false}}) {
        SCOPED_TRACE(c.days);
        // The age is given in minutes: 49 days are 70560.
        Connected(c.days * 24 * 60);
        Run("fAcctXero");
        EXPECT_EQ(user.Enabled("bConnect"), !c.connected);
        EXPECT_EQ(user.Enabled("bDisconnect"), c.connected);
        EXPECT_EQ(user.Enabled("bAcctCodes"), c.connected);
        EXPECT_EQ(user.Enabled("bRefresh"), c.refresh);
        EXPECT_EQ(user.Text("cbTenants"), "Floors Pty Ltd");
        user.Click("bClose");
    }
}

TEST_F(ServiceSetup, MakesTheAccountsAndContactsThatAreMissing) {
    Connected();
    // The codes steer the numbering below. 640 is the highest number among the CURRENT accounts,
    // abc is passed over, and 310 is the highest of DIRECTCOSTS.
    AddAccount("640", "Sales - Floor Tile", "CURRENT");
    AddAccount("abc", "Float", "CURRENT");
    AddAccount("310", "Purchases - Old", "DIRECTCOSTS");
    // A contact that the program did not make. It takes contact-1, so the first one made below is
    // contact-2.
    AddContact("Cash Sales", "CASH");
    const int wall = Code(CodeKind::ItemType, "Wall Tile");
    const int retail = Code(CodeKind::CustomerGroup, "Retail");

    // The chart comes first, because the links by name and the next free codes are found in the
    // company's copy of it.
    Run("fAcctXero")
        .Choose("pcPages", "Setup")
        .Click("bAcctCodes")
        .Dismiss("The Chart of Accounts has been retrieved successfully.");
    EXPECT_EQ(company.All(AcctChartOfAccounts).Count(), 3);
    EXPECT_EQ(company.Lookup(AcctChartOfAccounts.AcctName, {QString("acct-1")}), "Sales - Floor Tile");
    EXPECT_EQ(company.Lookup(AcctChartOfAccounts.AcctClass, {QString("acct-1")}), "ASSET");

    // Leaves the requests of the chart out of the count of accounts made.
    service.requests.clear();
    user.Click("bCrStock");
    EXPECT_TRUE(user.Message().isEmpty()) << user.Message().toStdString();
    // "Floor Tile" is linked to the account of its name; "Wall Tile" gets 641; the inactive code nothing.
    const std::vector<FakeService::Request> made = service.To("/api.xro/2.0/Accounts");
    std::vector<QByteArray> bodies;
    for (const FakeService::Request& request : made)
        if (request.method == "PUT")
            bodies.push_back(request.body);
    // Two active item types need a sales and a purchase account each, which makes four. One of
    // them, Sales - Floor Tile, exists already.
    ASSERT_EQ(bodies.size(), 3U);
    EXPECT_EQ(bodies[0], R"({"Code":"641","Name":"Sales - Wall Tile","Type":"CURRENT",)"
                         R"("Description":"Wall Tile stock group from Kovra Zandor for sales","TaxType":"OUTPUT"})");
    EXPECT_EQ(bodies[1],
              R"({"Code":"311","Name":"Purchases - Floor Tile","Type":"DIRECTCOSTS",)"
              R"("Description":"Floor Tile stock group from Kovra Zandor for purchases","TaxType":"INPUT"})");
    // The account just made with 311 counts when the next code is sought, so the two purchase
    // accounts do not collide.
    EXPECT_EQ(QJsonDocument::fromJson(bodies[2]).object()["Code"], "312");
    EXPECT_EQ(CodeField(basics.itemType, Codes.AccountID), "acct-1");
    // Three accounts were in the service before, so the new ones are acct-4 to acct-6 in the order
    // of their making.
    EXPECT_EQ(CodeField(wall, Codes.AccountID), "acct-4");
    EXPECT_EQ(CodeField(basics.itemType, Codes.AccountID2), "acct-5");
    EXPECT_EQ(CodeField(Code(CodeKind::ItemType, "Old Stock"), Codes.AccountID), "");
    // The new accounts are added to the company's copy as well, three and three, without fetching
    // the chart again.
    EXPECT_EQ(company.All(AcctChartOfAccounts).Count(), 6);

    // Run again, nothing more is made.
    service.requests.clear();
    user.Click("bCrStock");
    // The links stored by the first run keep the second from making the accounts twice.
    for (const FakeService::Request& request : service.requests)
        EXPECT_NE(request.method, "PUT");

    user.Click("bCrCustomers");
    EXPECT_EQ(CodeField(basics.customerGroup, Codes.AccountID), "contact-2");
    EXPECT_EQ(CodeField(retail, Codes.AccountID), "contact-3");
    ASSERT_EQ(contacts.size(), 3);
    EXPECT_EQ(contacts[1].toObject()["Name"], "Trade (Kovra Zandor)");
    // The number is built from the id of the code, so it differs from group to group.
    EXPECT_EQ(contacts[1].toObject()["ContactNumber"], QString("VQ_CUST_%1").arg(basics.customerGroup));
    const std::vector<FakeService::Request> contactPuts = service.To("/api.xro/2.0/Contacts");
    // To gives requests of every method for the path, and the PUT for the first group is the
    // second of them. The raw text has a delimiter of its own, because the name ends in a bracket
    // and a quote, which would close a plain raw string.
    EXPECT_EQ(contactPuts[1].body, QString(R"x({"Name":"Trade (Kovra Zandor)","ContactNumber":"VQ_CUST_%1",)x"
                                           R"x("AccountNumber":"VQ_CUST_%1"})x")
                                       .arg(basics.customerGroup)
                                       .toUtf8());
    // Only the contacts this program made are kept.
    EXPECT_EQ(company.All(AcctContacts).Count(), 2);

    user.Click("bCrSupplier");
    EXPECT_EQ(company.Setting(System.SupplierAcctId), "contact-4");
    // The service refuses a second one with that number; the one it has is found.
    company.ChangeSettings(System, {{System.SupplierAcctId, QString()}});
    user.Click("bCrSupplier");
    // With the setting emptied the program tries to make the contact again, is refused and looks
    // up the one with that number. The setting gets contact-4 back and the count stays at 3, so
    // the contact is not stored twice.
    EXPECT_EQ(company.Setting(System.SupplierAcctId), "contact-4");
    EXPECT_EQ(company.All(AcctContacts).Count(), 3);
    user.Screenshot("accounting-setup").Click("Close");
}

TEST_F(ServiceSetup, AnAnswerOfTheWrongShapeChangesNothing) {
    Connected();
    // A row from an earlier fetch. It must outlive a failed one, so the chart may not be emptied
    // before a good answer is in hand.
    company.Insert(AcctChartOfAccounts, {{AcctChartOfAccounts.AccountID, QString("kept")}});
    service.On("GET", "/api.xro/2.0/Accounts", [](const FakeService::Request&) {
        return FakeService::Answer{401, R"({"Title":"Unauthorized","Detail":"TokenExpired"})", {}};
    });
    Run("fAcctXero").Choose("pcPages", "Setup").Click("bAcctCodes");
    // The reason is taken from the Detail field of the answer.
    EXPECT_TRUE(user.Message().startsWith("Error: TokenExpired")) << user.Message().toStdString();
    user.Dismiss(user.Message());
    EXPECT_EQ(company.All(AcctChartOfAccounts).Count(), 1);
    user.Click("bClose");
}

TEST_F(ServiceSetup, CloseRevokesTheGrantAndForgetsTheConnection) {
    Connected();
    service.On("POST", "/connect/revocation", [](const FakeService::Request&) {
        return FakeService::Answer{503, {}, {}};
    });
    Run("fAcctXero").Click("bDisconnect");
    // The service has not confirmed the end of the grant. Were the tokens deleted now, the grant
    // would stay open there with nothing left here to revoke it.
    EXPECT_TRUE(ReadConnection(company));
    EXPECT_TRUE(user.Enabled("bDisconnect"));

    service.On("POST", "/connect/revocation", [](const FakeService::Request& request) {
        // The client id goes as the user name with an empty password, so the encoded text ends
        // with the colon.
        EXPECT_EQ(request.headers.value("authorization"), "Basic " + QByteArray(kClientId).append(':').toBase64());
        // The refresh token is the one sent, because it stands for the grant and the access token
        // only for a short part of it.
        EXPECT_EQ(request.Form().queryItemValue("token"), "REFRESH1");
        return FakeService::Answer{200, {}, {}};
    });
    user.Click("bDisconnect");
    EXPECT_FALSE(ReadConnection(company));
    EXPECT_TRUE(user.Enabled("bConnect"));
    // bDisconnect has just been disabled, so the focus moves to the one step that is left for the
    // connection.
    EXPECT_EQ(user.Focused(), "bConnect");
    user.Click("bClose");
}

}  // namespace
}  // namespace kovra

namespace kovra {
namespace {

using namespace testing_support;

TEST_F(ServiceSetup, TheConnectionIsMadeFromTheKeyboard) {
    Run("fAcctXero").Press(Qt::ALT | Qt::Key_N).WaitUntil([this] { return user.Enabled("bChoose"); });
    // There are two organisations, so the focus goes to the list, where the user has to choose.
    EXPECT_EQ(user.Focused(), "cbTenants");
    user.Keys("Floors").Press(Qt::Key_Tab);
    EXPECT_EQ(user.Focused(), "bChoose");
    // Space presses the button with the focus, and the focus must then stand on bAcctCodes, the
    // next step of the setup.
    user.Press(Qt::Key_Space);
    EXPECT_EQ(ReadConnection(company)->tenant, kTenant);
    EXPECT_EQ(user.Focused(), "bAcctCodes");
    user.Press(Qt::Key_Space).Dismiss("The Chart of Accounts has been retrieved successfully.");
    QStringList order;
    // Four steps of Tab from bAcctCodes must pass the buttons in the order in which the work is
    // done.
    for (int i = 0; i < 4; ++i)
        order << user.Press(Qt::Key_Tab).Focused();
    EXPECT_EQ(order, (QStringList{"bCrStock", "bCrCustomers", "bCrSupplier", "bClose"}));
    user.Press(Qt::ALT | Qt::Key_C);
    EXPECT_EQ(user.Title(), "");
}

}  // namespace
}  // namespace kovra

namespace kovra {
namespace {

using namespace testing_support;

TEST_F(ServiceSetup, RefreshTokensAsksForNewOnes) {
    // At 10 minutes the token check would leave the tokens alone. The button asks for new ones
    // whatever their age.
    Connected(10);
    Run("fAcctXero").Click("bRefresh");
    ASSERT_EQ(service.To("/connect/token").size(), 1U);
    EXPECT_EQ(service.To("/connect/token")[0].Form().queryItemValue("grant_type"), "refresh_token");
    EXPECT_EQ(ReadConnection(company)->accessToken, "ACCESS2");
    // The time of storing is renewed with the tokens; otherwise the next check would refresh
    // again.
    EXPECT_EQ(MinutesSinceTokens(*ReadConnection(company)), 0);
    user.Click("bClose");
}

TEST_F(ServiceSetup, WithoutAClientIdNoSignInIsStarted) {
    Options::ServiceClientId.Set(QString());
    Run("fAcctXero").Click("bConnect");
    user.Dismiss(
        "The program's client id with the accounting service is not set: enter it as AcctServiceClientId in section "
        "[fOptions] of Kovra.ini first.");
    // The client id is checked before the browser is opened, so the user is not sent to a sign-in
    // that cannot succeed.
    EXPECT_TRUE(browser.redirectedTo.isEmpty());
    EXPECT_TRUE(service.requests.empty());
    user.Click("bClose");
}

TEST_F(ServiceSetup, APortThatIsTakenIsReported) {
    QTcpServer taken;
    // Holds the callback port until the end of the test, so the program's own listener cannot
    // start on it.
    ASSERT_TRUE(taken.listen(QHostAddress::LocalHost, static_cast<quint16>(Options::ServiceCallbackPort.Get())));
    Run("fAcctXero").Click("bConnect");
    EXPECT_TRUE(user.Message().startsWith(
        QString("The sign-in cannot listen on port %1").arg(Options::ServiceCallbackPort.Get())))
        << user.Message().toStdString();
    user.Dismiss(user.Message());
    // No request has arrived: the listener is started before the browser, since a sign-in without
    // it would have nowhere to return to.
    EXPECT_TRUE(service.requests.empty());
    user.Click("bClose");
}

}  // namespace
}  // namespace kovra
