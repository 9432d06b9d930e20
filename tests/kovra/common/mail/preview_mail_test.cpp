/*
 * Tests mailing a report from the preview window. The report is built in memory and shown, the
 * Export menu opens the mail dialog, and the message goes to a mail server of the tests. What the
 * server received is compared with the rows of SentMail, which has a row only for mail that was
 * sent.
 */
#include "kovra/common/mail/emailer.h"
#include "kovra/common/options.h"
#include "platform/report/builders/look.h"
#include "platform/report/preview/preview_window.h"
#include "tests/support/mail/mail_server.h"
#include "tests/support/office/office_fixture.h"
#include "tests/support/office/outgoing_mail.h"
#include "tests/support/paper/printout.h"

namespace kovra {
namespace {

using namespace testing_support;
using testing::ElementsAre;
using testing::IsEmpty;

// A one-page report on the screen, mailed from its Export menu.
class PreviewMailTest : public OfficeTest {
protected:
    PreviewMailTest() {
        RegisterMailWindows(registry);
        SendMailThrough(server, company);
    }

    // Goes from the open preview to the click on Send, checking on the way that the subject is the
    // report's title. The preview stays open behind the dialog, so the caller has to close it,
    // after dismissing an error if there is one.
    Robot& MailFromPreview(const QString& address) {
        // The preview is made inside the call and lives until its modal loop ends, while the Robot
        // works on it from outside.
        user.Do([this] { report::PreviewWindow(report, {}).ShowModal(); });
        user.Command("mExportMail");
        EXPECT_EQ(user.Text("eSubject"), "Stock On Hand");
        return user.Type("eTo", address).Click("bSend");
    }
    // One column of all the rows logged, in the table's order.
    QStringList Logged(const TableColumn<QString>& column) {
        QStringList values;
        for (const Records& row : company.All(SentMail))
            values << row.Get(column);
        return values;
    }

    MailServer server;
    report::Report report{
        "Stock On Hand",
        {.pages = {{.bands = {{.kind = report::BandKind::Title,
                               .height = 20,
                               .items = {report::look::Text({0, 5, 100, 8}, "Slate 300 on hand")}}}}}}};
};

TEST_F(PreviewMailTest, TheDocumentGoesInTheUsersFormatAndIsLoggedOnceSent) {
    MailFromPreview("a@smith.test").CloseBox();
    ASSERT_EQ(server.Received().size(), 1u);
    const ReceivedMail& mail = server.Received()[0];
    EXPECT_THAT(mail.recipients, ElementsAre("a@smith.test"));
    ASSERT_THAT(mail.attachments.keys(), ElementsAre("Stock On Hand.pdf"));
    TempFolder folder;
    const std::string pdf = folder.File("mailed.pdf");
    WriteFile(pdf, mail.attachments["Stock On Hand.pdf"].toStdString());
    // The text is read back from the PDF, which shows that the report itself was attached and not
    // just a file of its name.
    EXPECT_EQ(Printout(QString::fromStdString(pdf)).Text(), "Slate 300 on hand\n");
    EXPECT_THAT(Logged(SentMail.Details), ElementsAre("Stock On Hand"));
    EXPECT_THAT(Logged(SentMail.ToAddress), ElementsAre("a@smith.test"));

    // The format is changed between two previews, and the second message must follow it. The file
    // name is still the title; just the extension differs.
    Options::MailOutput.Set(company, "HTML File");
    MailFromPreview("b@smith.test").CloseBox();
    ASSERT_EQ(server.Received().size(), 2u);
    EXPECT_THAT(server.Received()[1].attachments.keys(), ElementsAre("Stock On Hand.htm"));
}

TEST_F(PreviewMailTest, AFailureSaysWhyAndIsNotLogged) {
    MailFromPreview("nobody@smith.test").Dismiss("Error: RCPT failed: 550").CloseBox();
    EXPECT_THAT(server.Received(), IsEmpty());
    EXPECT_THAT(Logged(SentMail.Details), IsEmpty());
}

}  // namespace
}  // namespace kovra
