#pragma once

#include <QCryptographicHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

#include "fake_service.h"
#include "kovra/accounting/accounting.h"
#include "kovra/accounting/service/connection.h"
#include "kovra/accounting/service/service_settings.h"
#include "kovra/accounting/service/sign_in.h"
#include "kovra/common/query/query_builder.h"
#include "kovra/schema/accounting_tables.h"
#include "tests/support/office/office_fixture.h"

namespace testing_support {

inline constexpr char kClientId[] = "0123456789ABCDEF0123456789ABCDEF";
inline constexpr char kTenant[] = "tenant-2";

// The company in front of a fake accounting service that answers as the real one does: the sign-in, two
// organisations, a chart of accounts and contacts that grow as the program adds to them, and invoices.
class AccountingTest : public OfficeTest {
protected:
    AccountingTest();
    ~AccountingTest() override;

    // As a finished sign-in leaves the company, with tokens stored `minutesAgo`.
    void Connected(int minutesAgo = 0);
    // The raw row, as another program would see it.
    QString StoredField(const kovra::TableColumn<QString>& column);

    // The request carries the API's headers: the bearer token and the tenant.
    void ExpectApiHeaders(const FakeService::Request& request, const QString& token = "ACCESS1");

    QString AddAccount(const QString& code, const QString& name, const QString& type);
    QString AddContact(const QString& name, const QString& number);

    FakeService service;
    FakeBrowser browser;
    QString challenge;  // from the last authorize request
    QString state;
    QJsonArray accounts;
    QJsonArray contacts;
    int invoicesMade = 0;
};

}  // namespace testing_support
