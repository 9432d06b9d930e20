// The scans, pictures and PDF files of one document, one at a time. Each is a row of TranImages that holds either a
// picture in ImgScan or a PDF file in Document, stored as the file was read.

#include <QFile>
#include <QImageReader>

#include "kovra/common/images/images.h"
#include "kovra/common/images/page_files.h"
#include "kovra/common/images/page_view.h"
#include "kovra/common/kovra_window.h"
#include "kovra/procs/counters.h"

namespace kovra {
namespace {

constexpr char kPrintTitle[] = "Print Receipt";
constexpr char kPdfFilter[] = "PDF Documents (*.pdf)";

// Every kind of picture that can be shown here, then all files.
QString PictureFilter() {
    // The list depends on the image plug-ins Qt finds at run time. With png and jpg alone the
    // result is "Pictures (*.png *.jpg);;All Files (*.*)".
    QStringList patterns;
    for (const QByteArray& format : QImageReader::supportedImageFormats())
        patterns << "*." + QString::fromLatin1(format);
    return "Pictures (" + patterns.join(' ') + ");;All Files (*.*)";
}
// Shows the current row of tImages in one of two page views, vImage for a picture and vPdf for a
// PDF file. Scanning, adding, deleting and stepping change or move the rows and then call Display,
// which sets the buttons, the visible view and the problem text from the row. A new action that
// touches the rows has to end the same way, or the window goes on showing the row before.
class ImagesWindow : public KovraWindow {
public:
    ImagesWindow(Office& office, const DocumentImagesArgs& args)
        : KovraWindow(office, Windows::DocumentImages.name, "Transaction Image Scans and PDF Files"),
          document_(args.document) {
        // Hooked to the table rather than to Store, so that the number is given at the post,
        // whichever method started the row.
        tImages.BeforePost += [this] { NumberImage(); };
        eTranNo.SetValue(document_.no);
        eCompany.SetValue(args.accountName);
        for (LineEditor* shown : {&eTranNo, &eCompany}) {
            shown->SetReadOnly();
            shown->setFocusPolicy(Qt::NoFocus);
        }
        lProblem.SetAlert();
        lProblem.setWordWrap(true);
        for (Button* toggle : {&bSelectionZoom, &bHand})
            toggle->setCheckable(true);
        // The hand is the tool to begin with; the views learn of it from ApplyTool when the window
        // is shown.
        bHand.setChecked(true);
        pcViewer.Add(vImage).Add(vPdf);
        Stack{
            Form{{"Transaction No", eTranNo, "Customer", eCompany}},
            Across{bScan, bOpen, bOpenPdf, bDelete, bPrior, bNext, Stretch, bPrintImage, bPrintPdf},
            Across{bSelectionZoom, bHand, bZoomIn, bZoomOut, bActualSize, bFit, bRotateLeft, bRotateRight, Stretch},
            lProblem,
            pcViewer,
            Buttons{CloseButton()},
        }
            .AttachTo(this);
        SetPreferredSize(900, 640);
        SetFirstFocus(bScan);
        BeforeShow += [this] {
            // A row has to match both number and type. The filter must be set before Display,
            // which reads whichever row is current.
            FilterRows(tImages, {Condition::Compared("TranNo", "=", document_.no),
                                 Condition::Compared("TranType", "=", document_.type)});
            ApplyTool();
            Display();
        };
        BeforeClose += [this] { tImages.CheckBrowseMode(); };
    }

private:
    // Zooming, turning and printing go through here, so they act on the page that the user sees.
    PageView& View() { return showingPdf_ ? vPdf : vImage; }
    bool HasRows() { return !tImages.IsEmpty(); }

    void NumberImage() {
        // 0 counts as not yet numbered; a row that already has a number keeps it when it is posted
        // again.
        if (tImages.Get(TranImages.ImageNo) == 0)
            tImages.Set(TranImages.ImageNo, NextImageNo(company_, document_));
    }

    void ShowPicturePage(bool picture) {
        // The flag, the visible page and the print button change together here and nowhere else;
        // View relies on the flag agreeing with the page.
        showingPdf_ = !picture;
        pcViewer.ShowPageOf(picture ? vImage : vPdf);
        bPrintImage.setVisible(picture);
        bPrintPdf.setVisible(!picture);
    }

    // What the current row holds; a file that cannot be read says so in place of its pages.
    void Display() {
        const bool any = HasRows();
        bPrior.setEnabled(any && !tImages.Bof());
        bNext.setEnabled(any && !tImages.Eof());
        for (QWidget* needsRow :
             std::initializer_list<QWidget*>{&bDelete, &bPrintImage, &bPrintPdf, &bSelectionZoom, &bHand, &bZoomIn,
                                             &bZoomOut, &bActualSize, &bFit, &bRotateLeft, &bRotateRight})
            needsRow->setEnabled(any);
        // Cleared before anything else, so that the problem of one row is not shown, or given by
        // Print, for the next.
        lProblem.SetText({});
        lProblem.hide();
        if (!any) {
            // Both views are emptied, so that no page of a deleted row stays in memory or on
            // screen.
            vPdf.Clear();
            vImage.Clear();
            ShowPicturePage(true);
            return;
        }
        const QByteArray picture = tImages.Get(TranImages.ImgScan);
        const QByteArray pdf = tImages.Get(TranImages.Document);
        if (picture.isEmpty() && pdf.isEmpty())
            return;
        // The picture decides: a row that held both would be shown as a picture.
        const bool isPicture = !picture.isEmpty();
        ShowPicturePage(isPicture);
        PageView& view = isPicture ? vImage : vPdf;
        // Only a UserError is turned into text in the window. The buttons are already set by now,
        // so the user can still step past an unreadable file or delete it.
        try {
            // A picture makes a list of one page, a PDF file one entry for each of its pages.
            view.ShowPages(isPicture ? std::vector{ReadPicture(picture)} : ReadPdf(pdf));
        } catch (const UserError& problem) {
            view.Clear();
            lProblem.SetText(problem.Message());
            lProblem.show();
        }
    }

    void ApplyTool() {
        // With neither button down the views get no tool. Both views are given the same one, so it
        // stays in force when a step goes from a picture to a PDF file.
        const PageView::Tool tool = bSelectionZoom.isChecked() ? PageView::Tool::SelectionZoom
                                    : bHand.isChecked()        ? PageView::Tool::Hand
                                                               : PageView::Tool::None;
        vImage.SetTool(tool);
        vPdf.SetTool(tool);
    }

    // At most one of the two is down.
    void Toggle(Button& pressed, Button& other) {
        // Releasing a button leaves the other as it is, so both can be up.
        if (pressed.isChecked())
            other.setChecked(false);
        ApplyTool();
    }

    void Add(const QString& title, const QString& filter, const Column<QByteArray>& into) {
        // No path means that the user cancelled, and no row is begun.
        const std::optional<QString> path = ChooseFileToOpen(title, filter);
        if (!path)
            return;
        QFile file(*path);
        if (!file.open(QIODevice::ReadOnly))
            throw UserError(QString("The file %1 could not be read.").arg(*path));
        Store(into, file.readAll());
    }

    // Adds a row with the bytes in just one of the two columns, which is how Display later tells a
    // picture from a PDF file.
    void Store(const Column<QByteArray>& into, const QByteArray& bytes) {
        tImages.CheckBrowseMode();
        tImages.Append();
        // The number and type are those that the rows are filtered by, so the new row belongs to
        // the list shown.
        Apply({{TranImages.TranNo, document_.no}, {TranImages.TranType, document_.type}, {into, bytes}}, tImages);
        // Runs NumberImage through BeforePost, so the image number is not set above.
        tImages.Post();
        Display();
    }

    void Delete() {
        // The rows are looked at first, so nothing is asked when there is nothing to delete.
        if (!HasRows() || !Question("Are you sure you want to delete this transaction image?"))
            return;
        tImages.Delete();
        Display();
    }

    void Step(int rows) {
        // Lasts until the method returns, so it covers the drawing of every page of a PDF file in
        // Display too.
        const WaitCursor busy;
        tImages.MoveBy(rows);
        Display();
    }

    void Scan() {
        tImages.CheckBrowseMode();
        // The rows are read again only when the dialog gives a result; Display runs either way.
        if (office_.Ask(Windows::ImageScan, document_))
            Reload(tImages);
        Display();
    }

    void Print() {
        PageView& view = View();
        // Where Display could not read the file, its message is repeated as the reason; otherwise
        // a general one is given.
        if (!view.HasPages())
            throw UserError(lProblem.Text().isEmpty() ? "There is nothing to print." : lProblem.Text());
        PrintPages(kPrintTitle, view.Pages());
    }

    const TranKey document_;
    bool showingPdf_ = false;
    CompanyTable& tImages = Table(TranImages);
    TextEdit eTranNo{"eTranNo"};
    TextEdit eCompany{"eCompany"};
    Button bScan{"bScan", "Scan", [this] { Scan(); }};
    Button bOpen{"bOpen", "Open", [this] { Add("Open Receipt", PictureFilter(), TranImages.ImgScan); }};
    Button bOpenPdf{"bOpenPDF", "Open PDF", [this] { Add("Open PDF File", kPdfFilter, TranImages.Document); }};
    Button bDelete{"bDelete", "Delete", [this] { Delete(); }};
    Button bPrior{"bPrior", "Previous", [this] { Step(-1); }};
    Button bNext{"bNext", "Next", [this] { Step(1); }};
    Button bPrintImage{"bPrintImage", "Print", [this] { Print(); }};
    Button bPrintPdf{"bPrintPDF", "Print PDF", [this] { Print(); }};
    Button bSelectionZoom{"bSelectionZoom", "Zoom Area", [this] { Toggle(bSelectionZoom, bHand); }};
    Button bHand{"bHand", "Hand", [this] { Toggle(bHand, bSelectionZoom); }};
    Button bZoomIn{"bZoomIn", "Zoom In", [this] { View().ZoomBy(10); }};
    Button bZoomOut{"bZoomOut", "Zoom Out", [this] { View().ZoomBy(-10); }};
    Button bActualSize{"bActualSize", "Actual Size", [this] { View().ActualSize(); }};
    Button bFit{"bFit", "Fit", [this] { View().ZoomToFit(); }};
    Button bRotateLeft{"bRotateLeft", "Rotate Left", [this] {
                           const WaitCursor busy;
                           View().Turn(-1);
                       }};
    Button bRotateRight{"bRotateRight", "Rotate Right", [this] {
                            const WaitCursor busy;
                            View().Turn(1);
                        }};
    Label lProblem{"lProblem"};
    Pages pcViewer{"pcViewer"};
    PageView vImage{"pImage"};
    PageView vPdf{"pPDF"};
};

}  // namespace

void RegisterDocumentImages(WindowRegistry& registry) {
    registry.Add<ImagesWindow>(Windows::DocumentImages);
}

// Registers the scanning dialog along with the images window, whose Scan button asks for it by
// key.
void RegisterImageWindows(WindowRegistry& registry) {
    RegisterDocumentImages(registry);
    RegisterImageScan(registry);
}

}  // namespace kovra
