/*
 * Drives the window of a document's images through the Robot: pictures, PDF files and scanned
 * pages are added, stepped through, printed and deleted, and the tests then read the stored rows
 * and the captured print jobs. The fixture points SANE at a temporary folder whose dll.conf names
 * the test backend, so scanning needs no hardware. The files to open are made in that same folder
 * as each test asks for them. The environment variable belongs to the whole process, so it is set
 * before each test body and removed after it.
 */
#include "kovra/common/images/images.h"

#include <QListWidget>
#include <QPainter>
#include <QPdfWriter>

#include "kovra/common/printing/prints.h"
#include "tests/support/files/temp_folder.h"
#include "tests/support/office/office_fixture.h"
#include "tests/support/paper/printout.h"

namespace testing_support {
namespace {

using namespace kovra;

// The document that the helpers take by default. No transaction with this key is added here; the
// images are stored and found by the key alone.
const TranKey kInvoice{1500, TranKind::Invoice};

class DocumentImages : public OfficeTest {
protected:
    // SANE reads from dll.conf which backends to load, one name to a line. The first folder names
    // the test backend, which offers made-up devices; the second has the file but names none, for
    // the test without a scanner.
    DocumentImages() {
        RegisterImageWindows(registry);
        WriteFile(folder.File("dll.conf"), "test\n");
        WriteFile(noScanners.File("dll.conf"), "");
        qputenv("SANE_CONFIG_DIR", QByteArray::fromStdString(folder.Path()));
    }
    // Without this, tests that run later in the same process would still be pointed at this
    // fixture's folder.
    ~DocumentImages() override { qunsetenv("SANE_CONFIG_DIR"); }

    Robot& Show(const TranKey& document = kInvoice) { return Ask(Windows::DocumentImages, {document, "Acme"}); }

    // A picture of that size, as a PNG file.
    QString Picture(const QString& name, QSize size) {
        QImage picture(size, QImage::Format_RGB32);
        picture.fill(Qt::darkCyan);
        const QString path = QString::fromStdString(folder.File(name.toStdString()));
        picture.save(path, "PNG");
        return path;
    }

    // Writes a document of that many pages and returns its path. The painter is declared after the
    // writer and so is destroyed first, which ends the painting and completes the file before the
    // caller opens it. A second call in one test writes over the same file.
    QString Pdf(int pages) {
        const QString path = QString::fromStdString(folder.File("docket.pdf"));
        QPdfWriter writer(path);
        QPainter painter(&writer);
        for (int n = 1; n <= pages; ++n) {
            // The writer starts on its first page, so a new one is begun only from the second on;
            // otherwise Pdf(1) would have two pages, the first of them blank.
            if (n > 1)
                writer.newPage();
            painter.drawText(QRect(0, 0, 4000, 400), QString("Docket page %1").arg(n));
        }
        return path;
    }

    // The content starts with the signature of a PDF file but has none of its structure, so it can
    // be read neither as a picture nor as a PDF, whichever extension the name has.
    QString Damaged(const QString& name) {
        const QString path = QString::fromStdString(folder.File(name.toStdString()));
        WriteFile(path.toStdString(), "%PDF-1.4 this is not what it claims to be");
        return path;
    }

    // The numbers in the order in which the table returns the document's rows. It reads the
    // company's data and not the window, so it shows what was really stored.
    std::vector<int> ImageNumbers(const TranKey& document = kInvoice) {
        std::vector<int> numbers;
        for (const Records& image : company.Range(TranImages, document))
            numbers.push_back(image.Get(TranImages.ImageNo));
        return numbers;
    }

    TempFolder folder;
    TempFolder noScanners;
    // Keeps what is printed in jobs, in the order of printing, so that a test can open each job as
    // a Printout.
    FakePrinters printers;
};

TEST_F(DocumentImages, PicturesAndPdfFilesAreAddedSteppedThroughPrintedAndDeleted) {
    Show();
    EXPECT_EQ(user.Title(), "Transaction Image Scans and PDF Files");
    EXPECT_EQ(user.Text("Transaction No"), "1500");
    EXPECT_EQ(user.Text("Customer"), "Acme");
    // With no image yet, the buttons that act on one are disabled.
    for (const char* needsImage : {"bDelete", "bPrintImage", "bZoomIn", "bRotateLeft", "bHand", "bNext"})
        EXPECT_FALSE(user.Enabled(needsImage)) << needsImage;

    user.Click("bOpen").AnswerPath(Picture("wide.png", {600, 300}));
    EXPECT_TRUE(user.Visible("pImage") && user.Visible("bPrintImage") && !user.Visible("bPrintPDF"));
    user.Click("bOpenPDF").AnswerPath(Pdf(2)).Screenshot("document_images_pdf");
    EXPECT_TRUE(user.Visible("pPDF") && user.Visible("bPrintPDF") && !user.Visible("bPrintImage"));
    user.Click("bOpen").AnswerPath(Picture("tall.png", {200, 400}));
    // Pictures and PDF files share one run of numbers, in the order added: wide.png is 1, the PDF
    // is 2, tall.png is 3.
    EXPECT_EQ(ImageNumbers(), std::vector({1, 2, 3}));

    // The file added last is the one shown, so this prints tall.png. The next line steps back to
    // the PDF and turns it before printing, which makes the two jobs differ in pages and shape.
    user.Click("bPrintImage");
    user.Click("bPrior").Click("bZoomIn").Click("bRotateRight").Click("bFit").Click("bActualSize").Click("bPrintPDF");
    user.Click("bPrior").Click("bSelectionZoom").Click("bZoomOut").Click("bRotateLeft").Screenshot("document_images");
    EXPECT_TRUE(user.Checked("bSelectionZoom") && !user.Checked("bHand"));
    ASSERT_EQ(printers.jobs.size(), 2u);
    EXPECT_EQ(Printout(printers.jobs[0].document).PageCount(), 1);
    EXPECT_EQ(Printout(printers.jobs[1].document).PageCount(), 2);
    // Turned a quarter, the A4 pages print across.
    EXPECT_EQ(Printout(printers.jobs[1].document).PageSize(1).toSize(), QSize(297, 210));

    // The view stands on wide.png, number 1, so Next leads to the PDF, number 2. Answering No must
    // leave it there for the second Delete.
    user.Click("bNext").Click("Delete").Answer("Are you sure you want to delete this transaction image?", No);
    user.Click("Delete").Answer("Are you sure you want to delete this transaction image?", Yes);
    user.Click("bOpen").AnswerPath(Picture("again.png", {50, 50}));
    // The new picture gets 4, one past the highest number; the gap that the deleted 2 left is not
    // filled.
    EXPECT_EQ(ImageNumbers(), std::vector({1, 3, 4}));
    user.Click("Close");
}

TEST_F(DocumentImages, ADocumentWithOnlyAPdfOpensOnItAndItsLastDeletionClearsTheView) {
    const TranKey order{7, TranKind::Order};
    Show(order).Click("bOpenPDF").AnswerPath(Pdf(1)).Click("Close");
    // The window is opened afresh, so the PDF shown now comes from the stored row and not from the
    // file just added.
    Show(order);
    EXPECT_TRUE(user.Visible("pPDF") && user.Visible("bPrintPDF"));
    user.Click("Delete").Answer("Are you sure you want to delete this transaction image?", Yes);
    // With nothing left, the window goes back to the picture pane and its print button, although
    // the image deleted was a PDF.
    EXPECT_TRUE(user.Visible("pImage") && user.Visible("bPrintImage"));
    EXPECT_FALSE(user.Enabled("bDelete"));
    EXPECT_TRUE(ImageNumbers(order).empty());
    user.Click("Close");
}

TEST_F(DocumentImages, ADamagedFileIsKeptAsReadAndSaysWhyItIsNotShown) {
    Show().Click("bOpen").AnswerPath(Damaged("scan.jpg"));
    EXPECT_EQ(user.Text("lProblem"),
              "This picture could not be read. The file may be damaged, or of a kind that cannot be shown.");
    // Zooming and turning must do no harm when there is no picture to act on, and printing answers
    // with the same words that the label shows.
    user.Click("bZoomIn").Click("bRotateLeft").Click("bPrintImage").Dismiss(user.Text("lProblem"));
    user.Click("bOpenPDF").AnswerPath(Damaged("docket.pdf"));
    EXPECT_EQ(user.Text("lProblem"), "This PDF file could not be read. It may be damaged.");
    user.Click("bPrior");
    // Stepping back to the picture must bring its own message again, in place of the one about the
    // PDF.
    EXPECT_THAT(user.Text("lProblem").toStdString(), testing::HasSubstr("picture"));
    user.Click("Close");
    // The bytes stored are those of the file, although they could not be shown. Both damaged files
    // hold the same text.
    EXPECT_EQ(company.Find(TranImages, kInvoice).Get(TranImages.ImgScan), "%PDF-1.4 this is not what it claims to be");
    EXPECT_TRUE(printers.jobs.empty());
}

TEST_F(DocumentImages, ScannedPagesThatStayChosenAreStoredAsJpegPictures) {
    Show().Click("bScan");
    EXPECT_EQ(user.Title(), "Receipt Scan");
    EXPECT_EQ(user.Text("lSelected"), "Selected : 0 of 0");
    // A device must be chosen first: the list has entries, but none is taken by default.
    user.Click("Start Scanning").Dismiss("Please select a device to use for scanning.");
    auto& devices = user.Find<QComboBox>("eScanDevices");
    ASSERT_GE(devices.count(), 1);
    EXPECT_THAT(devices.itemText(0).toStdString(), testing::HasSubstr("test:0"));
    user.Do([&] { devices.setCurrentIndex(0); }).Click("Start Scanning");
    // Each Yes scans one more page, so Yes, Yes, No makes three pages, all chosen at first.
    user.Answer("Continue Scanning ?", Yes).Answer("Continue Scanning ?", Yes).Answer("Continue Scanning ?", No);
    EXPECT_EQ(user.Text("lSelected"), "Selected : 3 of 3");

    auto& strip = user.Find<QListWidget>("lvThumbnails");
    // A click on a thumbnail takes its page out of the choice. The rectangle of an item is in the
    // coordinates of the viewport, so the click goes there and not to the list itself.
    user.ClickAt(*strip.viewport(), strip.visualItemRect(strip.item(1)).center());
    EXPECT_EQ(user.Text("lSelected"), "Selected : 2 of 3");
    user.Screenshot("receipt_scan").Click("OK");
    EXPECT_EQ(ImageNumbers(), std::vector({1, 2}));
    const QByteArray stored = company.Find(TranImages, kInvoice).Get(TranImages.ImgScan);
    // These three bytes begin a JPEG file.
    EXPECT_TRUE(stored.startsWith("\xFF\xD8\xFF"));
    EXPECT_TRUE(user.Visible("pImage") && user.Enabled("bDelete"));

    // The scanner chosen is offered next time; Cancel keeps nothing.
    user.Click("bScan");
    EXPECT_EQ(user.Find<QComboBox>("eScanDevices").currentIndex(), 0);
    user.Click("Start Scanning").Answer("Continue Scanning ?", No).Click("Cancel");
    EXPECT_EQ(ImageNumbers(), std::vector({1, 2}));
    user.Click("Close");
}

TEST_F(DocumentImages, WithoutAScannerTheWindowSaysSo) {
    // This replaces the folder that the fixture set, and must come before the scan window opens
    // and looks for devices.
    qputenv("SANE_CONFIG_DIR", QByteArray::fromStdString(noScanners.Path()));
    Show().Click("bScan");
    EXPECT_EQ(user.Text("lSelected"), "No scanner was found.");
    user.Click("Start Scanning")
        .Dismiss("No scanner was found. Please check that it is switched on and connected, then try again.");
    user.Click("OK").Click("Close");
    EXPECT_TRUE(ImageNumbers().empty());
}

}  // namespace
}  // namespace testing_support
