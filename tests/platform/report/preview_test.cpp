/*
 * Drives the preview window as a user would, with clicks, keys and typed text, and checks what it
 * shows, prints, exports and mails. The fixture prepares a list of three pages before each test,
 * and the test then opens the window with the options it needs. Printing goes to fake printers and
 * exports go to a temporary folder, where the tests open them again. The page numbers expected
 * throughout rest on the fixture's sales.
 */
#include <QFile>
#include <QScrollBar>

#include "platform/report/preview/preview_mail.h"
#include "platform/report/preview/preview_window.h"
#include "tests/support/paper/sales_fixture.h"
#include "tests/support/robot/robot.h"

namespace platform::report {
namespace {

class Preview : public SalesFixture {
protected:
    // Sixty North rows fill pages 1 and 2, and newPage starts South on page 3. Changing these
    // counts changes the pages that the tests below expect.
    Preview() {
        SellMany("North", 60);
        SellMany("South", 10);
        report.SetDesign(ListDesign({
            .title = "Sales",
            .dataset = "Sales",
            .groups = {{.by = "Region", .heading = "Region [Region]", .newPage = true}},
            .columns = {TextColumn("Product", "Product"), MoneyColumn("Amount", "Amount").Summed()},
        }));
    }

    // A second call destroys the earlier window and builds a new one in its place.
    void Open(const PreviewOptions& options = {}) { user.Show(window.emplace(report, options)); }

    testing_support::FakePrinters printers;
    testing_support::TempFolder folder;
    testing_support::Robot user;
    // Declared last, so it is destroyed first, while the robot, the folder and the printers still
    // exist.
    std::optional<PreviewWindow> window;
};

TEST_F(Preview, TurnsPagesByButtonNumberThumbnailOutlineAndFind) {
    Open();
    user.Screenshot("preview");
    EXPECT_EQ(user.Text("lPages"), "of 3");
    EXPECT_EQ(user.Click("bLast").Click("bPrior").Text("ePage"), "2");
    // A number past the end goes to the last page, so 99 becomes 3.
    EXPECT_EQ(user.Fill("ePage", "99").Text("ePage"), "3");

    auto& thumbnails = user.Find<QListView>("Thumbnails");
    // visualRect is in viewport coordinates, so the click must go to the viewport and not to the
    // list itself.
    user.ClickAt(*thumbnails.viewport(), thumbnails.visualRect(thumbnails.model()->index(0, 0)).center());
    EXPECT_EQ(user.Text("ePage"), "1");
    auto& outline = user.Choose("pcSide", "Outline").Find<QTreeWidget>("Outline");
    // The second outline entry is the South group, which begins on page 3.
    user.ClickAt(*outline.viewport(), outline.visualItemRect(outline.topLevelItem(1)).center());
    EXPECT_EQ(user.Text("ePage"), "3");

    EXPECT_EQ(user.Press(Qt::CTRL | Qt::Key_F).Keys("north6\n").Text("ePage"), "1");
    EXPECT_EQ(user.Press(Qt::Key_F3).Screenshot("preview-found").Text("ePage"), "2");
    // The matches lie on pages 1 and 2, so another F3 wraps round to the first.
    EXPECT_EQ(user.Press(Qt::Key_F3).Text("ePage"), "1");
    user.Type("eFind", "West\n").Dismiss("\"West\" was not found.");
}

TEST_F(Preview, ItOpensFittedToItsWidthAndZoomKeepsThePage) {
    Open();
    const auto& sheets = user.Find<SheetView>("Sheets");
    const auto& zoom = user.Find<QComboBox>("eZoom");
    EXPECT_EQ(zoom.currentText(), "Page Width");
    // A horizontal range of zero means that the page's whole width is in view.
    EXPECT_EQ(sheets.horizontalScrollBar()->maximum(), 0);
    const int fitted = sheets.verticalScrollBar()->maximum();
    // Home takes the first zoom in the list, and four steps down from there reach 100%, so the
    // order of the list matters here.
    user.Focus("eZoom").Press(Qt::Key_Home).Press(Qt::Key_Down, 4);
    EXPECT_EQ(zoom.currentText(), "100%");
    EXPECT_LT(sheets.verticalScrollBar()->maximum(), fitted) << "the page is wider than it is at 100%";

    // The reference follows the live scroll bar, so later calls of maximum() give the range at the
    // zoom of that moment.
    const QScrollBar& bar = *user.Click("bNext").Find<SheetView>("Sheets").verticalScrollBar();
    const int length = bar.maximum();
    user.Focus("eZoom").Press(Qt::Key_End);
    EXPECT_GT(bar.maximum(), 2 * length);
    EXPECT_EQ(user.Text("ePage"), "2");
    user.Press(Qt::Key_Home).Screenshot("preview-whole-page");
    // The range is the length of all sheets less one view. Three sheets that each fit into a view
    // are at most three views long, which leaves at most two to scroll.
    EXPECT_LE(bar.maximum(), 2 * bar.pageStep());
    EXPECT_EQ(user.Text("ePage"), "2");
}

TEST_F(Preview, PrintsAndTellsWhichPrinterWasUsed) {
    Open({.printer = "Warehouse"});
    printers.cancelDialog = true;
    user.Click("bPrint");
    // A cancelled dialog must not count as printing, even though a printer was named on opening.
    EXPECT_FALSE(window->PrinterUsed());
    printers.cancelDialog = false;
    user.Press(Qt::CTRL | Qt::Key_P);
    EXPECT_EQ(window->PrinterUsed(), "Warehouse");
    // at(0) throws if no job was made, so a lost print fails here too.
    EXPECT_EQ(printers.jobs.at(0).document.sheets.size(), 3u);
}

TEST_F(Preview, ThePrintButtonCanBeWithheld) {
    Open({.allowPrint = false});
    // The shortcut is pressed as well, since hiding the button alone would not stop it from
    // printing.
    EXPECT_FALSE(user.Press(Qt::CTRL | Qt::Key_P).Visible("bPrint"));
    EXPECT_TRUE(printers.jobs.empty());
}

TEST_F(Preview, ExportsThePagesAsTheyAreSetUp) {
    Open();
    // The refused margin leaves the dialog open, and the next line corrects it there.
    user.Click("bPageSetup").Fill("eLeft", "195").Click("OK").Dismiss("The margins leave no room to print on.");
    user.Fill("eLeft", "20").Choose("rgOrientation", "Landscape").Click("OK");
    const QString path = QString::fromStdString(folder.File("sales.pdf"));
    user.Command("PDF Document...").AnswerPath(path);
    const Printout printout(path);
    // Landscape A4 is 297 mm wide. The amounts end near 286, so the columns were laid out anew for
    // the wider page and not merely turned.
    EXPECT_NEAR(printout.PageSize(1).width(), 297, 0.5);
    EXPECT_NEAR(printout.Find(1, "$1.00").right(), 286, 1);

    // The path now names the PDF just written, and a file cannot hold another file, so this export
    // is bound to fail.
    user.Command("CSV File...").AnswerPath(path + "/sales.csv");
    EXPECT_THAT(user.Message().toStdString(), HasSubstr("Could not write"));
    user.Dismiss(user.Message());
}

TEST_F(Preview, OneEnterChoosesTheFirstExportOfTheKeyboardsMenu) {
    Open();
    const QString path = QString::fromStdString(folder.File("keyed.pdf"));
    user.Press(Qt::ALT | Qt::Key_E).Press(Qt::Key_Return).AnswerPath(path);
    EXPECT_EQ(Printout(path).PageCount(), 3);
    user.Focus("bExport").Press(Qt::Key_Down).Press(Qt::Key_Down).Press(Qt::Key_Return).AnswerPath(path + ".htm");
    EXPECT_TRUE(QFile::exists(path + ".htm"));
}

TEST_F(Preview, MailsThroughTheMailerOfWhoeverSetItLast) {
    // Only the addresses of these two are used, to tell one owner of the mailer from the other.
    const int first = 0;
    const int second = 0;
    std::vector<QString> mailed;
    SetPreviewMailer(&first, [&](const Document&) { mailed.push_back("first"); });
    SetPreviewMailer(&second, [&](const Document& document) { mailed.push_back(document.title); });
    // Clearing with the address of an owner already replaced must leave the successor's mailer in
    // place.
    ClearPreviewMailer(&first);  // the one before has gone after its successor came
    Open();
    user.Command("mExportMail");
    EXPECT_THAT(mailed, ElementsAre("Sales"));

    // The mailer holds the local list by reference, so it has to be cleared before the test
    // returns.
    ClearPreviewMailer(&second);
    window.reset();
    Open();
    EXPECT_THROW(user.Command("mExportMail"), std::exception) << "no mail without a mailer";
}

}  // namespace
}  // namespace platform::report
