#pragma once

// Where a report prints, how often, and whether the user is asked. Printers are remembered by report name.

#include "kovra/procs/company.h"
#include "platform/core/ini_file.h"
#include "platform/report/preview/preview_window.h"
#include "platform/report/report.h"

namespace kovra {

// The user's PrintControl.ini, its section, and the key that holds 1 for "show the print dialog".
IniFile& PrinterSettings();
inline constexpr char kPrinterSection[] = "Printer Control";
inline constexpr char kPrintDialogKey[] = "rgPrintDialog_ItemIndex";

QStringList GetPrinters();
// Empty when none is remembered or it is no longer installed.
QString RememberedPrinter(const QString& reportName);
void SavePrinterFR(const QString& reportName, const QString& printerName);

// Of a Print button. `copyField` is one of System's Copies... columns.
int GetCopies(Company& company, const TableColumn<int>& copyField);
// For a transaction document.
bool ShowPrintDialog(Company& company);
// Whether this user sees documents in a preview instead of printing them.
bool UsePreview();

// Both offer the remembered printer, and remember the one that was used. False when the user cancelled.
bool PrintReport(const report::Report& report, int copies = 1, bool showDialog = true);
void PreviewReport(const report::Report& report, const QString& caption = {});
// What every preview of the company's is shown with: the remembered printer, and exports offered in the PDF folder,
// where the documents' own PDF files go.
report::PreviewOptions PreviewOptionsFor(const QString& reportName, bool allowPrint = true,
                                         const QString& caption = {});

}  // namespace kovra
