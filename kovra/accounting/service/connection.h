#pragma once

// The company's connection to the accounting service, kept in the one row of AcctXero, and what every call to the
// service needs of it. The three tokens are credentials: they are stored sealed with a key made from the company's
// table password, so that every workstation of the company can read them back, and are unsealed only to build a
// request. A token that an earlier version stored in clear is read as it stands and sealed when next written.
//
// States: not connected (no row, or no access token); signed in without an organisation; connected; expired (the
// refresh token is taken to have lapsed after 58 days). A token older than 25 minutes is refreshed before a call.

#include <QByteArray>
#include <QJsonDocument>
#include <QString>
#include <optional>

#include "kovra/accounting/service/http.h"
#include "kovra/procs/company.h"
#include "platform/core/date_time.h"

namespace kovra {

inline constexpr char kConnectionId[] = "XERO";

struct ServiceConnection {
    QString tenant;
    QString tenantName;
    QString accessToken;
    QString refreshToken;
    QString idToken;
    DateTime dateToken;
};

// Nothing when the company is not connected.
std::optional<ServiceConnection> ReadConnection(Company& company);

struct Tokens {
    QString access;
    QString refresh;
    std::optional<QString> id;  // the identity token, when the answer carried one
};
// Writes the tokens and now into the row, adding it when there is none.
void StoreTokens(Company& company, const Tokens& tokens);
void StoreTenant(Company& company, const QString& tenant, const QString& name);
void DeleteConnection(Company& company);

// Whole minutes and whole days since the tokens were stored.
int MinutesSinceTokens(const ServiceConnection& connection);
int DaysSinceTokens(const ServiceConnection& connection);

// Refreshes the tokens when they are more than 25 minutes old. Problems are shown to the user, never thrown: the
// caller then finds the token as it was, or no connection.
void CheckTokenValidity(Company& company);

enum class RefreshOutcome { Refreshed, Kept, Disconnected };
// Asks the service for new tokens. Only a refused grant ends the connection; a service that is unavailable, or a
// workstation that refreshed first, leaves the row as it stands.
RefreshOutcome RefreshTokens(Company& company);

// A POST to the token endpoint with these form fields.
HttpReply TokenRequest(const QList<std::pair<QString, QString>>& fields);

// A call to the service's API with the company's tenant and access token. Throws a UserError that begins "Error: "
// when no answer came. The answer is given whatever its status.
struct ApiAnswer {
    int status = 0;
    QByteArray body;
    QJsonDocument json;
};
ApiAnswer CallApi(Company& company, const QByteArray& method, const QUrl& url, const QByteArray& body = {});

// The next numeric account code of a type: `minimum` when no code of that type reaches it, else the largest plus one.
// Codes that are not whole numbers are passed over.
int NextAccountCode(Company& company, const QString& type, int minimum);

// The chart's Code of the account of an item type: its sales account for "ACCREC", else its purchases account.
// Empty when the item type, its account or the chart row is missing.
QString StockAccountCode(Company& company, int typeCodeId, const QString& invoiceKind);

}  // namespace kovra
