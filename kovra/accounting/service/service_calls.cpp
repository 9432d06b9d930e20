/*
 * Talks to the accounting service for the connection window and turns its answers into tenants,
 * table rows or new ids. The downloads and create calls go through CheckTokenValidity and then
 * CallApi; FetchTenants and RevokeConnection build their requests with Send, where status 0 means
 * that no answer came. A download checks the shape of the answer before it touches a table, then
 * replaces the rows within one transaction. The create calls leave the local tables alone, so a
 * caller that wants to see a new row there downloads again.
 */
#include "kovra/accounting/service/service_calls.h"

#include <QJsonArray>
#include <QJsonObject>

#include "kovra/accounting/service/connection.h"
#include "kovra/accounting/service/json_text.h"
#include "kovra/accounting/service/service_settings.h"
#include "kovra/schema/accounting_tables.h"
#include "platform/forms/window/prompts.h"

namespace kovra {
namespace {

[[noreturn]] void NotUnderstood(const ApiAnswer& answer) {
    throw platform::UserError("Error: " + RefusalReason(answer.status, answer.body) +
                              " - the service's answer was not understood");
}

// A refusal that is itself a JSON object also ends here when it lacks the member. An empty array
// passes, and a download then leaves its table empty.
QJsonArray ArrayOf(const ApiAnswer& answer, const QString& member) {
    if (!answer.json.isObject() || !answer.json.object().value(member).isArray())
        NotUnderstood(answer);
    return answer.json.object().value(member).toArray();
}

// The id decides, not the status: an answer that holds one counts as created, and anything else
// becomes a refusal.
Created CreatedFrom(const ApiAnswer& answer, const QString& collection, const QString& idMember) {
    const QString id = ReturnedValue("", collection, idMember, answer.body);
    if (!id.isEmpty())
        return {id, {}};
    return {{}, RefusalReason(answer.status, answer.body)};
}

}  // namespace

std::vector<Tenant> FetchTenants(const QString& accessToken) {
    HttpReply reply;
    {
        // The block ends the wait cursor before an error below can be thrown.
        platform::WaitCursor wait;
        reply =
            Send({.url = ConnectionsUrl(),
                  .headers = {{"Authorization", "Bearer " + accessToken.toUtf8()}, {"Accept", "application/json"}}});
    }
    if (reply.status == 0)
        throw platform::UserError("Error: " + reply.error);
    const QJsonDocument json = QJsonDocument::fromJson(reply.body);
    // An empty array is a valid answer and gives no tenants.
    if (!json.isArray())
        NotUnderstood({reply.status, reply.body, json});
    std::vector<Tenant> tenants;
    for (const QJsonValue& item : json.array())
        tenants.push_back(
            {item.toObject().value("tenantId").toString(), item.toObject().value("tenantName").toString()});
    return tenants;
}

void DownloadChart(Company& company, const DownloadProgress& progress) {
    CheckTokenValidity(company);
    const ApiAnswer answer = CallApi(company, "GET", ApiUrl("Accounts"));
    // Checked before the transaction opens, so an answer of the wrong shape leaves the stored
    // chart as it was.
    const QJsonArray accounts = ArrayOf(answer, "Accounts");
    if (progress.start)
        progress.start(static_cast<int>(accounts.size()));
    Transaction transaction(company);
    if (Records rows = company.All(AcctChartOfAccounts))
        rows.DeleteAll();
    for (const QJsonValue& item : accounts) {
        // Counted before the checks below, so skipped accounts also move the progress and it
        // reaches the number given to start.
        if (progress.step)
            progress.step();
        const QJsonObject account = item.toObject();
        if (!account.contains("AccountID") || !account.contains("Code"))
            continue;
        // Cuts each value to the width given; a missing member, or one that is no string, becomes
        // empty text.
        const auto text = [&](const char* name, int width) { return account.value(name).toString().left(width); };
        // Looks for the id as cut to 128 characters, the form in which it is stored, so a second
        // account with the same key is passed over.
        if (company.Exists(AcctChartOfAccounts, {text("AccountID", 128)}))
            continue;
        company.Insert(AcctChartOfAccounts, {{AcctChartOfAccounts.AccountID, text("AccountID", 128)},
                                             {AcctChartOfAccounts.Code, text("Code", 10)},
                                             {AcctChartOfAccounts.AcctName, text("Name", 128)},
                                             {AcctChartOfAccounts.Status, text("Status", 16)},
                                             {AcctChartOfAccounts.AcctType, text("Type", 32)},
                                             {AcctChartOfAccounts.Description, text("Description", 128)},
                                             {AcctChartOfAccounts.AcctClass, text("Class", 32)}});
    }
    transaction.Commit();
}

void DownloadContacts(Company& company, const DownloadProgress& progress) {
    CheckTokenValidity(company);
    const ApiAnswer answer = CallApi(company, "GET", ApiUrl("Contacts"));
    const QJsonArray contacts = ArrayOf(answer, "Contacts");
    if (progress.start)
        progress.start(static_cast<int>(contacts.size()));
    Transaction transaction(company);
    if (Records rows = company.All(AcctContacts))
        rows.DeleteAll();
    for (const QJsonValue& item : contacts) {
        if (progress.step)
            progress.step();
        const QJsonObject contact = item.toObject();
        const QString number = contact.value("ContactNumber").toString();
        const QString id = contact.value("ContactID").toString().left(128);
        // The prefix is tested on the whole number, which is cut to 50 characters only when
        // stored: "VQ_CUST_12" is kept, "C-100" is skipped.
        if ((!number.startsWith("VQ_CUST_") && !number.startsWith("VQ_SUPP_")) || id.isEmpty() ||
            company.Exists(AcctContacts, {id}))
            continue;
        company.Insert(AcctContacts,
                       {{AcctContacts.ContactID, id},
                        {AcctContacts.Name, contact.value("Name").toString().left(255)},
                        {AcctContacts.ContactNumber, number.left(50)},
                        {AcctContacts.AccountNumber, contact.value("AccountNumber").toString().left(50)}});
    }
    transaction.Commit();
}

Created CreateAccount(Company& company, const QString& code, const QString& name, const QString& type,
                      const QString& description, const QString& taxType) {
    CheckTokenValidity(company);
    const JsonWriter body = JsonWriter()
                                .Add("Code", code)
                                .Add("Name", name)
                                .Add("Type", type)
                                .Add("Description", description)
                                .Add("TaxType", taxType);
    return CreatedFrom(CallApi(company, "PUT", ApiUrl("Accounts"), body.Text()), "Accounts", "AccountID");
}

Created CreateContact(Company& company, const QString& name, const QString& number) {
    CheckTokenValidity(company);
    // The number goes out twice; DownloadContacts later picks the contact out by ContactNumber.
    const JsonWriter body = JsonWriter().Add("Name", name).Add("ContactNumber", number).Add("AccountNumber", number);
    return CreatedFrom(CallApi(company, "PUT", ApiUrl("Contacts"), body.Text()), "Contacts", "ContactID");
}

bool RevokeConnection(Company& company) {
    const std::optional<ServiceConnection> connection = ReadConnection(company);
    // HTTP Basic takes "user:password"; the client id goes with an empty password, so "ABC"
    // becomes "ABC:" and is sent as "QUJDOg==".
    const QByteArray user = Options::ServiceClientId.Get().toUtf8() + ":";
    HttpReply reply;
    {
        platform::WaitCursor wait;
        reply = Send({.method = "POST",
                      .url = RevocationUrl(),
                      .headers = {{"Authorization", "Basic " + user.toBase64()}},
                      .contentType = "application/x-www-form-urlencoded",
                      .body = FormBody({{"token", connection ? connection->refreshToken : QString()}})});
    }
    if (reply.status == 0)
        throw platform::UserError("Error: " + reply.error);
    // Any other status returns false without throwing, and the caller decides what to keep.
    return reply.status == 200;
}

}  // namespace kovra
