/*
 * Turns stored bytes into page images, and page images into a printed report. ReadPicture gives
 * one image and ReadPdf one for each page; both throw a UserError on bytes they cannot read, so a
 * caller gets neither a null image nor an empty list. PrintPages puts each image on a sheet of its
 * own.
 */
#include "kovra/common/images/page_files.h"

#include <QApplication>
#include <QPainter>
#include <QPdfDocument>
#include <QTemporaryFile>

#include "kovra/common/printing/printer_choice.h"
#include "platform/core/errors.h"
#include "platform/report/output/printing.h"

namespace kovra {
namespace {

namespace report = platform::report;

// Pages are read at twice the screen's resolution, so that zooming in stays sharp.
constexpr double kPixelRatio = 2;
constexpr double kPointsPerInch = 72;
constexpr double kScreenDotsPerInch = 96;
// In millimetres, upright, as is the margin below.
constexpr QSizeF kA4{210, 297};
constexpr double kMargin = 10;

// Fits a page inside the margins, centred across and set at the top. An image of 1000 by 2000 has
// 190 by 277 mm of room, becomes 138.5 by 277, and starts 35.75 mm from the left. A square one
// stays upright.
report::Sheet SheetOf(const QImage& page) {
    const bool wide = page.width() > page.height();
    report::Sheet sheet{.size = wide ? kA4.transposed() : kA4};
    const QSizeF room = sheet.size - QSizeF(2 * kMargin, 2 * kMargin);
    const QSizeF fitted = QSizeF(page.size()).scaled(room, Qt::KeepAspectRatio);
    report::Mark mark{.kind = report::MarkKind::Image,
                      .box = {QPointF((sheet.size.width() - fitted.width()) / 2, kMargin), fitted},
                      .ink = std::make_shared<report::Ink>(report::Style{}),
                      .image = page};
    sheet.marks.push_back(std::move(mark));
    return sheet;
}

}  // namespace

QImage ReadPicture(const QByteArray& bytes) {
    QImage picture;
    if (!picture.loadFromData(bytes))
        throw UserError("This picture could not be read. The file may be damaged, or of a kind that cannot be shown.");
    return picture;
}

std::vector<QImage> ReadPdf(const QByteArray& bytes) {
    constexpr char kUnreadable[] = "This PDF file could not be read. It may be damaged.";
    // The document reads from a file of this user's only, which goes when it has been read.
    QTemporaryFile file;
    // The flush matters: the PDF reader opens the file by name and would miss bytes still in the
    // buffer.
    if (!file.open() || file.write(bytes) != bytes.size() || !file.flush())
        throw UserError("The PDF file could not be put aside to be read.");
    QPdfDocument pdf;
    if (pdf.load(file.fileName()) != QPdfDocument::Error::None || pdf.pageCount() < 1)
        throw UserError(kUnreadable);
    std::vector<QImage> pages;
    for (int n = 0; n < pdf.pageCount(); ++n) {
        const QSizeF points = pdf.pagePointSize(n);
        // An A4 page of 595 by 842 points becomes 1587 by 2245 pixels.
        const QSize pixels = (points * kScreenDotsPerInch / kPointsPerInch * kPixelRatio).toSize();
        const QImage drawn = pdf.render(n, pixels);
        if (drawn.isNull())
            throw UserError(kUnreadable);
        // The page is drawn on nothing; paper is white.
        QImage page(drawn.size(), QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter(&page).drawImage(0, 0, drawn);
        // Set only after the drawing, since a painter on an image with ratio 2 would draw the page
        // at double size and cut it off.
        page.setDevicePixelRatio(kPixelRatio);
        pages.push_back(std::move(page));
    }
    return pages;
}

bool PrintPages(const QString& reportName, const std::vector<QImage>& pages) {
    report::Document document{.title = reportName};
    for (const QImage& page : pages)
        document.sheets.push_back(SheetOf(page));
    const report::PrintOptions options{.printer = RememberedPrinter(reportName)};
    const std::optional<QString> used =
        report::Printers::Current().Print(document, options, QApplication::activeWindow());
    // No value means that nothing was printed, and gives false. An empty name still counts as
    // printed, but leaves the remembered printer as it was.
    if (used && !used->isEmpty())
        SavePrinterFR(reportName, *used);
    return used.has_value();
}

}  // namespace kovra
