// Times the jobs of the sales counter on a small company and a large one, from the key press or click to the painted
// window. Each figure is in milliseconds, and the best of several rounds, since a busy machine only ever adds time.
// Every round starts the program afresh, so a figure includes whatever a window does on its first use; the company's
// files are in the system's memory, as they are on a machine where it is in daily use.

#include <fcntl.h>
#include <fmt/format.h>
#include <sys/resource.h>
#include <unistd.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QProcess>
#include <algorithm>
#include <array>
#include <ctime>
#include <map>
#include <stdexcept>
#include <vector>

#include "bench/office/company_open.h"
#include "bench/office/counter.h"
#include "bench/office/ledger.h"
#include "bench/office/sales_reports.h"
#include "tests/support/files/locations.h"
#include "tests/support/files/private_home.h"
#include "tests/support/files/small_screen.h"
#include "tests/support/robot/stage.h"

namespace office_bench {
namespace {

constexpr int kRounds = 7;
constexpr const char* kJobs[] = {"open-company",     "open-order",   "save-line",       "finalise",
                                 "find-item",        "find-invoice", "preview-invoice", "open-ledger",
                                 "ledger-all-dates", "stock-info",   "stock-details"};
constexpr const char* kWorstJobs[] = {"find-last-item", "find-last-invoice"};

using Figures = std::map<std::string, double>;

// In a process of its own, so that its memory is not counted.
QString MakeCompany(const QString& folder, const QStringList& size) {
    const QString ready = folder + "/ready";
    if (QFile::exists(ready))
        return folder;
    QDir(folder).removeRecursively();
    QProcess maker;
    maker.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    maker.start(testing_support::ProgramPath("sample-company").c_str(), QStringList(folder) + size);
    if (!maker.waitForFinished(-1) || maker.exitStatus() != QProcess::NormalExit || maker.exitCode() != 0 ||
        !QFile(ready).open(QIODevice::WriteOnly))
        throw std::runtime_error("Could not make a company in " + folder.toStdString());
    return folder;
}

constexpr int kUsualInvoices = 100000;

// The small one is made anew, or earlier runs would sell it out. The large one is kept in a folder for its number of
// invoices, "large" for the usual number.
std::array<QString, 2> Companies(const QDir& folder, int invoices) {
    QFile::remove(folder.filePath("small/ready"));
    const QString large = invoices == kUsualInvoices ? QString("large") : QString("large-%1").arg(invoices);
    if (!folder.exists(large + "/ready"))
        fmt::print(stderr, "Making the large company, which takes some minutes. Later runs use it again.\n");
    return {MakeCompany(folder.absoluteFilePath("small"), {}),
            MakeCompany(folder.absoluteFilePath(large),
                        {QString("--invoices=%1").arg(invoices), "--items=20000", "--customers=5000"})};
}

int Invoices(const QCommandLineParser& options) {
    bool number = false;
    const int invoices = options.value("invoices").toInt(&number);
    if (!number || invoices < 1)
        throw std::runtime_error("--invoices takes a number of invoices, 1 or more");
    return invoices;
}

double Milliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// How much of a company the system keeps in memory, and in what pieces, depends on how it was last read or written:
// the small company is made anew on each run, while the large one is as the machine has left it, often on the disk.
// A file read in long runs is kept in large pieces of memory, and a small write into such a piece costs several times
// what it costs in a page of its own. So both companies are put out of memory first, and read back before each round
// a page at a time, as the engine reads them: a figure then says what the program does, with each company in memory as
// it is when in daily use.
void Forget(const QString& folder) {
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files)) {
        const int descriptor = open(entry.filePath().toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
        const bool forgotten =
            descriptor >= 0 && fdatasync(descriptor) == 0 && posix_fadvise(descriptor, 0, 0, POSIX_FADV_DONTNEED) == 0;
        if (descriptor >= 0)
            close(descriptor);
        if (!forgotten)
            throw std::runtime_error("Could not put out of memory " + entry.filePath().toStdString());
    }
}

void ReadThrough(const QString& folder) {
    std::array<char, 4096> page{};
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files)) {
        const int descriptor = open(entry.filePath().toLocal8Bit().constData(), O_RDONLY | O_CLOEXEC);
        ssize_t got = descriptor < 0 || posix_fadvise(descriptor, 0, 0, POSIX_FADV_RANDOM) != 0 ? -1 : 0;
        for (off_t offset = 0; got >= 0 && (got = pread(descriptor, page.data(), page.size(), offset)) > 0;
             offset += got) {
        }
        if (descriptor >= 0)
            close(descriptor);
        if (got < 0)
            throw std::runtime_error("Could not read " + entry.filePath().toStdString());
    }
}

void RunRound(const QString& company, clockid_t clock, Figures& best) {
    ReadThrough(company);
    Figures round;
    const Stopwatch stopwatch = [&](const char* name, const std::function<void()>& work) {
        const double start = Milliseconds(clock);
        work();
        round[name] += Milliseconds(clock) - start;
    };
    OpenTheCompany(company, stopwatch);
    WorkAtTheCounter(company, stopwatch);
    LookUpTheBusiestLedger(company, stopwatch);
    for (const auto& [name, time] : round)
        best[name] = best.contains(name) ? std::min(best[name], time) : time;
}

long PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

// The best of a few rounds for each report, and how often its bar moved on the large company.
void TimeSalesReports(const std::array<QString, 2>& companies) {
    constexpr int kReportRounds = 3;
    std::array<Figures, 2> best;
    std::map<std::string, int> steps;
    std::vector<std::string> names;
    for (int round = 0; round < kReportRounds; ++round) {
        for (const int size : {0, 1}) {
            ReadThrough(companies[size]);
            PreviewTheSalesReports(companies[size], [&](const QString& window, double milliseconds, int moves) {
                const std::string name = window.toStdString();
                if (round == 0 && size == 0)
                    names.push_back(name);
                best[size][name] = best[size].contains(name) ? std::min(best[size][name], milliseconds) : milliseconds;
                if (size == 1)
                    steps[name] = moves;
            });
        }
    }
    for (const std::string& name : names)
        fmt::print("{:<20} {:8.1f} {:8.1f} {:6d}\n", name, best[0].at(name), best[1].at(name), steps[name]);
}

// Each preview is the first of a program run afresh, in a process of its own, which prints the milliseconds it took.
void TimeFirstPreviews(const std::array<QString, 2>& companies) {
    std::array<double, 2> best{1e9, 1e9};
    for (int round = 0; round < kRounds; ++round) {
        for (const int size : {0, 1}) {
            ReadThrough(companies[size]);
            QProcess run;
            run.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            run.start(QCoreApplication::applicationFilePath(), {"--first-preview-of", companies[size]});
            bool number = false;
            const double milliseconds = run.waitForFinished(-1) && run.exitCode() == 0
                                            ? run.readAllStandardOutput().trimmed().toDouble(&number)
                                            : 0;
            if (!number)
                throw std::runtime_error("No preview of an invoice in " + companies[size].toStdString());
            best[size] = std::min(best[size], milliseconds);
        }
    }
    fmt::print("{:<18} {:8.1f} {:8.1f} {:6.2f}\n", "first-preview", best[0], best[1], best[1] / best[0]);
}

// The best and the median of many opens, with the company's files in memory.
void TimeCompanyOpens(const std::array<QString, 2>& companies) {
    constexpr int kOpens = 41;
    std::array<std::vector<double>, 2> times;
    for (int round = 0; round < kOpens; ++round) {
        for (const int size : {0, 1}) {
            if (round == 0)
                ReadThrough(companies[size]);
            Figures figures;
            OpenTheCompany(companies[size], [&](const char* name, const std::function<void()>& work) {
                const double start = Milliseconds(CLOCK_MONOTONIC);
                work();
                figures[name] += Milliseconds(CLOCK_MONOTONIC) - start;
            });
            times[size].push_back(figures.at("open-company"));
        }
    }
    for (std::vector<double>& each : times)
        std::ranges::sort(each);
    fmt::print("{:<18} {:8.1f} {:8.1f}  median {:.1f} {:.1f}\n", "open-company", times[0].front(), times[1].front(),
               times[0][kOpens / 2], times[1][kOpens / 2]);
}

void Run(const QCommandLineParser& options) {
    if (options.isSet("first-preview-of")) {
        PreviewTheFirstInvoice(options.value("first-preview-of"), [](const char*, const std::function<void()>& work) {
            const double start = Milliseconds(CLOCK_MONOTONIC);
            work();
            fmt::print("{:.1f}\n", Milliseconds(CLOCK_MONOTONIC) - start);
        });
        return;
    }
    const QString usualFolder = QCoreApplication::applicationDirPath() + "/../office-bench";
    const auto companies =
        Companies(QDir::cleanPath(options.positionalArguments().value(0, usualFolder)), Invoices(options));
    std::ranges::for_each(companies, Forget);
    if (options.isSet("sales-reports")) {
        TimeSalesReports(companies);
        return;
    }
    if (options.isSet("first-preview")) {
        TimeFirstPreviews(companies);
        return;
    }
    if (options.isSet("open-company")) {
        TimeCompanyOpens(companies);
        return;
    }
    std::array<Figures, 2> best;
    for (int round = 0; round < kRounds; ++round) {
        for (const int size : {0, 1})
            RunRound(companies[size], options.isSet("cpu") ? CLOCK_PROCESS_CPUTIME_ID : CLOCK_MONOTONIC, best[size]);
    }

    const auto print = [&](const char* name) {
        const double small = best[0].at(name);
        const double large = best[1].at(name);
        fmt::print("{:<18} {:8.1f} {:8.1f} {:6.2f}\n", name, small, large, large / small);
    };
    std::ranges::for_each(kJobs, print);
    if (options.isSet("worst"))
        std::ranges::for_each(kWorstJobs, print);
    fmt::print("peak-memory {} MB\n", PeakMegabytes());
}

}  // namespace
}  // namespace office_bench

int main(int argc, char** argv) {
    const testing_support::PrivateHome home;
    const testing_support::SmallScreen screen;
    const QApplication application(argc, argv);
    testing_support::Stage::ShowMessagesAsWindows(false);
    QCommandLineParser options;
    options.setApplicationDescription("Prints NAME SMALL LARGE RATIO for each job of the counter, in milliseconds.");
    options.addHelpOption();
    options.addPositionalArgument("folder", "Where its companies are kept (office-bench, in the build folder).");
    options.addOptions({{"cpu", "Counts processor time, for a busy machine. It leaves out waiting for the disk."},
                        {"worst", "Also prints the searches for a text that only the last row has."},
                        {"invoices",
                         "Gives the large company N invoices (100000). It is made the first time, in a folder of its "
                         "own (large, or large-N for another number), and used again by later runs.",
                         "N", QString::number(office_bench::kUsualInvoices)},
                        {"sales-reports",
                         "Previews each sales report instead: NAME SMALL LARGE STEPS, STEPS being how "
                         "often the progress bar moved on the large company."},
                        {"first-preview",
                         "Times instead an invoice's preview as the first of a program just started: the best of "
                         "several starts."},
                        {"open-company",
                         "Times instead the company's open alone, many times: NAME SMALL LARGE, the best, then the "
                         "medians."}});
    QCommandLineOption once("first-preview-of", "One such start, on the company in FOLDER.", "FOLDER");
    once.setFlags(QCommandLineOption::HiddenFromHelp);
    options.addOption(once);
    options.process(application);
    try {
        office_bench::Run(options);
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
