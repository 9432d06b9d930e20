/*
 * Turns a report document into a PDF file and reads it back through Qt's PDF module, so that tests
 * check what ends up on the page. Both constructors end in Load, and the text and size queries
 * then ask the loaded file. FakePrinters keeps each job's document, which can be read through a
 * Printout later.
 */
#include "tests/support/paper/printout.h"

#include <gtest/gtest.h>

#include <QFile>
#include <QPdfDocument>
#include <QPdfSelection>

#include "platform/report/output/export.h"

namespace testing_support {
namespace {

using namespace platform::report;

// An inch is 25.4 mm or 72 points, so a page 595 points wide measures about 209.9 mm.
constexpr double kMmPerPoint = 25.4 / 72;

void KeepIfAsked(const Document& document) {
    const QString folder = qEnvironmentVariable("KOVRA_KEEP_PRINTOUTS");
    if (folder.isEmpty())
        return;
    // The name of a parameterized test holds a slash, so "Totals/0" becomes "Totals_0". Google
    // Test knows a current test only while one runs, so a printout to be kept must be made inside
    // a test.
    const QString test = QString(testing::UnitTest::GetInstance()->current_test_info()->name()).replace('/', '_');
    // A title such as "Slow / Fast Sales Report" names no folder.
    const QString title = QString(document.title).replace('/', '_');
    Export(document, ExportFormat::Pdf, QString("%1/%2 - %3.pdf").arg(folder, test, title));
}

}  // namespace

Printout::Printout(const QString& path) {
    Load(path);
}

Printout::Printout(const Document& document) : folder_(std::make_unique<TempFolder>()) {
    const QString path = QString::fromStdString(folder_->File("printout.pdf"));
    Export(document, ExportFormat::Pdf, path);
    KeepIfAsked(document);
    Load(path);
}

// Defaulted here and not in the header, where QPdfDocument is only declared and a unique_ptr could
// not delete it.
Printout::Printout(Printout&&) noexcept = default;
Printout::~Printout() = default;

void Printout::Load(const QString& path) {
    pdf_ = std::make_unique<QPdfDocument>();
    if (pdf_->load(path) != QPdfDocument::Error::None)
        throw std::runtime_error("not a PDF file: " + path.toStdString());
}

int Printout::PageCount() const {
    return pdf_->pageCount();
}

QSizeF Printout::PageSize(int page) const {
    // Callers count pages from 1, QPdfDocument from 0.
    return pdf_->pagePointSize(page - 1) * kMmPerPoint;
}

std::vector<std::string> Printout::Lines(int page) const {
    std::vector<std::string> lines;
    for (const QString& line : pdf_->getAllText(page - 1).text().split('\n', Qt::SkipEmptyParts))
        lines.push_back(line.simplified().toStdString());
    return lines;
}

std::string Printout::Text(int page) const {
    std::string text;
    for (const std::string& line : Lines(page))
        text += line + '\n';
    return text;
}

std::string Printout::Text() const {
    std::string text;
    for (int page = 1; page <= PageCount(); ++page)
        text += Text(page);
    return text;
}

QRectF Printout::Find(int page, const QString& text) const {
    // One character replaces one, so the index still fits the PDF's own text. Folding white space
    // as Lines does would shift it and select the wrong characters.
    const auto start = static_cast<int>(pdf_->getAllText(page - 1).text().replace('\t', ' ').indexOf(text));
    if (start < 0)
        return {};
    const QRectF points = pdf_->getSelectionAtIndex(page - 1, start, static_cast<int>(text.size())).boundingRectangle();
    return {points.topLeft() * kMmPerPoint, points.size() * kMmPerPoint};
}

std::optional<QString> FakePrinters::Print(const Document& document, const PrintOptions& options, QWidget*) {
    if (options.showDialog && cancelDialog)
        return std::nullopt;
    // A printer that is not installed gives way to the first one, or to an empty name when none is
    // installed. A choice in the dialog then overrides either.
    QString printer = installed.contains(options.printer) ? options.printer : installed.value(0);
    if (options.showDialog && !chosenInDialog.isEmpty())
        printer = chosenInDialog;
    jobs.push_back({document, printer, options.copies, options.showDialog});
    return printer;
}

}  // namespace testing_support
