#pragma once

// The calls of the connection window: organisations, the chart of accounts, contacts, and the end of a connection.
// Each refreshes the token first. One that gets no answer, or an answer of the wrong shape, throws a UserError that
// begins "Error: "; a refusal of the service is given back with its reason.

#include <QString>
#include <functional>
#include <vector>

#include "kovra/procs/company.h"

namespace kovra {

struct Tenant {
    QString id;
    QString name;
};
// In the order the service lists them.
std::vector<Tenant> FetchTenants(const QString& accessToken);

// Told the number of rows of a download, then of each row that is stored.
struct DownloadProgress {
    std::function<void(int rows)> start;
    std::function<void()> step;
};

// Replace AcctChartOfAccounts, or AcctContacts, whole with what the service holds; only the contacts this program
// made (numbers beginning "VQ_CUST_" or "VQ_SUPP_") are kept.
void DownloadChart(Company& company, const DownloadProgress& progress = {});
void DownloadContacts(Company& company, const DownloadProgress& progress = {});

// What the service gave back for a new account, contact or invoice: its id, or why there is none.
struct Created {
    QString id;
    QString refusal;  // empty when the id came back
};
Created CreateAccount(Company& company, const QString& code, const QString& name, const QString& type,
                      const QString& description, const QString& taxType);
Created CreateContact(Company& company, const QString& name, const QString& number);

// Revokes the refresh token; true when the service confirmed it.
bool RevokeConnection(Company& company);

}  // namespace kovra
