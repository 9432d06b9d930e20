/*
 * Turns a prepared document into a print job. The installed printers' Print sets up a QPrinter
 * from the options, lets the dialog change it and hands it to PrintOn, which lists the sheets to
 * send and draws one printer page for each entry. `current` is the Printers object in force:
 * making one puts it in front and its destructor brings back the one before, so such objects must
 * end in the reverse order of their making.
 */
#include "platform/report/output/printing.h"

#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QPrinterInfo>

#include "platform/core/errors.h"
#include "platform/report/output/painting.h"
#include "platform/report/output/writers.h"

namespace platform::report {
namespace {

Printers* current = nullptr;

// The sheets to send, in order, with the copies that the printer cannot make by itself.
std::vector<const Sheet*> SheetsToSend(const Document& document, const QPrinter& printer) {
    const QPageRanges ranges = printer.pageRanges();
    // A printer that makes copies itself gets one pass. For the others whole passes are repeated:
    // two copies of the range 2-3 give sheets 2, 3, 2, 3.
    const int copies = printer.supportsMultipleCopies() ? 1 : printer.copyCount();
    std::vector<const Sheet*> sheets;
    for (int copy = 0; copy < copies; ++copy) {
        for (int number = 1; const Sheet& sheet : document.sheets) {
            if (ranges.isEmpty() || ranges.contains(number))
                sheets.push_back(&sheet);
            ++number;
        }
    }
    return sheets;
}

class InstalledPrinters final : public Printers {
public:
    QStringList Names() const override { return QPrinterInfo::availablePrinterNames(); }

    std::optional<QString> Print(const Document& document, const PrintOptions& options, QWidget* parent) override {
        if (Names().isEmpty() && !options.showDialog)
            throw UserError("There is no printer installed on this computer.");

        QPrinter printer(QPrinter::HighResolution);
        if (Names().contains(options.printer))
            printer.setPrinterName(options.printer);
        printer.setDocName(document.title);
        printer.setCopyCount(options.copies);
        printer.setPageOrientation(PageLayoutOf(document.sheets.front()).orientation());
        if (options.showDialog) {
            QPrintDialog dialog(&printer, parent);
            dialog.setMinMax(1, static_cast<int>(document.sheets.size()));
            if (dialog.exec() != QDialog::Accepted)
                return std::nullopt;
        }
        PrintOn(printer, document);
        return printer.printerName();
    }
};

}  // namespace

void PrintOn(QPrinter& printer, const Document& document) {
    const UserError failure(
        QString("Could not print to \"%1\".").arg(printer.printerName() + printer.outputFileName()));
    printer.setFullPage(true);
    QPainter painter;
    for (const Sheet* sheet : SheetsToSend(document, printer)) {
        const QPageLayout layout = PageLayoutOf(*sheet);
        printer.setPageSize(layout.pageSize());
        printer.setPageOrientation(layout.orientation());
        // The first sheet starts the job and each later one a new page. Size and orientation must
        // be set before this, as they hold from the next page on.
        if (!(painter.isActive() ? printer.newPage() : painter.begin(&printer)))
            throw failure;
        PaintSheet(painter, *sheet, printer.resolution() / 25.4, Medium::Paper);
    }
    // The painter is still inactive here when the chosen ranges held no sheet, which also counts
    // as a failure.
    if (!painter.isActive() || !painter.end() || printer.printerState() == QPrinter::Error)
        throw failure;
}

Printers::Printers() : previous_(std::exchange(current, this)) {}

Printers::~Printers() {
    current = previous_;
}

Printers& Printers::Current() {
    if (!current) {
        // The base constructor runs here and finds no earlier object, so previous_ is null for
        // this one.
        static InstalledPrinters installed;
        current = &installed;
    }
    return *current;
}

}  // namespace platform::report
