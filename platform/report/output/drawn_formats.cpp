// The formats that are drawn with a painter: PDF and pictures.

#include <QBuffer>
#include <QImageWriter>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <cmath>

#include "platform/core/errors.h"
#include "platform/report/output/painting.h"
#include "platform/report/output/writers.h"

namespace platform::report {
namespace {

const QString kMaker = "Kovra Zandor";
const QString kSubject = "Kovra Zandor PDF export";
constexpr int kPdfResolution = 720;

constexpr int kPictureQuality = 95;
// Dots per inch over 25.4 give pixels per millimetre, the unit in which the painting functions
// take their scale; 150 dpi is about 5.9.
constexpr double kSheetPixelsPerMm = 150 / 25.4;
constexpr double kMarkPixelsPerMm = 300 / 25.4;
constexpr double kLeastLegiblePixelsPerMm = 60 / 25.4;
constexpr double kTallestPicture = 32000;  // a painter reaches no further

// The writer has no call for the author and the subject, so they go into the metadata stream.
QByteArray PdfMetadata() {
    // Qt writes this packet in place of the one it would generate, so the title has to be given
    // here as well as through setTitle. One call to arg fills both places of %1.
    return QString(R"(<?xpacket begin="" id="W5M0MpCehiHzreSzNTczkc9d"?>
<x:xmpmeta xmlns:x="adobe:ns:meta/"><rdf:RDF xmlns:rdf="http://www.w3.org/1999/02/22-rdf-syntax-ns#">
<rdf:Description rdf:about="" xmlns:dc="http://purl.org/dc/elements/1.1/">
<dc:title><rdf:Alt><rdf:li xml:lang="x-default">%1</rdf:li></rdf:Alt></dc:title>
<dc:creator><rdf:Seq><rdf:li>%1</rdf:li></rdf:Seq></dc:creator>
<dc:description><rdf:Alt><rdf:li xml:lang="x-default">%2</rdf:li></rdf:Alt></dc:description>
</rdf:Description></rdf:RDF></x:xmpmeta><?xpacket end="w"?>)")
        .arg(kMaker, kSubject)
        .toUtf8();
}

QByteArray Encode(const QImage& image, const QByteArray& format) {
    QBuffer buffer;
    // The writer opens the buffer itself. Quality is set for JPEG alone and compression for TIFF
    // alone; PNG keeps the writer's defaults.
    QImageWriter writer(&buffer, format);
    if (format == "jpeg")
        writer.setQuality(kPictureQuality);
    if (format == "tiff")
        writer.setCompression(1);
    if (!writer.write(image))
        throw UserError(QString("Could not make the picture: %1.").arg(writer.errorString()));
    return buffer.data();
}

}  // namespace

QImage Strip(const Document& document) {
    // The sheets stand one below the other, so the picture is as wide as the widest sheet and as
    // tall as all of them together.
    QSizeF size(0, 0);
    for (const Sheet& sheet : document.sheets)
        size = {std::max(size.width(), sheet.size.width()), size.height() + sheet.size.height()};
    // Up to 18 A4 sheets (5346 mm) get the full 150 dpi. From 19 on the scale shrinks to keep the
    // height at 32000 pixels, and at 46 (13662 mm) it would fall below 60 dpi, so the export is
    // refused.
    const double pixelsPerMm = std::min(kSheetPixelsPerMm, kTallestPicture / size.height());
    if (pixelsPerMm < kLeastLegiblePixelsPerMm)
        throw UserError("The report has too many pages for one picture. Please export it as a PDF document.");

    QImage image((size * pixelsPerMm).toSize(), QImage::Format_RGB32);
    image.fill(Qt::white);
    // Stored so that a viewer can show or print the picture at its true size, even when the scale
    // was reduced.
    image.setDotsPerMeterX(static_cast<int>(std::lround(pixelsPerMm * 1000)));
    image.setDotsPerMeterY(image.dotsPerMeterX());
    QPainter painter(&image);
    for (const Sheet& sheet : document.sheets) {
        PaintSheet(painter, sheet, pixelsPerMm, Medium::Paper);
        // PaintSheet restores the painter, so these shifts add up and are counted in pixels, not
        // in millimetres.
        painter.translate(0, sheet.size.height() * pixelsPerMm);
    }
    return image;
}

QPageLayout PageLayoutOf(const Sheet& sheet) {
    // QPageSize is given upright and the orientation turns it: a sheet of 297 x 210 becomes 210 x
    // 297 with Landscape. The empty margins put the painter's origin at the corner of the sheet.
    const bool landscape = sheet.size.width() > sheet.size.height();
    return {QPageSize(landscape ? sheet.size.transposed() : sheet.size, QPageSize::Millimeter),
            landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF()};
}

QByteArray WritePdf(const Document& document) {
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter writer(&buffer);
    writer.setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
    writer.setResolution(kPdfResolution);
    writer.setTitle(kMaker);
    writer.setCreator(kMaker);
    writer.setDocumentXmpMetadata(PdfMetadata());

    QPainter painter;
    for (const Sheet& sheet : document.sheets) {
        // A layout applies to the page that starts next, so it is set before begin for the first
        // sheet and before newPage for the others. This lets sheets differ in size.
        writer.setPageLayout(PageLayoutOf(sheet));
        if (!(painter.isActive() ? writer.newPage() : painter.begin(&writer)))
            throw UserError("Could not make the PDF document.");
        PaintSheet(painter, sheet, kPdfResolution / 25.4, Medium::Paper);
    }
    // Ending the painter completes the PDF, so the buffer may be read only after it.
    painter.end();
    return buffer.data();
}

QByteArray WriteJpeg(const Document& document) {
    return Encode(Strip(document), "jpeg");
}

QByteArray WriteTiff(const Document& document) {
    return Encode(Strip(document), "tiff");
}

MarkPicture PictureOf(const Mark& mark) {
    // Lines are centred on the edge of the box and reach half their width beyond it. A box of 40 x
    // 10 mm with 0.5 mm lines becomes 41 x 11 mm, or 484 x 130 pixels. The caller has to place the
    // picture at the returned box, not at that of the mark.
    const double bleed = std::max(mark.ink->GetStyle().lineWidth, 0.1);
    const QRectF box = mark.box.adjusted(-bleed, -bleed, bleed, bleed);
    QImage image((box.size() * kMarkPixelsPerMm).toSize(), QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.translate(-box.topLeft() * kMarkPixelsPerMm);
    PaintMark(painter, mark, kMarkPixelsPerMm);
    painter.end();
    return {box, Encode(image, "png")};
}

}  // namespace platform::report
