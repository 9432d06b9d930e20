/*
 * Drives the export window with the robot and checks what reaches the service against what is
 * written back to the invoices. An invoice goes out as two documents, first a sale (ACCREC) and
 * then a purchase bill (ACCPAY); the id returned for each is stored in a field of its own, and the
 * invoice counts as exported when both are there. The handlers number the accepted documents with
 * invoicesMade, so the expected INV numbers follow the order of sending. Other tests call the body
 * helpers directly, mark invoices by hand, or work from the keyboard.
 */
#include "accounting_fixture.h"
#include "kovra/accounting/invoice_body.h"
#include "kovra/schema/account_tables.h"
#include "kovra/schema/document_tables.h"
#include "kovra/schema/list_tables.h"
#include "kovra/schema/settings_tables.h"
#include "platform/core/display_settings.h"

namespace kovra {
namespace {

using namespace testing_support;

class InvoiceExport : public AccountingTest {
protected:
    // Sets up what both documents need: a sales and a purchase account linked to the item type, a
    // contact on the customer group for the sale, and the bulk supplier contact for the bill. With
    // one of these left out, the tests below would meet a refusal they do not expect.
    InvoiceExport() {
        Connected();
        company.Insert(AcctChartOfAccounts, {{AcctChartOfAccounts.AccountID, QString("sales-id")},
                                             {AcctChartOfAccounts.Code, QString("641")}});
        company.Insert(AcctChartOfAccounts, {{AcctChartOfAccounts.AccountID, QString("cost-id")},
                                             {AcctChartOfAccounts.Code, QString("311")}});
        company.Find(Codes, {basics.itemType})
            .Update({{Codes.AccountID, QString("sales-id")}, {Codes.AccountID2, QString("cost-id")}});
        company.Find(Codes, {basics.customerGroup}).Update({{Codes.AccountID, QString("trade-contact")}});
        company.ChangeSettings(System, {{System.SupplierAcctId, QString("bulk-contact")}});
        acme = AddCustomer(company, "Acme Floors", {{Debtors.DebtorCodeId, basics.customerGroup}});
        // Cost and retail differ from each other and from the price of 12 used later, so a body
        // shows which amount it was built from.
        slate = AddItem(company, {.description = "Slate", .cost = 20, .retail = 50});
    }

    // Ticks every invoice of the list and starts, giving the administrator's password.
    Robot& ExportAll() { return user.Click("bAll").Click("bExecute").Click("OK"); }

    // Gives the bodies in the order they arrived, with those the service refused, since a request
    // is kept before it is answered.
    std::vector<QByteArray> Sent() {
        std::vector<QByteArray> bodies;
        for (const FakeService::Request& request : service.To("/api.xro/2.0/Invoices"))
            bodies.push_back(request.body);
        return bodies;
    }

    // Looks the row up anew at each call, so an assertion sees what the run has written.
    Records Invoice(const TranKey& key) { return company.Find(Tran, key); }

    int acme = 0;
    int slate = 0;
};

TEST_F(InvoiceExport, EachInvoiceGoesAsASaleAndAPurchaseBill) {
    // The line price of 12 takes the place of the retail price of 50. The text line carries quotes
    // and a line break to show that they are escaped in the body.
    const TranKey plain = AddInvoice(company, acme, {{slate, 2.5, {}, 12}, TextLine("Cut \"square\"\nand sealed", 30)});
    const TranKey discounted = AddInvoice(company, acme, {{slate, 1, {}, 50, {{TranDetail.Discount, 10.0}}}});
    const TranKey refused = AddInvoice(company, acme, {{slate, 1, {}, 50}});
    // The handler stays in the service after this statement, so it holds its own copy of the key.
    // It refuses the sale of that one invoice; the purchase bill of the same invoice is let
    // through.
    service.On("PUT", "/api.xro/2.0/Invoices", [this, refused](const FakeService::Request& request) {
        ExpectApiHeaders(request);
        const QJsonObject document = QJsonDocument::fromJson(request.body).object();
        if (document["InvoiceNumber"] == QString("VQ-%1").arg(refused.no) && document["Type"] == "ACCREC")
            return FakeService::Answer{400,
                                       R"({"Type":"ValidationException","Elements":[{"ValidationErrors":)"
                                       R"([{"Message":"Account code '641' is not a valid code."}]}]})",
                                       {}};
        // The counter moves for accepted documents only. The plain invoice therefore gets INV-1
        // and INV-2, and the bill of the refused one gets INV-3.
        return FakeService::Answer{
            200, QString(R"({"Invoices":[{"InvoiceID":"INV-%1"}]})").arg(++invoicesMade).toUtf8(), {}};
    });

    Run("fAcctXeroInv");
    EXPECT_EQ(user.Title(), "Export Invoices To Xero");
    // The date range belongs to marking by hand; the export lists what is still open without it.
    EXPECT_FALSE(user.Visible("pDates"));
    ASSERT_EQ(user.Rows("gInvoices").size(), 3);
    user.Screenshot("invoice-export");
    ExportAll();
    const QString message = user.Message();
    EXPECT_EQ(message, QString("These invoices were not exported:\n"
                               "Invoice %1: line 1 has a discount, which the export cannot send\n"
                               "Invoice %2 (sales invoice): Account code '641' is not a valid code.")
                           .arg(discounted.no)
                           .arg(refused.no))
        << message.toStdString();
    user.Dismiss(message);

    // The refused sales invoice does not hold back its purchase bill.
    const std::vector<QByteArray> sent = Sent();
    // Two documents for the plain invoice, none for the discounted one, which is stopped before
    // anything is sent, and two for the refused one.
    ASSERT_EQ(sent.size(), 4U);
    EXPECT_EQ(QJsonDocument::fromJson(sent[3]).object()["Type"], "ACCPAY");
    // The two-argument arg fills the type and the contact in one pass and leaves the number for
    // the call after it. The bodies are compared as text, so the order of the fields counts too.
    const QString head = QString(R"({"Type":"%1","Contact":{"ContactID":"%2"},"Date":"2024-03-15T00:00:00",)"
                                 R"("DueDate":"2024-03-15T00:00:00","LineAmountTypes":"Exclusive",)"
                                 R"("InvoiceNumber":"VQ-%3","LineItems":[)");
    // The sale takes the price on the invoice line, 12.00, and account 641. The text line has no
    // item, so its account code stays empty, and its quantity becomes 1.00.
    EXPECT_EQ(QString::fromUtf8(sent[0]),
              head.arg("ACCREC", "trade-contact").arg(plain.no) +
                  R"({"Description":"Slate","Quantity":"2.50","UnitAmount":"12.00","AccountCode":"641",)"
                  R"("TaxType":"OUTPUT"},{"Description":"Cut \"square\"\nand sealed","Quantity":"1.00",)"
                  R"("UnitAmount":"30.00","AccountCode":"","TaxType":"OUTPUT"}],"Status":"AUTHORISED"})");
    // The same lines as a bill: the item's cost of 20.00, account 311 and the tax type for
    // purchases. The text line has no cost and goes at 0.00.
    EXPECT_EQ(QString::fromUtf8(sent[1]),
              head.arg("ACCPAY", "bulk-contact").arg(plain.no) +
                  R"({"Description":"Slate","Quantity":"2.50","UnitAmount":"20.00","AccountCode":"311",)"
                  R"("TaxType":"INPUT"},{"Description":"Cut \"square\"\nand sealed","Quantity":"1.00",)"
                  R"("UnitAmount":"0.00","AccountCode":"","TaxType":"INPUT"}],"Status":"AUTHORISED"})");

    EXPECT_TRUE(Invoice(plain).Get(Tran.AcctExported));
    EXPECT_EQ(Invoice(plain).Get(Tran.SaleAcctId), "INV-1");
    EXPECT_EQ(Invoice(plain).Get(Tran.PurchAcctId), "INV-2");
    for (const TranKey& left : {discounted, refused}) {
        // Neither is marked as exported, although the bill of the refused invoice did get its id.
        // The mark needs both documents.
        EXPECT_FALSE(Invoice(left).Get(Tran.AcctExported));
        EXPECT_EQ(Invoice(left).Get(Tran.SaleAcctId), "");
    }
    EXPECT_EQ(Invoice(discounted).Get(Tran.PurchAcctId), "");
    EXPECT_EQ(Invoice(refused).Get(Tran.PurchAcctId), "INV-3");
    // The discounted and the refused invoice stay in the list, to be exported again once they are
    // put right.
    EXPECT_EQ(user.Rows("gInvoices").size(), 2);
    user.Click("Close");
}

TEST_F(InvoiceExport, ASecondRunSendsOnlyTheDocumentThatFailed) {
    const TranKey invoice = AddInvoice(company, acme, {{slate, 1, {}, 50}});
    service.On("PUT", "/api.xro/2.0/Invoices", [this](const FakeService::Request& request) {
        // invoicesMade is 1 as soon as the sale is accepted, so it is the purchase bill that meets
        // the 503.
        if (QJsonDocument::fromJson(request.body).object()["Type"] == "ACCPAY" && invoicesMade == 1)
            return FakeService::Answer{503, "Service Unavailable", {{"Content-Type", "text/plain"}}};
        return FakeService::Answer{
            200, QString(R"({"Invoices":[{"InvoiceID":"INV-%1"}]})").arg(++invoicesMade).toUtf8(), {}};
    });
    Run("fAcctXeroInv");
    ExportAll();
    // The answer is no JSON and holds no message of the service, so the user is given the status
    // number.
    EXPECT_TRUE(user.Message().contains("(purchase bill): status 503")) << user.Message().toStdString();
    user.Dismiss(user.Message());
    EXPECT_EQ(Invoice(invoice).Get(Tran.SaleAcctId), "INV-1");
    EXPECT_EQ(Invoice(invoice).Get(Tran.PurchAcctId), "");
    EXPECT_FALSE(Invoice(invoice).Get(Tran.AcctExported));
    ASSERT_EQ(user.Rows("gInvoices").size(), 1);

    // Any value but 1 lets the handler accept the bill. From 2 the next id is INV-3, which cannot
    // be confused with an id of the first run.
    invoicesMade = 2;
    ExportAll();
    EXPECT_EQ(user.Message(), "");
    const std::vector<QByteArray> sent = Sent();
    // The sale, the bill that failed and the bill once more. SaleAcctId was already filled, so the
    // sale is not sent a second time and the service gets no duplicate.
    ASSERT_EQ(sent.size(), 3U);
    EXPECT_EQ(QJsonDocument::fromJson(sent[2]).object()["Type"], "ACCPAY");
    EXPECT_EQ(Invoice(invoice).Get(Tran.PurchAcctId), "INV-3");
    EXPECT_TRUE(Invoice(invoice).Get(Tran.AcctExported));
    EXPECT_EQ(user.Rows("gInvoices").size(), 0);
    user.Click("Close");
}

TEST_F(InvoiceExport, ARunStopsBetweenInvoices) {
    for (int i = 0; i < 3; ++i)
        AddInvoice(company, acme, {{slate, 1, {}, 50}});
    service.On("PUT", "/api.xro/2.0/Invoices", [this](const FakeService::Request&) {
        // The stop comes while the first sale is being answered, in the middle of an invoice.
        if (invoicesMade == 0)
            user.Find<QPushButton>("bStop").click();
        return FakeService::Answer{
            200, QString(R"({"Invoices":[{"InvoiceID":"INV-%1"}]})").arg(++invoicesMade).toUtf8(), {}};
    });
    Run("fAcctXeroInv");
    ExportAll().Dismiss("The run was stopped before the end.");
    // The bill of the first invoice still goes out after the stop, so no invoice is left half
    // sent. The two invoices that were not begun stay in the list.
    EXPECT_EQ(Sent().size(), 2U);
    EXPECT_EQ(user.Rows("gInvoices").size(), 2);
    user.Click("Close");
}

TEST_F(InvoiceExport, TaxExemptionsDeliveryAndMissingContactsAreRefusedWithTheReason) {
    struct Case {
        Changes header;
        QString reason;
    };
    const Case cases[] = {
        {{{Tran.TaxExempt, true}}, "it is exempt from tax, and the export sends tax on every line"},
        {{{Tran.DeliveryCharge, 15.0}}, "it has a delivery charge, which the export cannot send"},
        {{{Tran.Discount, 5.0}}, "it has a discount on its total, which the export cannot send"},
    };
    for (const Case& c : cases) {
        // A new invoice for each case, with one field changed, so the reason given can come from
        // that field alone.
        const TranKey invoice = AddInvoice(company, acme, {{slate, 1, {}, 50}});
        company.Find(Tran, invoice).Update(c.header);
        EXPECT_EQ(UnsendableReason(company, invoice, kSalesInvoice), c.reason);
    }
    const TranKey plain = AddInvoice(company, acme, {{slate, 1, {}, 50}});
    // Empty text means that the invoice can be sent. This also shows that the reasons above came
    // from the changed fields and not from the setup.
    EXPECT_EQ(UnsendableReason(company, plain, kSalesInvoice), "");
    company.ChangeSettings(System, {{System.SupplierAcctId, QString()}});
    EXPECT_EQ(UnsendableReason(company, plain, kPurchaseBill),
              "there is no bulk supplier contact in the accounting service");
    // Whatever the user's number format.
    const platform::DisplaySettings usual = platform::Display();
    platform::DisplaySettings commas = usual;
    commas.decimalSeparator = ',';
    commas.thousandSeparator = '.';
    // The display settings hold for the whole process, so they are put back right after the check.
    // With a comma set as the decimal sign, the service must still be sent a point and no
    // thousands separator.
    platform::SetDisplay(commas);
    EXPECT_EQ(TwoDecimals(1234.5), "1234.50");
    platform::SetDisplay(usual);
    // The nearest double to 1.005 lies slightly below it, and plain formatting to two places would
    // give 1.00. The expected 1.01 asks for rounding by the decimal value.
    EXPECT_EQ(TwoDecimals(1.005), "1.01");
    EXPECT_EQ(TwoDecimals(12), "12.00");
    EXPECT_EQ(TwoDecimals(-0.5), "-0.50");
}

TEST_F(InvoiceExport, AnAdministratorMarksInvoicesByHand) {
    const TranKey first = AddInvoice(company, acme, {{slate, 1, {}, 50}});
    const TranKey second = AddInvoice(company, acme, {{slate, 1, {}, 50}});
    // The marking buttons are there for an administrator, so the test stops here if the user is
    // none.
    ASSERT_TRUE(company.User().UserAdmin());
    Run("fAcctXeroInv").Click("bMarkExported");
    EXPECT_TRUE(user.Visible("pDates"));
    EXPECT_EQ(user.Focused(), "eFrom");
    // Choosing a way of marking empties the list. It is filled by bRefresh, after the dates had a
    // chance to be entered.
    EXPECT_EQ(user.Rows("gInvoices").size(), 0);
    user.Click("bRefresh");
    ASSERT_EQ(user.Rows("gInvoices").size(), 2);
    user.ClickCell("gInvoices", 0, "Export").Click("bExecute").Click("OK");
    EXPECT_TRUE(Invoice(first).Get(Tran.AcctExported));
    EXPECT_FALSE(Invoice(second).Get(Tran.AcctExported));
    EXPECT_EQ(user.Rows("gInvoices").size(), 1);
    // Marking changes the invoice in the company alone and sends nothing to the service.
    EXPECT_TRUE(service.To("/api.xro/2.0/Invoices").empty());

    // The invoices are dated 15/03/2024, so a range that starts a day later finds none.
    user.Click("bMarkNotExported").Type("eFrom", "16/03/2024").Click("bRefresh");
    EXPECT_EQ(user.Rows("gInvoices").size(), 0);
    // An empty start date sets no lower limit, and the one marked invoice is listed.
    user.Type("eFrom", "").Click("bRefresh");
    ASSERT_EQ(user.Rows("gInvoices").size(), 1);
    user.Click("bAll").Click("bExecute").Click("OK");
    EXPECT_FALSE(Invoice(first).Get(Tran.AcctExported));
    user.Click("bExport");
    // With its mark taken away, the first invoice is open for export again beside the second,
    // which was never marked.
    EXPECT_EQ(user.Rows("gInvoices").size(), 2);
    user.Click("Close");

    LogOnWithout({});
    Run("fAcctXeroInv");
    EXPECT_FALSE(user.Visible("bMarkExported"));
    EXPECT_FALSE(user.Visible("bMarkNotExported"));
    user.Click("Close");
}

}  // namespace
}  // namespace kovra

namespace kovra {
namespace {

using namespace testing_support;

TEST_F(InvoiceExport, AMonthIsExportedFromTheKeyboard) {
    for (int i = 0; i < 2; ++i)
        AddInvoice(company, acme, {{slate, 1, {}, 50}});
    Run("fAcctXeroInv");
    EXPECT_EQ(user.Focused(), "gInvoices");
    // Space ticks the row that has the focus, and Alt+S starts the run, which asks for the
    // password before it sends.
    user.Press(Qt::Key_Space).Press(Qt::ALT | Qt::Key_S);
    EXPECT_EQ(user.Title(), "Administrator Password");
    user.Press(Qt::Key_Return);
    // One ticked invoice makes two documents; the other stays in the list.
    EXPECT_EQ(Sent().size(), 2U);
    EXPECT_EQ(user.Rows("gInvoices").size(), 1);
    // Alt+A ticks all that is left. The count after it covers both runs: two invoices, four
    // documents.
    user.Press(Qt::ALT | Qt::Key_A).Press(Qt::ALT | Qt::Key_S).Press(Qt::Key_Return);
    EXPECT_EQ(Sent().size(), 4U);
    EXPECT_EQ(user.Rows("gInvoices").size(), 0);
    user.Press(Qt::ALT | Qt::Key_C);
    // An empty title means that no window is open any more.
    EXPECT_EQ(user.Title(), "");
}

}  // namespace
}  // namespace kovra
