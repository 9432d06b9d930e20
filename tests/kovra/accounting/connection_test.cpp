/*
 * Exercises the helpers below the setup window: PKCE values, stored tokens, their refresh, account
 * codes and the JSON helpers. Most connection tests follow one path: Connected stores a token set
 * of a chosen age, the test may replace a handler of the service, the call under test runs, and
 * the assertions read back the requests that arrived and the stored connection. The answer of the
 * token handler and the age of the tokens together decide the outcome, so both are set before the
 * call. The last test puts a TLS server of its own in the place of the loopback service.
 */
#include "accounting_fixture.h"
#include "kovra/accounting/service/json_text.h"
#include "kovra/schema/list_tables.h"
#include "platform/core/clock.h"

namespace kovra {
namespace {

using namespace testing_support;

class Connection : public AccountingTest {};

TEST_F(Connection, TheVerifierAndItsChallengeAreThoseOfPkce) {
    EXPECT_EQ(CodeChallenge("dBjftJeZ4CVP-mJ92K1rDlmSKQdn2Jo9bTcdK3e3vG0"),
              "zuZdViGh27MeFsFO-y2RpE07_E3IoIM8v7H0cXIuovc");
    const QString verifier = NewCodeVerifier();
    // PKCE accepts verifiers of 43 to 128 characters, so this is the shortest length allowed, and
    // one character less would be refused.
    EXPECT_EQ(verifier.size(), 43);
    EXPECT_TRUE(QRegularExpression("^[A-Za-z0-9._~-]{43}$").match(verifier).hasMatch()) << verifier.toStdString();
    // Two calls must differ: a verifier belongs to one sign-in, and one that repeated would no
    // longer tie the code to the program that asked for it.
    EXPECT_NE(verifier, NewCodeVerifier());
    const QString challenge = CodeChallenge(verifier);
    // A SHA-256 digest has 32 bytes, or 256 bits. At 6 bits a character that makes 43 characters
    // once the padding is left off.
    EXPECT_EQ(challenge.size(), 43);
    // These three characters belong to plain base64 and have a meaning of their own in a URL. The
    // challenge travels in a query, so it must use the URL alphabet without padding.
    EXPECT_FALSE(challenge.contains('=') || challenge.contains('+') || challenge.contains('/'));
    // toInt gives 0 for text that is no number, so the lower bound also catches a state that is
    // not numeric. The two bounds together mean nine digits.
    const int state = SignIn().State().toInt();
    EXPECT_GE(state, 100000000);
    EXPECT_LE(state, 999999998);
}

TEST_F(Connection, TokensAreSealedAndEveryWorkstationReadsThemBack) {
    Connected();
    for (const auto* column : {&AcctXero.AccessToken, &AcctXero.RefreshToken, &AcctXero.IDToken}) {
        // The check for an empty field comes first, because an empty field would also pass the
        // check that no token shows in it.
        EXPECT_FALSE(StoredField(*column).isEmpty());
        EXPECT_FALSE(StoredField(*column).contains("ACCESS1") || StoredField(*column).contains("REFRESH1") ||
                     StoredField(*column).contains("ID1"));
    }
    // What seals the tokens must not rest on something that the writing workstation alone holds,
    // or the others in the office could not use the connection.
    const auto other = OtherWorkstation();
    const std::optional<ServiceConnection> read = ReadConnection(*other);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->accessToken, "ACCESS1");
    EXPECT_EQ(read->refreshToken, "REFRESH1");
    EXPECT_EQ(read->idToken, "ID1");
    EXPECT_EQ(read->tenant, kTenant);

    // A token that an earlier version kept in clear is read as it stands.
    company.All(AcctXero).Update({{AcctXero.AccessToken, QString("CLEAR")}});
    EXPECT_EQ(ReadConnection(company)->accessToken, "CLEAR");
}

TEST_F(Connection, OnlyATokenOlderThan25MinutesIsRefreshed) {
    struct Case {
        int minutesAgo;
        bool refreshed;
        QString message;
    };
    // The rows stand on both sides of two limits. A token of 25 minutes is kept and one of 26 is
    // refreshed; at 58 days (83520 minutes) a refresh is still tried, at 59 days (84960 minutes)
    // the user gets the message and no request goes out.
    const Case cases[] = {
        {25, false, ""},
        {26, true, ""},
        {58 * 24 * 60, true, ""},
        {59 * 24 * 60, false, "Please see your manager to re-establish your accounting connection."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.minutesAgo);
        Connected(c.minutesAgo);
        // Drops the requests of the cases before, so that the count below belongs to this case
        // alone.
        service.requests.clear();
        user.Do([this] { CheckTokenValidity(company); });
        if (!c.message.isEmpty())
            user.Dismiss(c.message);
        EXPECT_EQ(service.To("/connect/token").size(), c.refreshed ? 1U : 0U);
        // In the 59-day case the old access token stays in the row: the check tells the user but
        // does not delete the connection.
        EXPECT_EQ(ReadConnection(company)->accessToken, c.refreshed ? "ACCESS2" : "ACCESS1");
        if (c.refreshed) {
            // The service answers a refresh with a new refresh token as well. Both must be stored,
            // since the next refresh sends the new one.
            EXPECT_EQ(ReadConnection(company)->refreshToken, "REFRESH2");
        }
    }
}

TEST_F(Connection, OnlyARefusedGrantEndsTheConnection) {
    // A service that is down, and one that refuses the grant.
    Connected(30);
    // On replaces the handler that the same method and path had, so each of the three parts of
    // this test sets its own answer.
    service.On("POST", "/connect/token", [](const FakeService::Request&) {
        return FakeService::Answer{503, "Service Unavailable", {{"Content-Type", "text/plain"}}};
    });
    user.Do([this] { CheckTokenValidity(company); });
    EXPECT_FALSE(user.Message().isEmpty());
    user.Dismiss(user.Message());
    // A 503 says nothing about the grant, so the user is told and the tokens stay for a later
    // attempt.
    ASSERT_TRUE(ReadConnection(company));
    EXPECT_EQ(ReadConnection(company)->accessToken, "ACCESS1");

    // Another workstation refreshes while this one asks: the grant this one sent is spent, its tokens are good.
    service.On("POST", "/connect/token", [this](const FakeService::Request&) {
        const auto other = OtherWorkstation();
        // The handler stores the other workstation's tokens before it answers, so they are already
        // in the row when the refusal reaches the program.
        StoreTokens(*other, {.access = "ACCESS9", .refresh = "REFRESH9"});
        return FakeService::Answer{400, R"({"error":"invalid_grant"})", {}};
    });
    // Connected is not called again. The failed attempt left the tokens 30 minutes old, so this
    // check asks the service once more.
    user.Do([this] { CheckTokenValidity(company); });
    // The row no longer holds the refresh token that was sent, so the refusal concerns a spent
    // grant. It must neither alarm the user nor delete the tokens that the other workstation has
    // just stored.
    EXPECT_TRUE(user.Message().isEmpty()) << user.Message().toStdString();
    ASSERT_TRUE(ReadConnection(company));
    EXPECT_EQ(ReadConnection(company)->accessToken, "ACCESS9");

    // The tokens stored by the other workstation are new and would not be refreshed. This puts
    // back a set of 30 minutes that nobody replaces while the request runs, so now the refusal is
    // final.
    Connected(30);
    service.On("POST", "/connect/token", [](const FakeService::Request&) {
        return FakeService::Answer{400, R"({"error":"invalid_grant"})", {}};
    });
    user.Do([this] { CheckTokenValidity(company); }).Dismiss("Error: \"invalid_grant\"");
    EXPECT_FALSE(ReadConnection(company));
}

TEST_F(Connection, TheNextAccountCodeSkipsCodesThatAreNoNumbers) {
    // Replaces the whole chart by the given rows. The ids start again at id1 with each call, which
    // works because the rows of the call before are deleted first.
    const auto chart = [this](std::initializer_list<std::pair<const char*, const char*>> rows) {
        if (Records all = company.All(AcctChartOfAccounts))
            all.DeleteAll();
        int id = 0;
        for (const auto& [code, type] : rows)
            company.Insert(AcctChartOfAccounts, {{AcctChartOfAccounts.AccountID, QString("id%1").arg(++id)},
                                                 {AcctChartOfAccounts.Code, QString(code)},
                                                 {AcctChartOfAccounts.AcctType, QString(type)}});
    };
    chart({{"200", "REVENUE"}, {"210", "REVENUE"}, {"ABC", "REVENUE"}, {"900", "EXPENSE"}});
    // The highest number among the REVENUE codes is 210, which gives 211. ABC is passed over, and
    // 900 does not count because it belongs to another type.
    EXPECT_EQ(NextAccountCode(company, "REVENUE", 100), 211);
    // The last argument is the lowest code allowed: 211 lies below 300, so 300 is the answer.
    EXPECT_EQ(NextAccountCode(company, "REVENUE", 300), 300);
    chart({{"640", "CURRENT"}, {"abc", "CURRENT"}});
    EXPECT_EQ(NextAccountCode(company, "CURRENT", 640), 641);
    // With no account of the type there is nothing to count on from, and the lowest code itself is
    // given.
    EXPECT_EQ(NextAccountCode(company, "DIRECTCOSTS", 310), 310);
    // The type is a value, not a piece of the filter.
    EXPECT_EQ(NextAccountCode(company, "CURRENT' OR AcctType <> '", 5), 5);
}

TEST_F(Connection, AnItemTypeGivesTheCodeOfItsAccountByKind) {
    company.Insert(AcctChartOfAccounts,
                   {{AcctChartOfAccounts.AccountID, QString("sales-id")}, {AcctChartOfAccounts.Code, QString("641")}});
    company.Insert(AcctChartOfAccounts,
                   {{AcctChartOfAccounts.AccountID, QString("cost-id")}, {AcctChartOfAccounts.Code, QString("311")}});
    company.Find(Codes, {basics.itemType})
        .Update({{Codes.AccountID, QString("sales-id")}, {Codes.AccountID2, QString("cost-id")}});
    // The kind picks the link: ACCREC follows AccountID and ACCPAY follows AccountID2. The id
    // found there leads to the chart row whose Code is returned, so an id alone, without its row
    // in the chart, is not enough.
    EXPECT_EQ(StockAccountCode(company, basics.itemType, "ACCREC"), "641");
    EXPECT_EQ(StockAccountCode(company, basics.itemType, "ACCPAY"), "311");
    // A code id that does not exist, and a code without a linked account, both give empty text and
    // no error.
    EXPECT_EQ(StockAccountCode(company, 99999, "ACCREC"), "");
    EXPECT_EQ(StockAccountCode(company, basics.stockGroup, "ACCREC"), "");
}

TEST_F(Connection, AValueIsFoundInTheFirstRowOfTheReply) {
    // An empty first argument means that the list stands at the top of the reply. Of the two rows
    // the first one counts.
    EXPECT_EQ(ReturnedValue("", "Invoices", "InvoiceID", R"({"Invoices":[{"InvoiceID":"a"},{"InvoiceID":"b"}]})"), "a");
    // An empty list, a reply without the list and text that is no JSON all give empty text, so a
    // caller can ask any reply without checking its shape first.
    EXPECT_EQ(ReturnedValue("", "Invoices", "InvoiceID", R"({"Invoices":[]})"), "");
    EXPECT_EQ(ReturnedValue("", "Invoices", "InvoiceID", R"({"Message":"refused"})"), "");
    EXPECT_EQ(ReturnedValue("", "Invoices", "InvoiceID", "not json"), "");
    // With an outer list named, the search goes into its first element and from there into the
    // first row of the inner list.
    EXPECT_EQ(ReturnedValue("Elements", "ValidationErrors", "Message",
                            R"({"Elements":[{"ValidationErrors":[{"Message":"No contact"}]}]})"),
              "No contact");
    EXPECT_EQ(ReturnedValue("Elements", "ValidationErrors", "Message", R"({"Elements":[]})"), "");
    // The writer keeps the order in which fields were added, b before a, where QJsonObject would
    // sort them by key. It also escapes the quotes and the line break.
    EXPECT_EQ(JsonWriter().Add("b", "1").Add("a", "\"x\"\n").Text(), R"({"b":"1","a":"\"x\"\n"})");
}

}  // namespace
}  // namespace kovra

#include <QFile>
#include <QProcess>
#include <QSslKey>
#include <QSslServer>

#include "tests/support/files/temp_folder.h"

namespace kovra {
namespace {

using namespace testing_support;

// A server whose certificate no authority signed: the program does not talk to it, until its certificate is trusted.
TEST_F(Connection, AServiceWhoseCertificateIsNotTrustedGetsNoRequest) {
    TempFolder folder;
    const QString key = QString::fromStdString(folder.File("key.pem"));
    const QString certificate = QString::fromStdString(folder.File("cert.pem"));
    QProcess openssl;
    openssl.setProcessChannelMode(QProcess::MergedChannels);
    openssl.start("openssl", {"req", "-x509", "-newkey", "rsa:2048", "-nodes", "-keyout", key, "-out", certificate,
                              "-days", "2", "-subj", "/CN=127.0.0.1", "-addext", "subjectAltName=IP:127.0.0.1"});
    ASSERT_TRUE(openssl.waitForFinished(60000) && openssl.exitCode() == 0) << openssl.readAll().toStdString();
    QFile keyFile(key);
    QFile certificateFile(certificate);
    ASSERT_TRUE(keyFile.open(QIODevice::ReadOnly) && certificateFile.open(QIODevice::ReadOnly));
    const QSslCertificate serverCertificate(certificateFile.readAll());
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPrivateKey(QSslKey(keyFile.readAll(), QSsl::Rsa));
    tls.setLocalCertificate(serverCertificate);
    QSslServer server;
    server.setSslConfiguration(tls);
    // Port 0 lets the system choose a free port, which is read back for the API address further
    // down.
    ASSERT_TRUE(server.listen(QHostAddress::LocalHost, 0));
    int requests = 0;
    QObject::connect(&server, &QSslServer::pendingConnectionAvailable, [&] {
        while (QTcpSocket* socket = server.nextPendingConnection())
            QObject::connect(socket, &QTcpSocket::readyRead, [&requests, socket] {
                // readyRead on this socket delivers decrypted data, so the counter moves only once
                // the handshake is through and the program has sent something.
                ++requests;
                socket->readAll();
                socket->write("HTTP/1.1 200 OK\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}");
                socket->disconnectFromHost();
            });
    });

    Connected();
    Options::ServiceApiHost.Set(QString("https://127.0.0.1:%1").arg(server.serverPort()));
    try {
        CallApi(company, "GET", ApiUrl("Accounts"));
        ADD_FAILURE() << "the call went through";
    } catch (const platform::UserError& error) {
        EXPECT_TRUE(error.Message().startsWith("Error: ")) << error.Message().toStdString();
    }
    // The error alone would not show when the call stopped. The zero shows that no request, and so
    // no bearer token, reached the server.
    EXPECT_EQ(requests, 0);

    // The default TLS configuration holds for the whole process. It is kept here and put back
    // after the call, so that later tests do not trust this certificate.
    const QSslConfiguration usual = QSslConfiguration::defaultConfiguration();
    QSslConfiguration trusting = usual;
    // The certificate signed itself, so adding it as an authority is enough to complete its chain.
    trusting.addCaCertificate(serverCertificate);
    QSslConfiguration::setDefaultConfiguration(trusting);
    EXPECT_EQ(CallApi(company, "GET", ApiUrl("Accounts")).status, 200);
    QSslConfiguration::setDefaultConfiguration(usual);
    EXPECT_EQ(requests, 1);
}

}  // namespace
}  // namespace kovra
