#pragma once

// Reading stored pictures and PDF files into pages, and printing pages.

#include <QByteArray>
#include <QImage>
#include <vector>

namespace kovra {

// Each throws UserError with a message for the user when the bytes are not what they should be.
QImage ReadPicture(const QByteArray& bytes);
std::vector<QImage> ReadPdf(const QByteArray& bytes);

// One page to a sheet, fitted within its margins. Remembers the printer under `reportName`. False when cancelled.
bool PrintPages(const QString& reportName, const std::vector<QImage>& pages);

}  // namespace kovra
