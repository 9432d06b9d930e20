#pragma once

// Small settings of the person at this computer that several features use.

#include <QMarginsF>

#include "kovra/procs/company.h"

namespace kovra {

// Points the folders for PDF files and for e-mail attachments, where they are not set, at the company's "OutputFiles".
void SetDefaultSaveFolder(const Company& company);

// How pictures are placed on a printed page.
struct PrintPreviewOptions {
    int position = 1;
    int size = 0;
    QMarginsF margins{1, 1, 1, 1};
};
PrintPreviewOptions RestorePrintPreviewOptions();
void SavePrintPreviewOptions(const PrintPreviewOptions& options);

// Characters drawn evenly from `characters`, by the system's secure source.
QString GenerateRandomString(int length, const QString& characters);

}  // namespace kovra
