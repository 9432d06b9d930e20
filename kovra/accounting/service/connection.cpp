/*
 * Keeps the sign-in to the accounting service in one database row and makes the calls that depend
 * on it. Tokens are sealed on the way into the row and unsealed by ReadConnection on the way out,
 * so the other functions handle them in clear. The functions share no connection object: each
 * reads the row again, which lets it see what another workstation has written. CallApi does not
 * renew the token itself, so a caller runs CheckTokenValidity before it.
 */
#include "kovra/accounting/service/connection.h"

#include <QJsonObject>
#include <map>

#include "kovra/accounting/service/json_text.h"
#include "kovra/accounting/service/service_settings.h"
#include "kovra/schema/accounting_tables.h"
#include "kovra/schema/list_tables.h"
#include "platform/core/clock.h"
#include "platform/core/secrets.h"
#include "platform/forms/window/prompts.h"

namespace kovra {
namespace {

// Making a key is slow on purpose, so each table password's is made once.
const platform::SecretBox& TokenBox(const Company& company) {
    // Keyed by the password, so a company with another password gets a box of its own. A std::map
    // does not move its entries when it grows, so references handed out earlier stay valid.
    static std::map<QString, platform::SecretBox> boxes;
    auto found = boxes.find(company.TablePassword());
    if (found == boxes.end())
        found =
            boxes.emplace(company.TablePassword(), platform::SecretBox::FromPassphrase(company.TablePassword())).first;
    return found->second;
}

// When Reveal yields nothing the stored text is taken as it stands, which is how a token kept in
// clear is still read.
QString Unseal(const Company& company, const QString& stored) {
    return TokenBox(company).Reveal(stored).value_or(stored);
}

QString Seal(const Company& company, const QString& token) {
    return TokenBox(company).Protect(token);
}

std::int64_t SecondsSince(const DateTime& moment) {
    return (platform::Now().Milliseconds() - moment.Milliseconds()) / 1000;
}

}  // namespace

std::optional<ServiceConnection> ReadConnection(Company& company) {
    const Records row = company.All(AcctXero);
    if (!row)
        return std::nullopt;
    return ServiceConnection{.tenant = row.Get(AcctXero.Tenant),
                             .tenantName = row.Get(AcctXero.TenantName),
                             .accessToken = Unseal(company, row.Get(AcctXero.AccessToken)),
                             .refreshToken = Unseal(company, row.Get(AcctXero.RefreshToken)),
                             .idToken = Unseal(company, row.Get(AcctXero.IDToken)),
                             .dateToken = row.Get(AcctXero.DateToken)};
}

// DateToken is set together with the tokens, and it is the moment from which the age functions
// count.
void StoreTokens(Company& company, const Tokens& tokens) {
    Changes changes{{AcctXero.AcctId, QString(kConnectionId)},
                    {AcctXero.AccessToken, Seal(company, tokens.access)},
                    {AcctXero.RefreshToken, Seal(company, tokens.refresh)},
                    {AcctXero.DateToken, platform::Now()}};
    // Without an identity token the column is left out of the changes, so a refresh keeps the one
    // stored at sign-in.
    if (tokens.id)
        changes.push_back({AcctXero.IDToken, Seal(company, *tokens.id)});
    // The choice between update and insert and the write itself belong to one transaction.
    Transaction transaction(company);
    if (Records row = company.All(AcctXero))
        row.Update(changes);
    else
        company.Insert(AcctXero, changes);
    transaction.Commit();
}

// Only updates: without a row nothing is stored, so StoreTokens has to come first.
void StoreTenant(Company& company, const QString& tenant, const QString& name) {
    if (Records row = company.All(AcctXero))
        row.Update({{AcctXero.Tenant, tenant.left(128)}, {AcctXero.TenantName, name.left(128)}});
}

// Removes the whole row, the tenant along with the tokens, so the organisation must be stored
// again after a new sign-in.
void DeleteConnection(Company& company) {
    if (Records rows = company.Range(AcctXero, {QString(kConnectionId)}))
        rows.DeleteAll();
}

// The divisions drop the remainder, so 1,559 seconds, or 25 minutes 59 seconds, still count as 25
// minutes.
int MinutesSinceTokens(const ServiceConnection& connection) {
    return static_cast<int>(SecondsSince(connection.dateToken) / 60);
}

int DaysSinceTokens(const ServiceConnection& connection) {
    return static_cast<int>(SecondsSince(connection.dateToken) / 86400);
}

HttpReply TokenRequest(const QList<std::pair<QString, QString>>& fields) {
    return Send({.method = "POST",
                 .url = TokenUrl(),
                 .headers = {{"Accept", "application/json"}},
                 .contentType = "application/x-www-form-urlencoded",
                 .body = FormBody(fields)});
}

// Trades the stored refresh token for a new set. Kept covers each case in which the connection is
// not ended but no new tokens were stored by this call, whether or not the user was shown an
// error.
RefreshOutcome RefreshTokens(Company& company) {
    const std::optional<ServiceConnection> connection = ReadConnection(company);
    if (!connection)
        return RefreshOutcome::Kept;
    HttpReply reply;
    {
        platform::WaitCursor wait;
        reply = TokenRequest({{"grant_type", "refresh_token"},
                              {"client_id", Options::ServiceClientId.Get()},
                              {"refresh_token", connection->refreshToken}});
    }
    if (reply.status == 0) {
        company.ErrorInfo("Error: " + reply.error);
        return RefreshOutcome::Kept;
    }
    const QJsonObject answer = QJsonDocument::fromJson(reply.body).object();
    if (reply.status == 200 && answer.contains("access_token")) {
        try {
            // If the answer carries no new refresh token, the one just used is stored again
            // instead of an empty text.
            StoreTokens(company, {.access = answer.value("access_token").toString(),
                                  .refresh = answer.value("refresh_token").toString(connection->refreshToken)});
        } catch (const std::exception& error) {
            company.ErrorInfo(QString("Error: ") + error.what());
            return RefreshOutcome::Kept;
        }
        return RefreshOutcome::Refreshed;
    }
    // Another workstation may have refreshed while this one asked: its tokens are good, and the grant that this one
    // sent was spent by it.
    const std::optional<ServiceConnection> now = ReadConnection(company);
    if (!now || now->refreshToken != connection->refreshToken)
        return RefreshOutcome::Kept;
    if (answer.contains("error"))
        company.ErrorInfo("Error: " + QString::fromUtf8(JsonText(answer.value("error"))));
    else
        company.ErrorInfo("Error: " + (reply.error.isEmpty() ? QString("status %1").arg(reply.status) : reply.error));
    // In OAuth this code says that the refresh token itself is invalid, expired or revoked, so
    // asking again would not help. Other errors may pass, and the row stays for a later try.
    if (answer.value("error").toString() != "invalid_grant")
        return RefreshOutcome::Kept;
    DeleteConnection(company);
    return RefreshOutcome::Disconnected;
}

void CheckTokenValidity(Company& company) {
    const std::optional<ServiceConnection> connection = ReadConnection(company);
    // Whole minutes are compared, so a refresh is first asked for at 26 full minutes.
    if (!connection || MinutesSinceTokens(*connection) <= 25)
        return;
    // From 59 full days on the service is not asked at all; the user gets the message and the row
    // stays.
    if (DaysSinceTokens(*connection) > 58)
        return company.Information("Please see your manager to re-establish your accounting connection.");
    RefreshTokens(company);
}

// Makes one attempt with the token as stored. Without a row the token and tenant go out empty, and
// the service's answer is returned like any other.
ApiAnswer CallApi(Company& company, const QByteArray& method, const QUrl& url, const QByteArray& body) {
    const ServiceConnection connection = ReadConnection(company).value_or(ServiceConnection{});
    HttpReply reply;
    {
        platform::WaitCursor wait;
        reply = Send({.method = method,
                      .url = url,
                      .headers = {{"Authorization", "Bearer " + connection.accessToken.toUtf8()},
                                  {"Xero-tenant-id", connection.tenant.toUtf8()},
                                  {"Accept", "application/json"}},
                      .contentType = body.isEmpty() ? QByteArray() : QByteArray("application/json"),
                      .body = body});
    }
    // Only a missing answer throws. A refusal such as status 400 is returned, so that the caller
    // can read its reason from the body.
    if (reply.status == 0)
        throw platform::UserError("Error: " + reply.error);
    return {reply.status, reply.body, QJsonDocument::fromJson(reply.body)};
}

// With a minimum of 200, codes "198", "20A" and "205" give 206, because "20A" is no whole number;
// with "150" alone the result is 200.
int NextAccountCode(Company& company, const QString& type, int minimum) {
    std::optional<int> largest;
    for (const Records& row : company.All(AcctChartOfAccounts)) {
        if (row.Get(AcctChartOfAccounts.AcctType) != type)
            continue;
        bool whole = false;
        const int code = row.Get(AcctChartOfAccounts.Code).toInt(&whole);
        if (whole && (!largest || code > *largest))
            largest = code;
    }
    return !largest || *largest < minimum ? minimum : *largest + 1;
}

// The item type's code row holds an account id, not the account code, so a second lookup in the
// chart turns the id into the Code.
QString StockAccountCode(Company& company, int typeCodeId, const QString& invoiceKind) {
    const Records code = company.Find(Codes, {typeCodeId});
    if (!code)
        return {};
    const QString account = invoiceKind == "ACCREC" ? code.Get(Codes.AccountID) : code.Get(Codes.AccountID2);
    if (account.isEmpty())
        return {};
    return company.Lookup(AcctChartOfAccounts.Code, {account});
}

}  // namespace kovra
