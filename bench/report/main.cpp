// Times a 10,000-row, 8-column list from dataset to PDF against drawing the same cells straight onto a PDF writer.
// Exits with 1 when the report takes more than three times as long.

#include <fmt/format.h>

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QPdfWriter>
#include <QProgressBar>
#include <QTemporaryDir>

#include "platform/dataset/memory_dataset.h"
#include "platform/report/builders/list_design.h"
#include "platform/report/output/export.h"
#include "platform/report/report.h"

using namespace platform;
using namespace platform::report;

namespace {

constexpr int kRows = 10'000;
constexpr int kRuns = 3;
constexpr double kMostTimesSlower = 3;

// Every value follows from the row number, so each run of the program measures the same list. Row
// 1000 has quantity 23 * 0.25 = 5.75, cost 5 + 61 * 0.35 = 26.35 and the date 270 days after 1
// January 2024.
void Fill(MemoryDataset& stock) {
    using enum FieldType;
    stock.SetColumns({{"Id", Integer},
                      {"Description", String},
                      {"Size", String},
                      {"Unit", String},
                      {"Created", FieldType::Date},
                      {"Qty", Float},
                      {"Cost", Currency},
                      {"Value", Currency}});
    for (int i = 0; i < kRows; ++i) {
        const double qty = i % 977 * 0.25;
        const double cost = 5 + i % 313 * 0.35;
        stock.AppendRecord({i, QString("Glazed porcelain floor tile %1").arg(i), "300 x 600", "M",
                            platform::Date(2024, 1, 1) + i % 365, qty, cost, qty * cost});
    }
}

// The design, the preparation and the export all happen inside this call, so the measured time
// covers each of them, along with the updates of a visible progress bar.
void PrintReport(Dataset& stock, const QString& path) {
    Report report("Stock",
                  ListDesign({.title = "Stock",
                              .dataset = "Stock",
                              .columns = {NumberColumn("Id", "Id"), TextColumn("Description", "Description"),
                                          TextColumn("Size", "Size", 20), TextColumn("Unit", "Unit", 10),
                                          DateColumn("Created", "Created"), QuantityColumn("Qty", "Qty"),
                                          MoneyColumn("Cost", "Cost"), MoneyColumn("Value", "Value").Summed()}}));
    report.AddDataset("Stock", stock);
    QProgressBar bar;
    bar.show();
    // The handler holds the bar by reference, which works because preparing and exporting both
    // finish before this function returns.
    report.OnProgress += [&](int percent) { bar.setValue(percent); };
    Export(report.Prepare(), ExportFormat::Pdf, path);
}

// Expects at least kRows rows, since the loop counts to kRows and not to the size of the list.
void DrawCells(const std::vector<QStringList>& rows, const QString& path) {
    constexpr int kRowsPerPage = 50;
    QPdfWriter writer(path);
    writer.setResolution(254);
    QPainter painter(&writer);
    painter.setFont(QFont(look::kBody.font, 8));
    for (int row = 0; row < kRows; ++row) {
        if (row > 0 && row % kRowsPerPage == 0)
            writer.newPage();
        for (int column = 0; column < rows[row].size(); ++column)
            painter.drawText(column * 240, 50 + row % kRowsPerPage * 50, rows[row][column]);
    }
}

// Keeps the fastest run, because other work on the machine can only add time. The starting value
// is the largest double, so the first run always replaces it.
double BestSeconds(const std::function<void()>& run) {
    double best = std::numeric_limits<double>::max();
    for (int i = 0; i < kRuns; ++i) {
        QElapsedTimer timer;
        timer.start();
        run();
        best = std::min(best, static_cast<double>(timer.nsecsElapsed()) / 1e9);
    }
    return best;
}

}  // namespace

int main(int argc, char** argv) {
    // Has to come before the application object, which chooses its platform plugin when it is
    // constructed; offscreen needs no display.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    const QApplication application(argc, argv);
    const QTemporaryDir folder;
    MemoryDataset stock;
    Fill(stock);
    std::vector<QStringList> cells;
    // The texts are made before any timing, so the direct figure covers drawing alone.
    for (const Dataset& row : stock.Rows()) {
        cells.emplace_back();
        for (const Field* field : row.Fields())
            cells.back() << field->DisplayText();
    }

    const double direct = BestSeconds([&] { DrawCells(cells, folder.filePath("direct.pdf")); });
    const double report = BestSeconds([&] { PrintReport(stock, folder.filePath("report.pdf")); });
    fmt::print("{} rows, best of {}: drawn directly {:.2f} s, as a report {:.2f} s, ratio {:.2f} (at most {})\n", kRows,
               kRuns, direct, report, report / direct, kMostTimesSlower);
    // The limit itself still passes: 0.5 s drawn directly and 1.5 s as a report give a ratio of 3
    // and exit code 0.
    return report / direct <= kMostTimesSlower ? 0 : 1;
}
