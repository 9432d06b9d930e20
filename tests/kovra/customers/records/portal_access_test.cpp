#include <QDir>
#include <QFile>

#include "kovra/common/mail/body_files.h"
#include "kovra/common/options.h"
#include "kovra/customers/records/records.h"
#include "platform/core/paths.h"
#include "platform/forms/controls/list_box.h"
#include "tests/support/mail/mail_server.h"
#include "tests/support/office/office_fixture.h"
#include "tests/support/office/outgoing_mail.h"

namespace kovra {
namespace {

using namespace testing_support;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

constexpr char kNoDesign[] =
    "Please setup your customer web portal credentials email design in the system options screen first.";

class PortalAccess : public OfficeTest {
protected:
    PortalAccess() {
        RegisterCustomerRecord(registry);
        RegisterPortalAccess(registry);
        SendMailThrough(server, company);
        company.ChangeSettings(System, {{System.WPOCredSubject, "Log-in for %COMPANY% %USERNAME%%PASSWORD%"}});
        Options::MailCC.Set(company, "boss@shop.test");
    }

    void DesignTheMail() {
        QDir().mkpath(BodyFolder(company, kPortalCredentialsKind));
        const auto write = [this](const char* form, const QByteArray& text) {
            QFile file(BodyFilePath(company, kPortalCredentialsKind, form));
            ASSERT_TRUE(file.open(QIODevice::WriteOnly));
            file.write(text);
        };
        write("BodyH_", "<p>Dear %FIRSTNAME%, you are <b>%USERNAME%</b> with %PASSWORD%</p>");
        write("BodyT_", "Dear %FIRSTNAME%, you are %USERNAME% with %PASSWORD%");
    }

    Robot& OpenLogin() { return Ask(Windows::CustomerRecord, {.id = acme}).Click("bLogin"); }

    MailServer server;
    // With all that its record dialog asks for, since mailing the log-in saves the customer.
    const int acme = AddCustomer(company, "Acme Builders",
                                 {{Debtors.First, "Ann"},
                                  {Debtors.EMail, "ann@acme.test"},
                                  {Debtors.Phone, "02 9550 1234"},
                                  {Debtors.Address1, "1 Quarry Rd"},
                                  {Debtors.Town, "Marulan"},
                                  {Debtors.PCode, "2579"}});
};

TEST_F(PortalAccess, ALogInIsGivenAndMailedToTheCustomer) {
    OpenLogin().Screenshot("customer_login");
    EXPECT_EQ(user.Title(), "Customer Login Information");
    EXPECT_FALSE(user.Enabled("eLoginUserName") || user.Enabled("eLoginPassword"));
    user.Check("cbLoginActive").Fill("eLoginUserName", "acme").Fill("eLoginPassword", "Tiles 4 u!");
    user.Click("Email").Dismiss(kNoDesign);
    EXPECT_THAT(server.Received(), IsEmpty());

    DesignTheMail();
    user.Click("Email");
    ASSERT_EQ(server.Received().size(), 1u);
    const ReceivedMail& mail = server.Received()[0];
    EXPECT_EQ(mail.headers["Subject"].trimmed(), "Log-in for Acme Builders");  // the subject never carries the log-in
    EXPECT_THAT(mail.recipients, ElementsAre("ann@acme.test"));
    EXPECT_EQ(mail.text.trimmed(), "Dear Ann, you are acme with Tiles 4 u!");
    EXPECT_TRUE(mail.html.contains("<b>acme</b> with Tiles 4 u!")) << mail.html.toStdString();
    EXPECT_FALSE(mail.headers.contains("Cc"));

    user.Click("Close").Click("OK");
    const Records customer = company.Find(Debtors, {acme});
    EXPECT_TRUE(customer.Get(Debtors.LoginActive));
    EXPECT_EQ(customer.Get(Debtors.LoginUserName), "acme");
    EXPECT_EQ(customer.Get(Debtors.LoginPassword), "Tiles 4 u!");  // as typed: the portal reads it
    EXPECT_EQ(user.Message(), "");
}

// The log-in is part of the customer's edit: the record dialog's OK keeps it and its Cancel loses it.
TEST_F(PortalAccess, TheLogInIsKeptOrLostWithTheCustomerRecord) {
    const auto stored = [this] {
        const Records customer = company.Find(Debtors, {acme});
        return customer.Get(Debtors.LoginUserName) + (customer.Get(Debtors.LoginActive) ? "+" : "-");
    };
    OpenLogin().Check("cbLoginActive").Fill("eLoginUserName", "acme").Click("Close");
    EXPECT_EQ(stored(), "-");
    EXPECT_EQ(user.Title(), "Customer Maintenance");
    user.Click("Cancel");
    EXPECT_EQ(stored(), "-");

    OpenLogin().Check("cbLoginActive").Fill("eLoginUserName", "acme").Press(Qt::Key_Escape);
    user.Fill("eCompany", "Acme Builders Pty");
    user.Click("OK");
    EXPECT_EQ(stored(), "acme+");
    EXPECT_EQ(company.Lookup(Debtors.Company, {acme}), "Acme Builders Pty");

    // Mailing the log-in saves the customer first, so that the portal knows what the mail says.
    OpenLogin().Fill("eLoginUserName", "builders").Click("Email").Dismiss(kNoDesign);
    user.Click("Close").Click("Cancel");
    EXPECT_EQ(stored(), "builders+");
}

TEST_F(PortalAccess, AMailThatCannotBeSentSaysSo) {
    DesignTheMail();
    company.Find(Debtors, {acme}).Update({{Debtors.EMail, "nobody@acme.test"}});
    OpenLogin().Click("Email");
    EXPECT_THAT(user.Message().toStdString(), testing::StartsWith("Error: "));
    user.Dismiss(user.Message());

    company.Find(Debtors, {acme}).Update({{Debtors.EMail, ""}});
    user.Click("Close").Click("Cancel");
    OpenLogin().Click("Email");
    user.Dismiss("The customer does not have an email address entered.");
    EXPECT_THAT(server.Received(), IsEmpty());
}

TEST_F(PortalAccess, TheManufacturersTickedAreAllThatAreKept) {
    const int terra = AddListCode(company, CodeKind::Manufacturer, "Terra");
    const int bella = AddListCode(company, CodeKind::Manufacturer, "Bella");
    company.Insert(DebtorWebManufacturers,
                   {{DebtorWebManufacturers.DebtorId, acme}, {DebtorWebManufacturers.ManCodeId, terra}});
    const auto kept = [&] {
        std::vector<int> ids;
        for (const Records& row : company.Range(DebtorWebManufacturers, {acme}))
            ids.push_back(row.Get(DebtorWebManufacturers.ManCodeId));
        return ids;
    };

    Ask(Windows::CustomerManufacturers, acme).Screenshot("web_manufacturers");
    EXPECT_EQ(user.Title(), "Customer's Web Manufacturers");
    const QStringList offered = user.Items("lbManufacturers");
    EXPECT_LT(offered.indexOf("Bella"), offered.indexOf("Terra"));
    EXPECT_TRUE(user.Find<platform::CheckList>("lbManufacturers").Checked(offered.indexOf("Terra")));
    EXPECT_FALSE(user.Find<platform::CheckList>("lbManufacturers").Checked(offered.indexOf("Bella")));
    user.Click("bNone").Click("OK");
    EXPECT_THAT(kept(), IsEmpty());

    Ask(Windows::CustomerManufacturers, acme).Click("bAll").Press(Qt::Key_Escape);
    EXPECT_THAT(kept(), IsEmpty());
    Ask(Windows::CustomerManufacturers, acme).Click("bAll").Click("OK");
    EXPECT_EQ(std::ssize(kept()), offered.size());
    EXPECT_THAT(kept(), testing::Contains(bella));
}

}  // namespace
}  // namespace kovra
