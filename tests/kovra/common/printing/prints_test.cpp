// Copies, printers, previews, reprint marks, PDF files and the windows that set them.

#include <QImage>

#include "kovra/common/options.h"
#include "kovra/common/printing/printer_choice.h"
#include "platform/core/paths.h"
#include "printing_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;

// Adds one invoice and one order to the fixture's company, neither of them printed yet.
class PrintsTest : public PrintingTest {
protected:
    // "3" for three copies, "ask" for the dialog, "" for no print.
    std::string Outcome(const PrintKind& kind, const TranKey& document, int copies) {
        // Earlier jobs are dropped, so an empty list afterwards means that this very call printed
        // nothing.
        printers.jobs.clear();
        PrintDocument(company, kind, document, copies);
        if (printers.jobs.empty())
            return "";
        // The dialog is looked at first: once it was shown, the number of copies in the job is not
        // compared.
        return printers.jobs[0].dialogShown ? "ask" : std::to_string(printers.jobs[0].copies);
    }

    // Two slates come to $110.00, that is $55.00 each; the totals expected by the tests follow
    // from this.
    const TranKey invoice = AddInvoice(company, acme, {{slate, 2}});
    const TranKey order = AddOrder(company, acme, {{slate, 1}});
};

TEST_F(PrintsTest, CopiesAndTheDialogFollowTheSettings) {
    // A count given by the caller beats the setting: 2 asked with 3 set prints 2. kCompanyCopies
    // takes the setting instead, so 3 are printed. Dialog 1 asks in both cases, dialog 2 does not
    // ask when the count is the company's. With 0 copies set the invoice still asks, while the
    // order is not printed at all.
    const struct {
        int asked, set, dialog;
        const char *invoice, *order;
    } cases[] = {{2, 3, 0, "2", "2"},
                 {2, 3, 1, "ask", "ask"},
                 {kCompanyCopies, 3, 0, "3", "3"},
                 {kCompanyCopies, 3, 1, "ask", "ask"},
                 {kCompanyCopies, 3, 2, "3", "3"},
                 {kCompanyCopies, 0, 0, "ask", ""}};
    for (const auto& test : cases) {
        // The distance from the first row is the row's index, which names the failing case.
        SCOPED_TRACE(&test - cases);
        company.ChangeSettings(
            System,
            {{System.CopiesInv, test.set}, {System.CopiesOrd, test.set}, {System.TranPrintSetting, test.dialog}});
        EXPECT_EQ(Outcome(Prints::Invoice, invoice, test.asked), test.invoice);
        EXPECT_EQ(Outcome(Prints::Order, order, test.asked), test.order);
    }
}

TEST_F(PrintsTest, ThePrinterIsRememberedWhileItIsInstalled) {
    printers.chosenInDialog = "Warehouse";
    company.ChangeSettings(System, {{System.TranPrintSetting, 1}});
    // The dialog is on for this print only; the next one runs without it and must still go to the
    // printer chosen here.
    PrintFromButton(company, Prints::Invoice, invoice);
    company.ChangeSettings(System, {{System.TranPrintSetting, 0}});
    PrintFromButton(company, Prints::Invoice, invoice);
    EXPECT_EQ(printers.jobs.back().printer, "Warehouse");
    // The choice is kept for each kind of print, so the order does not follow the invoice to
    // Warehouse.
    PrintFromButton(company, Prints::Order, order);
    EXPECT_EQ(printers.jobs.back().printer, "Office");
    // With Warehouse gone from the installed printers, the remembered name is passed over and the
    // invoice goes to Office.
    printers.installed = {"Office"};
    PrintFromButton(company, Prints::Invoice, invoice);
    EXPECT_EQ(printers.jobs.back().printer, "Office");
}

TEST_F(PrintsTest, AUserWhoOnlyPreviewsStillPrintsSlips) {
    UserSettings().WriteBool("UsePreview", "Preview", true);
    // This opens a preview without a Print button rather than sending a job, yet the invoice is
    // flagged as printed afterwards.
    user.Do([&] { PrintFromButton(company, Prints::Invoice, invoice); });
    EXPECT_FALSE(user.Visible("bPrint"));
    user.Click("Close");
    EXPECT_TRUE(printers.jobs.empty());
    EXPECT_TRUE(company.Lookup(Tran.InvPrinted, invoice));
    // The preview setting does not hold back the pick slip, which is printed at once.
    EXPECT_EQ(Outcome(Prints::PickSlip, order, 1), "1");
}

TEST_F(PrintsTest, OnlyAReprintIsMarkedWithThePictureOrElseTheWord) {
    company.ChangeSettings(System, {{System.RePrintInvoice, true}, {System.RePrintDCredit, true}});
    const auto press = [&](const PrintKind& kind, const TranKey& document) {
        PrintFromButton(company, kind, document);
        return printers.jobs.back().Text();
    };
    // The first press prints a clean copy and records the invoice as printed; that record makes
    // the second press a reprint.
    EXPECT_THAT(press(Prints::Invoice, invoice), Lacks("REPRINT"));
    EXPECT_THAT(press(Prints::Invoice, invoice), Shows("REPRINT"));

    const TranKey credit = AddCredit(company, acme, {{slate, 1}});
    press(Prints::Credit, credit);
    EXPECT_THAT(press(Prints::Credit, credit), Shows("REPRINT"));
    // Finalising hands back the key to print under, and the first print under it is no reprint,
    // although the credit was printed twice before.
    EXPECT_THAT(press(Prints::Credit, Finalise(company, credit)), Lacks("REPRINT"));

    // Once Images/RePrint.bmp is in the company's folder, the picture stands in for the word. The
    // text must then lack the word and the first sheet must hold a mark with an image.
    QImage picture(70, 25, QImage::Format_RGB32);
    picture.fill(QColor("mistyrose"));
    EnsureFolder(JoinPath(company.Folder(), "Images"));
    ASSERT_TRUE(picture.save(JoinPath(company.Folder(), "Images/RePrint.bmp")));
    EXPECT_THAT(press(Prints::Invoice, invoice), Lacks("REPRINT"));
    EXPECT_TRUE(std::ranges::any_of(printers.jobs.back().document.sheets[0].marks,
                                    [](const report::Mark& mark) { return !mark.image.isNull(); }));
}

TEST_F(PrintsTest, FinalisingPrintsWhatIsTickedAndSurvivesAFailure) {
    // The slip has one copy set, so only its cleared tick can keep it from printing.
    company.ChangeSettings(System, {{System.CopiesInv, 2}, {System.CopiesPick, 1}});
    company.ChangeSettings(PrintControl, {{PrintControl.OrdINV, true}, {PrintControl.OrdPS, false}});
    PrintOnFinalise(company, Prints::PickSlip, invoice, PrintControl.OrdPS);
    PrintOnFinalise(company, Prints::Invoice, invoice, PrintControl.OrdINV);
    ASSERT_EQ(printers.jobs.size(), 1u);
    EXPECT_EQ(printers.jobs[0].copies, 2);
    EXPECT_FALSE(company.Lookup(Tran.PickSlipPrinted, invoice));

    // A missing document ends in a message to dismiss, not in an exception that would break off
    // the finalising.
    user.Do([&] { PrintOnFinalise(company, Prints::Invoice, {999, TranKind::Invoice}, PrintControl.OrdINV); });
    user.Dismiss("Invoice 999 does not exist.");
}

TEST_F(PrintsTest, APdfGoesIntoTheUsersFolder) {
    const auto save = [&] { SaveDocumentAsPDF(company, Prints::Invoice, invoice); };
    // No folder is set yet, so the first attempt gives this message and nothing is saved.
    user.Do(save).Dismiss("Please set the PDF path in the Options screen.");
    const QString file = JoinPath(ConfigFolder(), QString("vqInvoice_%1.pdf").arg(invoice.no));
    // An older file of the same name is put there first, to show that saving replaces it.
    ReplaceFile(file, "older");
    // The folder is set with a backslash at its end, and the file must still land in that folder.
    Options::PdfFolder.Set(ConfigFolder() + '\\');
    save();
    EXPECT_THAT(Printout(file).Text(), Shows("Invoice Total : $110.00"));
}

TEST_F(PrintsTest, TheFormOffersTheLatestDocumentAndRefusesAMissingOne) {
    const TranKey latest = AddInvoice(company, acme, {{slate, 3}});
    Run("frInvoice").Screenshot("print-form");
    EXPECT_EQ(user.Text("eTranNo"), QString::number(latest.no));
    // Return in the number box opens the preview; the job is made by bPrint there. Three slates at
    // $55.00 give the $165.00 expected below.
    user.Press(Qt::Key_Return).Screenshot("invoice-preview").Click("bPrint").Click("Close");
    EXPECT_THAT(printers.jobs.at(0).Text(), Shows("$165.00"));
    user.Type("eTranNo", "999").Press(Qt::Key_Return).Dismiss("Invoice 999 does not exist.").Click("Close");
}

TEST_F(PrintsTest, ThePrintControlStoresOnlyOnOK) {
    company.ChangeSettings(System, {{System.CopiesEst, 1}});
    // The typed 4 and the chosen printer are both dropped by Cancel: the copies stay at 1 and no
    // printer is remembered.
    Run("fPrintControl").Screenshot("print-control").Keys("4").Choose("pcbEstimates", "Warehouse").Click("Cancel");
    EXPECT_EQ(company.Setting(System.CopiesEst), 1);
    EXPECT_EQ(RememberedPrinter("Estimate Print"), "");

    // No print control row exists up to here, so OK has to create it. EstOR is read back as true
    // although the test never touches it, so the page's initial ticks are stored too.
    ASSERT_FALSE(company.All(PrintControl));
    Run("fPrintControl").Keys("4").Choose("pcbEstimates", "Warehouse").Check("Print Copies Affect Print Buttons");
    user.Choose("pcPages", "Print What ?").Screenshot("print-what").Check("Invoice", false).Click("OK");
    EXPECT_FALSE(company.Setting(PrintControl.OrdINV));
    EXPECT_TRUE(company.Setting(PrintControl.EstOR));
    // The ticked box lets the stored copies apply to print buttons, hence 4 copies from a button
    // press.
    PrintFromButton(company, Prints::Estimate, AddEstimate(company, acme, {}));
    EXPECT_EQ(printers.jobs.at(0).copies, 4);
    EXPECT_EQ(printers.jobs.at(0).printer, "Warehouse");
}

}  // namespace
}  // namespace kovra
