/*
 * Turns a finished document into a file of a chosen format. One table ties each format to its
 * description, extension and writer function; FilterOf looks up a row and Export runs its writer,
 * then stores the bytes.
 */
#include "platform/report/output/export.h"

#include <QSaveFile>
#include <algorithm>

#include "platform/core/errors.h"
#include "platform/report/output/writers.h"

namespace platform::report {

std::span<const ExportFilter> ExportFilters() {
    static const ExportFilter filters[] = {
        {ExportFormat::Pdf, "PDF Document", ".pdf", WritePdf},
        {ExportFormat::Html, "HTML File", ".htm", WriteHtml},
        {ExportFormat::Spreadsheet, "Spreadsheet", ".xlsx", WriteSpreadsheet},
        {ExportFormat::Csv, "CSV File", ".csv", WriteCsv},
        {ExportFormat::Text, "Text File", ".txt", WriteText},
        {ExportFormat::Xml, "XML Spreadsheet", ".xml", WriteXml},
        {ExportFormat::Rtf, "Rich Text Document", ".rtf", WriteRtf},
        {ExportFormat::Jpeg, "JPG Picture File", ".jpg", WriteJpeg},
        {ExportFormat::Tiff, "TIFF Picture File", ".tif", WriteTiff},
        {ExportFormat::Gif, "GIF Picture File", ".gif", WriteGif},
    };
    return filters;
}

const ExportFilter& FilterOf(ExportFormat format) {
    // The result is dereferenced without a check, so every ExportFormat needs a row in the table.
    // The reference stays valid because the table is static.
    return *std::ranges::find(ExportFilters(), format, &ExportFilter::format);
}

void Export(const Document& document, ExportFormat format, const QString& path) {
    // The writer runs before the file is opened, so its failure touches nothing on disk. QSaveFile
    // writes to a temporary file and replaces the target in commit.
    const QByteArray bytes = FilterOf(format).write(document);
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw UserError(QString("Could not write \"%1\": %2.").arg(path, file.errorString()));
}

}  // namespace platform::report
