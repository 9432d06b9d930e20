/*
 * Tests the designer of email bodies, from the keys typed in its editor to the files that it
 * leaves on disk. A body is kept twice, as HTML and as plain text, and variables stand in both as
 * names between percent signs. The tests open the window by the code of a body, edit and leave it,
 * then read the files back. Templates are checked as well, with the names that they may have.
 */
#include "kovra/common/mail/body_designer.h"

#include <QFile>
#include <QTextEdit>

#include "kovra/common/mail/body_files.h"
#include "platform/core/paths.h"
#include "tests/support/office/office_fixture.h"

namespace testing_support {
namespace {

using namespace kovra;

class BodyDesigner : public OfficeTest {
protected:
    BodyDesigner() { RegisterBodyDesigner(registry); }

    // Gives a missing file a text of its own, so that a test can tell a body that was never saved
    // from one saved empty. The byte order mark is taken out, as it would spoil the comparisons.
    QString Read(const QString& path) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return "(missing)";
        return QString::fromUtf8(file.readAll()).remove(QChar(0xFEFF));
    }
    QString Editor() { return user.Find<QTextEdit>("reEditor").toPlainText(); }
};

TEST_F(BodyDesigner, TheBodyIsSavedAsAPairOfFilesAndLoadedAgain) {
    const QString html = BodyFilePath(company, "Invoice", "BodyH_");
    const QString plain = BodyFilePath(company, "Invoice", "BodyT_");
    EXPECT_EQ(FileNameOf(html), "InvoiceBodyH_" + company.IniCompanyName() + ".emb");
    Ask(Windows::MailBodyDesigner, "emInvoice");
    EXPECT_EQ(user.Title(), "HTML Email Editor - Invoice Email Body");
    EXPECT_EQ(Editor(), "");
    // The command puts the variable in at the cursor, after the text typed before it, so the order
    // of these steps makes up the body.
    user.Focus("reEditor").Keys("Dear ").Command("Contact First Name").Screenshot("body-designer").Click("bOK");
    EXPECT_EQ(Read(plain), "Dear %FIRSTNAME%");
    EXPECT_TRUE(Read(html).contains("Dear %FIRSTNAME%"));

    Ask(Windows::MailBodyDesigner, "emInvoice");
    EXPECT_EQ(Editor(), "Dear %FIRSTNAME%");
    user.Click("bClear").Answer("Are you sure you want to completely clear the designer?", platform::Reply::Yes);
    user.Click("bOK");
    EXPECT_EQ(Read(plain), "");
    // Clearing empties both files, the HTML one included, which is left without even the tags of
    // an empty document. The files themselves stay.
    EXPECT_EQ(Read(html), "");

    // The default text is put in the editor only; after Cancel there is still no file for orders.
    Ask(Windows::MailBodyDesigner, "emOrder").Click("tbDefault");
    EXPECT_TRUE(Editor().contains("Please find your %TRANTYPE% #%TRANNO% attached."));
    user.Click("bCancel");
    EXPECT_EQ(Read(BodyFilePath(company, "Order", "BodyT_")), "(missing)");
}

TEST_F(BodyDesigner, ThePortalBodyIsTheCompanysAndHasItsOwnVariables) {
    Ask(Windows::MailBodyDesigner, "emWPCredentials");
    EXPECT_EQ(user.Title(), "HTML Email Editor - Web Portal Customer Credentials Email Body");
    EXPECT_FALSE(user.Enabled("tbSave"));
    user.Focus("reEditor").Command("User Name").Keys(" ").Command("Password").Click("bOK");
    // This body is kept under the company's own folder, in WPEmails, and not beside the bodies of
    // the documents.
    EXPECT_EQ(Read(JoinPath(company.Folder(), "WPEmails/WPCredentialsBodyT_" + company.IniCompanyName() + ".emb")),
              "%USERNAME% %PASSWORD%");
}

TEST_F(BodyDesigner, ATemplateNameNamesAFileInTheLibraryAndNothingElse) {
    Ask(Windows::MailBodyDesigner, "emInvoice").Focus("reEditor").Keys("Thanks");
    // A name with a path in it is refused while the name box stays open, so the next line can type
    // a good one into the same box.
    user.Click("tbSave").Type("eValue", "../Outside").Click("OK");
    user.Dismiss("A template name cannot hold \"/\", \"\\\" or \"..\".");
    user.Type("eValue", "Thanks").Click("OK");
    const QString library = TemplateFolder(company);
    EXPECT_TRUE(QFile::exists(JoinPath(library, "Thanks.emt")));
    EXPECT_FALSE(QFile::exists(JoinPath(company.Folder(), "Outside.emt")));

    user.Focus("reEditor").Keys(" again").Click("tbSave").Type("eValue", "Thanks").Click("OK");
    // Answering No goes back to the name box, so the first Cancel closes that and the second the
    // designer.
    user.Answer("The file Thanks already exists. Overwrite existing file?", platform::Reply::No);
    user.Click("Cancel").Click("bCancel");
    // Two dots are refused anywhere in a name, not just as a step up between slashes.
    for (const char* name : {"a/b", "a\\b", "..", "x..y"})
        EXPECT_FALSE(IsTemplateName(name)) << name;
    EXPECT_TRUE(IsTemplateName("Spring sale"));
}

}  // namespace
}  // namespace testing_support
