#pragma once

#include <QByteArray>
#include <QImage>

#include "platform/report/document.h"

class QPageLayout;

// The bytes of each export format. Callers go through export.h.
namespace platform::report {

// Formats that keep the look of the page.
QByteArray WritePdf(const Document& document);
QByteArray WriteHtml(const Document& document);
QByteArray WriteRtf(const Document& document);
QByteArray WriteJpeg(const Document& document);
QByteArray WriteTiff(const Document& document);
QByteArray WriteGif(const Document& document);

// Formats that keep its texts in rows and columns.
QByteArray WriteSpreadsheet(const Document& document);
QByteArray WriteXml(const Document& document);
QByteArray WriteCsv(const Document& document);
QByteArray WriteText(const Document& document);

// All sheets, one beneath the other, as the picture formats hold them. Throws UserError when there are too many to
// read in one picture.
QImage Strip(const Document& document);

// The paper of a sheet, without margins.
QPageLayout PageLayoutOf(const Sheet& sheet);

// A mark as a transparent PNG, and the part of the sheet that it covers: a line is drawn partly outside its box.
struct MarkPicture {
    QRectF box;
    QByteArray png;
};
MarkPicture PictureOf(const Mark& mark);

}  // namespace platform::report
