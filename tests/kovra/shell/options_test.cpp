/*
 * Drives the options window through a robot user and checks what reaches the company's settings,
 * its code and archive lists, and the options kept outside the company. Most tests turn to a page
 * by name, fill in fields and press OK, Apply or Cancel, then read the stored values back
 * directly. Between them they cover defaults, failed checks, changes made elsewhere at the same
 * time, rights, mail settings and styles. Edits stay in the window while a test moves between its
 * pages, so one press of OK can save, or refuse, what several pages hold.
 */
#include "kovra/common/options.h"

#include "kovra/common/mail/mail_settings.h"
#include "kovra/shell/all_windows.h"
#include "platform/core/paths.h"
#include "platform/forms/forms.h"
#include "tests/support/office/office_fixture.h"

namespace testing_support {
namespace {

using namespace kovra;

class OptionsWindow : public OfficeTest {
protected:
    // The windows are registered before a test runs, so that fOptions and the pickers opened from
    // it can be found by name.
    OptionsWindow() { RegisterAllWindows(registry); }

    // Can be called again while the window is open: edits made on one page are still there when
    // another is chosen, which AFailedCheckTurnsToItsPage relies on.
    Robot& Page(const QString& item) { return Run("fOptions").Choose("lbPages", item); }
};

TEST_F(OptionsWindow, EveryPageFitsASmallScreenAndLookingChangesNothing) {
    const int pages = Run("fOptions").Find<Pages>("pcOptions").count();
    EXPECT_EQ(pages, 25);
    user.Focus("lbPages");
    // The Down key in the page list does the turning, so the check also shows that the list and
    // the pages are in the same order.
    for (int page = 0; page < pages; ++page) {
        EXPECT_EQ(user.Find<Pages>("pcOptions").currentIndex(), page);
        user.Screenshot(QString("options-%1").arg(page, 2, 10, QChar('0'))).Press(Qt::Key_Down);
    }
    // Measured on the widget around the window, after every page has been shown. Its smallest
    // height must fit in the host that stands for the small screen.
    EXPECT_LE(user.FrontWindow()->parentWidget()->minimumSizeHint().height(), host.height());
    EXPECT_EQ(user.Click("OK").Message(), "");
    // Pressing OK without an edit must not create the export record, and the options must still
    // read as their defaults.
    EXPECT_FALSE(company.All(SystemAcctExport));
    EXPECT_TRUE(Options::CheckUpdate.Get());
    EXPECT_EQ(Options::CheckFrequency.Get(), 2);
    EXPECT_EQ(Options::Skin.Get(company), "Caramel");
}

TEST_F(OptionsWindow, SavingRenamesPriceTypesListsTheArchiveAndKeepsWhatOthersChanged) {
    // Opened before the other workstation writes, so the window holds old values for the two
    // settings changed there. Saving must write only what was edited here, or those old values
    // would come back.
    Run("fOptions");
    OtherWorkstation()->ChangeSettings(System, {{System.CurrMonth, 4}, {System.TextMarkup, 7.0}});
    Page("Price Labels").Fill("Price 2 Label", "Builder");
    Page("Archive Options").Focus("eArchiveDataPath").Press(Qt::Key_F3).AnswerPath("/srv/old").Click("Apply");
    // Once applied, the archive's path can no longer be edited. The archive then appears as a
    // second company, named after the first.
    EXPECT_FALSE(user.Enabled("eArchiveDataPath"));
    Page("Settings - 1").Check("Track Stock Shades").Click("OK");

    EXPECT_TRUE(company.Setting(System.cbTrackShades));
    EXPECT_EQ(company.Setting(System.CurrMonth), 4);
    EXPECT_EQ(company.Setting(System.TextMarkup), 7);
    EXPECT_EQ(company.Find(Codes.iTypeLamTop, {"P", "P2"}).Get(Codes.Description), "Builder");
    ASSERT_EQ(installation.Companies().size(), 2u);
    EXPECT_EQ(installation.Companies()[1].name, "Test Company - Archive");
    // The new label must also reach lists that offer prices. The choices at positions 1 and 2,
    // counted from zero, are compared.
    EXPECT_EQ(Page("Web Portal Orders").Items("rgWPOPriceDisplay").mid(1, 2), QStringList({"Not Used", "Builder"}));
}

TEST_F(OptionsWindow, ALedgerMonthIsTypedOnceAndMustBeAMonth) {
    // Zeros make the creditors' month and year open for typing. The other ledger's month is left
    // alone and stays locked.
    company.ChangeSettings(System, {{System.CredCurrMonth, 0}, {System.CredCurrYear, 0}});
    EXPECT_EQ(Run("fOptions").Focused(), "eCredCurrMonth");
    EXPECT_FALSE(user.Enabled("eCurrMonth"));
    // Both values are wrong, and the checks report one at a time: 13 is refused first, and the
    // year 24 only after the month is put right. Nothing is stored until 2023 is typed, and
    // reopening the window finds the month locked.
    user.Fill("eCredCurrMonth", "13").Fill("eCredCurrYear", "24").Click("OK");
    user.Dismiss("The current month must be from 1 to 12.").Fill("eCredCurrMonth", "12").Click("OK");
    user.Dismiss("The current year must be entered with four digits.").Fill("eCredCurrYear", "2023").Click("OK");
    EXPECT_EQ(company.Setting(System.CredCurrMonth), 12);
    EXPECT_FALSE(Run("fOptions").Enabled("eCredCurrMonth"));
}

TEST_F(OptionsWindow, AFailedCheckTurnsToItsPage) {
    // The variable inside other words does not satisfy the check. Part 3, holding the variable
    // alone, does.
    Page("Settings - 3").Fill("Part 2", "No [TranNo]");
    // OK is pressed from a different page, so the window itself must turn back to the page at
    // fault and put the focus in its field.
    Page("GST").Click("OK").Dismiss("One of the email filename attachment parts must contain the [TranNo] variable.");
    EXPECT_EQ(user.Text("lHeading"), "System Options : Settings - 3");
    EXPECT_EQ(user.Focused(), "eExtFileName1");
    user.Fill("Part 3", "[TranNo]");

    Page("Account Export Settings").Fill("File Extension", "txt");
    EXPECT_EQ(user.Text("lExample"), "2024-03-15_10-00-00 Customer.txt");
    // The keys go straight to the file location because the failed check left the focus there.
    Page("GST").Click("OK").Dismiss("A file location must be entered.").Keys("/srv/export").Click("OK");
    EXPECT_EQ(company.Setting(SystemAcctExport.FileLocation), "/srv/export");
}

TEST_F(OptionsWindow, CodesItemsAndColoursArePickedOrAddedOnTheWay) {
    const int slate = AddItem(company, {"Slate"});
    // A code that does not exist is offered for adding. The OK on the next line belongs to the
    // window that adds it, and the options window then carries on.
    Run("fOptions").Fill("Default Tax Code", "Luxury").Answer("This tax item does not exist. Add it now ?", Yes);
    user.Click("OK").Focus("Samples Location").Press(Qt::Key_F3).ClickRow("gList", "A2").Click("OK");
    user.Focus("eBackground").Press(Qt::Key_F3).Screenshot("colour-picker").Click("ColorB");
    Page("Settings - 2").Click("bFindHoldItem").Click("OK").Click("Apply");

    EXPECT_EQ(GetCodeDescription(company, company.Setting(System.DefaultTaxId)), "Luxury");
    EXPECT_EQ(company.Setting(System.SampleLocationId), basics.otherLocation);
    EXPECT_EQ(company.Setting(System.CompanyBackground), 0xAEEAEA);
    EXPECT_EQ(company.Setting(System.HoldStockId), slate);
    // The item was stored by Apply, which leaves the window open, so the same window can now clear
    // its field.
    EXPECT_EQ(user.Click("bClearHoldItem").Text("eHoldProduct"), "");
}

TEST_F(OptionsWindow, CancelKeepsOnlyWhatIsInTheSettingsFile) {
    // Three kinds of value are edited before Cancel. The company setting stays at 10, while the
    // mail account and the product display are read back as typed.
    Page("GST").Fill("Text Items", "15");
    Page("EMail Account").Fill("SMTP Server", "mail.example.com").Fill("ePassword", "s3cret");
    Page("Product Display").Choose("rgCustomers", "Stock Id Only  -  eg:  1536").Click("Cancel");
    EXPECT_EQ(company.Setting(System.GSTText), 10);
    EXPECT_EQ(Options::CustomerProducts.Get(), kShowStockId);
    EXPECT_EQ(ReadEmailOptions(company).server.password, "s3cret");
    // The password can be read back through ReadEmailOptions, yet its plain text must not appear
    // in the settings file.
    EXPECT_FALSE(ReadWholeFile(UserSettings().Path()).contains("s3cret"));

    LogOnWithout({Rights.Options, Rights.CustomerLogin});
    // Without the two rights the window has 9 pages instead of 25. The stock warning on them waits
    // for OK: it is still off after Cancel.
    EXPECT_EQ(Run("fOptions").Find<Pages>("pcOptions").count(), 9);
    user.Check(Options::StockWarn.label).Click("Cancel");
    EXPECT_FALSE(Options::StockWarn.Get());
    Run("fOptions").Check(Options::StockWarn.label).Click("OK");
    EXPECT_TRUE(Options::StockWarn.Get());
}

TEST_F(OptionsWindow, ThePresetMailServerIsNeverUsedWithoutTls) {
    // TLS is switched off first, so that the preset has to switch it on again when it fills in the
    // account.
    Page("EMail Account").Check("Use SSL/TLS", false).Click("Mail Server");
    user.Dismiss("No mail server has been set for this installation.");
    // Written while the window is open, so the second click must read the file afresh. It names
    // neither a port nor TLS, yet the account must end up with port 587 and some form of TLS.
    IniFile file(JoinPath(installation.HomeFolder(), "KovraInstallation.ini"));
    file.WriteString("Mail", "Server", "mail.example.com");
    file.WriteString("Mail", "Password", "s3cret");
    user.Click("Mail Server").Click("Apply");

    const SmtpServer server = ReadEmailOptions(company).server;
    EXPECT_EQ(server.port, 587);
    EXPECT_EQ(server.password, "s3cret");
    EXPECT_NE(server.tls, Tls::None);

    // Sending through MAPI needs no server, so its field is disabled while the prefix stays open.
    user.Choose("rgEmail", "Send Using MAPI (through Outlook, Express etc.)");
    EXPECT_TRUE(user.Enabled("Prefix") && !user.Enabled("SMTP Server"));
}

TEST_F(OptionsWindow, AStyleShowsAtOnce) {
    // Taken before any change, to compare with later. The skin must alter the scheme without OK or
    // Apply, and the default button must bring this colour back.
    const QColor native = CurrentScheme().form;
    Page("Style Effects").Choose("rgStyling", "Application Theme").Choose("Skin", SkinNames().back());
    user.Screenshot("skinned");
    EXPECT_NE(CurrentScheme().form, native);
    EXPECT_EQ(user.Click("bDefaultStyle").Text("Skin"), "Caramel");
    EXPECT_EQ(CurrentScheme().form, native);
}

}  // namespace
}  // namespace testing_support
