#pragma once

#include <span>

#include "platform/report/document.h"

namespace platform::report {

enum class ExportFormat { Pdf, Html, Spreadsheet, Csv, Text, Xml, Rtf, Jpeg, Tiff, Gif };

struct ExportFilter {
    ExportFormat format;
    QString description;
    QString extension;  // with its dot
    QByteArray (*write)(const Document&);
};

std::span<const ExportFilter> ExportFilters();
const ExportFilter& FilterOf(ExportFormat format);

// Writes the whole document into one file, without its preview-only marks. A file of that name is replaced once the new
// one is complete; a failure throws UserError and leaves it as it was.
void Export(const Document& document, ExportFormat format, const QString& path);

}  // namespace platform::report
