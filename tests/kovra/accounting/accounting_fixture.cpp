/*
 * Sets up accounting tests against a fake web service that plays both the sign-in server and the
 * accounting API. The constructor points the options at the service and registers its handlers,
 * which check a request with EXPECT and then answer it. Sign-in runs in order: the authorize
 * handler keeps the challenge and hands out a code, the token handler checks both, and the
 * connections handler lists the tenants. Accounts and contacts live in lists that the handlers
 * share with the Add methods, so what a test adds or the program sends shows up in the next GET.
 */
#include "accounting_fixture.h"

#include <QTcpServer>

#include "kovra/common/options.h"
#include "platform/core/clock.h"

namespace testing_support {

using namespace kovra;

namespace {

// Listening on port 0 lets the system pick an unused port. The probe closes when it goes out of
// scope, which releases the number for the callback address.
int FreePort() {
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// A value that is neither array nor object goes out as an empty object, since toObject() gives one
// for it.
FakeService::Answer JsonAnswer(const QJsonValue& value, int status = 200) {
    return {status,
            value.isArray() ? QJsonDocument(value.toArray()).toJson(QJsonDocument::Compact)
                            : QJsonDocument(value.toObject()).toJson(QJsonDocument::Compact),
            {}};
}

}  // namespace

AccountingTest::AccountingTest() {
    RegisterAccountingWindows(registry);
    RegisterQueryWindows(registry);
    // All three hosts lead to the same service, so the handlers are told apart by method and path
    // alone.
    Options::ServiceLoginHost.Set(service.Address());
    Options::ServiceIdentityHost.Set(service.Address() + "/");
    Options::ServiceApiHost.Set(service.Address());
    Options::ServiceClientId.Set(kClientId);
    Options::ServiceCallbackPort.Set(FreePort());
    SetBrowser([this](const QUrl& address) { browser.Open(address); });

    service.On("GET", "/identity/connect/authorize", [this](const FakeService::Request& request) {
        const QList<std::pair<QString, QString>> items = request.query.queryItems(QUrl::FullyDecoded);
        QStringList names;
        for (const auto& [name, value] : items)
            names << name;
        // Comparing the whole list also catches an extra, missing or reordered parameter, which
        // the single lookups below would not.
        EXPECT_EQ(names, (QStringList{"response_type", "client_id", "redirect_uri", "scope", "state", "code_challenge",
                                      "code_challenge_method"}));
        EXPECT_EQ(request.query.queryItemValue("response_type"), "code");
        EXPECT_EQ(request.query.queryItemValue("client_id"), kClientId);
        EXPECT_EQ(request.query.queryItemValue("redirect_uri", QUrl::FullyDecoded), CallbackAddress());
        EXPECT_EQ(request.query.queryItemValue("scope", QUrl::FullyDecoded),
                  "offline_access openid profile email accounting.transactions accounting.settings "
                  "accounting.contacts");
        EXPECT_EQ(request.query.queryItemValue("code_challenge_method"), "S256");
        // Kept for the token handler, which has to see the verifier that belongs to this
        // challenge.
        challenge = request.query.queryItemValue("code_challenge");
        state = request.query.queryItemValue("state");
        QUrl back(request.query.queryItemValue("redirect_uri", QUrl::FullyDecoded));
        back.setQuery("code=CODE1&state=" + state);
        return FakeService::Answer{302, {}, {{"Location", back.toEncoded()}, {"Content-Type", "text/html"}}};
    });
    service.On("POST", "/connect/token", [this](const FakeService::Request& request) {
        EXPECT_EQ(request.headers.value("content-type"), "application/x-www-form-urlencoded");
        const QUrlQuery form = request.Form();
        EXPECT_EQ(form.queryItemValue("client_id"), kClientId);
        if (form.queryItemValue("grant_type") == "authorization_code") {
            EXPECT_EQ(form.queryItemValue("code"), "CODE1");
            EXPECT_EQ(form.queryItemValue("redirect_uri", QUrl::FullyDecoded), CallbackAddress());
            // The SHA-256 of the verifier must give the challenge sent earlier. The 32-byte digest
            // is 43 characters in URL-safe Base64 without its padding; with the padding it would
            // be 44 and never match. A code exchange without an authorize request before it fails
            // here.
            const QByteArray verifier = form.queryItemValue("code_verifier").toUtf8();
            EXPECT_EQ(QCryptographicHash::hash(verifier, QCryptographicHash::Sha256)
                          .toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals),
                      challenge.toUtf8());
            return JsonAnswer(
                QJsonObject{{"id_token", "ID1"}, {"access_token", "ACCESS1"}, {"refresh_token", "REFRESH1"}});
        }
        // Whatever is not a code exchange must be a refresh. Only REFRESH1 is accepted, so a
        // second refresh with the REFRESH2 given out here fails the test.
        EXPECT_EQ(form.queryItemValue("grant_type"), "refresh_token");
        EXPECT_EQ(form.queryItemValue("refresh_token"), "REFRESH1");
        return JsonAnswer(QJsonObject{{"access_token", "ACCESS2"}, {"refresh_token", "REFRESH2"}});
    });
    service.On("GET", "/connections", [](const FakeService::Request& request) {
        EXPECT_EQ(request.headers.value("authorization"), "Bearer ACCESS1");
        // The tenant is picked from this answer, so the request cannot name one yet. The wanted
        // tenant comes second, which shows up code that simply takes the first.
        EXPECT_FALSE(request.headers.contains("xero-tenant-id"));
        return JsonAnswer(QJsonArray{QJsonObject{{"tenantId", "tenant-1"}, {"tenantName", "Demo Company"}},
                                     QJsonObject{{"tenantId", kTenant}, {"tenantName", "Floors Pty Ltd"}}});
    });
    service.On("GET", "/api.xro/2.0/Accounts", [this](const FakeService::Request& request) {
        ExpectApiHeaders(request);
        return JsonAnswer(QJsonObject{{"Accounts", accounts}});
    });
    service.On("PUT", "/api.xro/2.0/Accounts", [this](const FakeService::Request& request) {
        ExpectApiHeaders(request);
        EXPECT_EQ(request.headers.value("content-type"), "application/json");
        const QJsonObject sent = QJsonDocument::fromJson(request.body).object();
        const QString id = AddAccount(sent["Code"].toString(), sent["Name"].toString(), sent["Type"].toString());
        return JsonAnswer(QJsonObject{{"Accounts", QJsonArray{QJsonObject{{"AccountID", id}}}}});
    });
    service.On("GET", "/api.xro/2.0/Contacts", [this](const FakeService::Request& request) {
        ExpectApiHeaders(request);
        return JsonAnswer(QJsonObject{{"Contacts", contacts}});
    });
    service.On("PUT", "/api.xro/2.0/Contacts", [this](const FakeService::Request& request) {
        ExpectApiHeaders(request);
        const QJsonObject sent = QJsonDocument::fromJson(request.body).object();
        // A number already in the list is refused with status 400 and nothing is added. A request
        // without the field never clashes: undefined differs even from the empty string that
        // AddContact stores for it.
        for (const QJsonValue& contact : contacts)
            if (contact["ContactNumber"] == sent["ContactNumber"])
                return JsonAnswer(
                    QJsonObject{
                        {"Type", "ValidationException"},
                        {"Elements", QJsonArray{QJsonObject{
                                         {"ValidationErrors",
                                          QJsonArray{QJsonObject{{"Message", "The contact number is in use."}}}}}}}},
                    400);
        const QString id = AddContact(sent["Name"].toString(), sent["ContactNumber"].toString());
        return JsonAnswer(QJsonObject{{"Contacts", QJsonArray{QJsonObject{{"ContactID", id}}}}});
    });
    service.On("PUT", "/api.xro/2.0/Invoices", [this](const FakeService::Request& request) {
        ExpectApiHeaders(request);
        EXPECT_EQ(request.headers.value("content-type"), "application/json");
        // The counter is raised before it is used, so a count of 0 gives INV-1.
        return JsonAnswer(
            QJsonObject{{"Invoices", QJsonArray{QJsonObject{{"InvoiceID", QString("INV-%1").arg(++invoicesMade)}}}}});
    });
    service.On("POST", "/connect/revocation", [](const FakeService::Request& request) {
        // Basic credentials are the client id, a colon and an empty password.
        EXPECT_EQ(request.headers.value("authorization"), "Basic " + QByteArray(kClientId).append(':').toBase64());
        EXPECT_EQ(request.headers.value("content-type"), "application/x-www-form-urlencoded");
        EXPECT_EQ(request.Form().queryItemValue("token"), "REFRESH1");
        return FakeService::Answer{200, {}, {}};
    });
}

AccountingTest::~AccountingTest() {
    // The browser callback holds this fixture's address, so it must go before the fixture does.
    SetBrowser({});
    // The streamed front() is evaluated only when the check fails, thus never on an empty list.
    EXPECT_TRUE(service.unexpected.empty()) << service.unexpected.front().toStdString();
}

// Starts a test as already signed in, with the tokens the handlers expect. The clock is set back
// just for the block around StoreTokens: Connected(45) stores them under a time 2700 seconds ago,
// while the tenant is stored after that clock is gone.
void AccountingTest::Connected(int minutesAgo) {
    {
        platform::FixedClock back(platform::Now().AddSeconds(-60LL * minutesAgo));
        StoreTokens(company, {.access = "ACCESS1", .refresh = "REFRESH1", .id = "ID1"});
    }
    StoreTenant(company, kTenant, "Floors Pty Ltd");
}

QString AccountingTest::StoredField(const TableColumn<QString>& column) {
    return company.All(AcctXero).Get(column);
}

void AccountingTest::ExpectApiHeaders(const FakeService::Request& request, const QString& token) {
    EXPECT_EQ(request.headers.value("authorization"), "Bearer " + token.toUtf8());
    EXPECT_EQ(request.headers.value("xero-tenant-id"), kTenant);
}

QString AccountingTest::AddAccount(const QString& code, const QString& name, const QString& type) {
    // Numbered from the size before the append: the first account is acct-1. Ids stay unique as
    // long as nothing is removed from the list.
    const QString id = QString("acct-%1").arg(accounts.size() + 1);
    accounts.append(QJsonObject{{"AccountID", id},
                                {"Code", code},
                                {"Name", name},
                                {"Status", "ACTIVE"},
                                {"Type", type},
                                {"Description", ""},
                                {"Class", type == "CURRENT" ? "ASSET" : "EXPENSE"}});
    return id;
}

// Adds without looking for a duplicate number; that check is in the PUT handler alone.
QString AccountingTest::AddContact(const QString& name, const QString& number) {
    const QString id = QString("contact-%1").arg(contacts.size() + 1);
    contacts.append(
        QJsonObject{{"ContactID", id}, {"Name", name}, {"ContactNumber", number}, {"AccountNumber", number}});
    return id;
}

}  // namespace testing_support
