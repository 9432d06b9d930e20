/*
 * Remembers a printer for each report name and runs printing and preview with it. The choice is
 * read before the output starts and saved again afterwards if a named printer was used, so the
 * last one used becomes the next default. The settings file also holds the fallback for showing
 * the print dialog.
 */
#include "kovra/common/printing/printer_choice.h"

#include <QApplication>

#include "kovra/common/office.h"
#include "kovra/common/options.h"
#include "kovra/schema/tables.h"
#include "platform/report/output/printing.h"
#include "platform/report/preview/preview_window.h"

namespace kovra {
namespace {

// Printing to a file names no printer, and does not make the user's choice forgotten.
void RememberIfUsed(const report::Report& report, const std::optional<QString>& printer) {
    if (printer && !printer->isEmpty())
        SavePrinterFR(report.Name(), *printer);
}

}  // namespace

IniFile& PrinterSettings() {
    // Created on the first call and shared by all later ones, so reads see what was written
    // earlier in the session.
    static IniFile file("PrintControl.ini");
    return file;
}

QStringList GetPrinters() {
    return report::Printers::Current().Names();
}

QString RememberedPrinter(const QString& reportName) {
    const QString printer = PrinterSettings().ReadString(kPrinterSection, reportName);
    // A saved printer that is not installed now counts as none, but its entry stays and applies
    // again once the printer is back.
    return !printer.isEmpty() && GetPrinters().contains(printer) ? printer : QString();
}

void SavePrinterFR(const QString& reportName, const QString& printerName) {
    PrinterSettings().WriteString(kPrinterSection, reportName, printerName);
}

int GetCopies(Company& company, const TableColumn<int>& copyField) {
    // At least one copy: a setting of 0 gives 1 and 3 gives 3, while with the option off 3 also
    // gives 1. Whether 0 should stop the print must therefore be decided before calling this.
    return company.Setting(System.CopiesAffectPrintButtons) ? std::max(company.Setting(copyField), 1) : 1;
}

bool ShowPrintDialog(Company& company) {
    const int setting = company.Setting(System.TranPrintSetting);
    // 0 and 1 settle the matter for the whole company; any other value leaves it to the printer
    // settings file.
    if (setting == 0 || setting == 1)
        return setting == 1;
    return PrinterSettings().ReadInteger(kPrinterSection, kPrintDialogKey) == 1;
}

bool UsePreview() {
    return UserSettings().ReadBool("UsePreview", "Preview");
}

bool PrintReport(const report::Report& report, int copies, bool showDialog) {
    // The lambda limits the wait cursor to the preparation, so it is gone before a dialog can
    // appear.
    const report::Document document = [&] {
        const WaitCursor wait;
        return report.Prepare();
    }();
    const report::PrintOptions options{RememberedPrinter(report.Name()), copies, showDialog};
    const auto printer = report::Printers::Current().Print(document, options, QApplication::activeWindow());
    RememberIfUsed(report, printer);
    // Printing to a file gives an empty name, which still counts as printed; no value at all does
    // not.
    return printer.has_value();
}

report::PreviewOptions PreviewOptionsFor(const QString& reportName, bool allowPrint, const QString& caption) {
    return {.allowPrint = allowPrint,
            .printer = RememberedPrinter(reportName),
            .caption = caption,
            .exportFolder = Options::PdfFolder.Get()};
}

void PreviewReport(const report::Report& report, const QString& caption) {
    report::PreviewWindow preview(report, PreviewOptionsFor(report.Name(), true, caption));
    preview.ShowModal();
    // Asked after the window has closed, as the user may choose the printer while it is open.
    RememberIfUsed(report, preview.PrinterUsed());
}

}  // namespace kovra
