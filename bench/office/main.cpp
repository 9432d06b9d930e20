// Times the jobs of the sales counter on a small company and a large one, from the key press or click to the painted
// window. Each figure is in milliseconds, and the best of several rounds, since a busy machine only ever adds time.
// Every round starts the program afresh, so a figure includes whatever a window does on its first use; the company's
// files are in the system's memory, as they are on a machine where it is in daily use.

#include <fmt/format.h>
#include <sys/resource.h>

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QProcess>
#include <algorithm>
#include <array>
#include <ctime>
#include <map>
#include <stdexcept>

#include "bench/office/counter.h"
#include "tests/support/files/locations.h"
#include "tests/support/files/private_home.h"
#include "tests/support/files/small_screen.h"

namespace office_bench {
namespace {

constexpr int kRounds = 7;
constexpr const char* kJobs[] = {"open-order", "save-line", "finalise", "find-item", "find-invoice", "preview-invoice"};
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

// The small one is made anew, or earlier runs would sell it out.
std::array<QString, 2> Companies(const QDir& folder) {
    QFile::remove(folder.filePath("small/ready"));
    if (!folder.exists("large/ready"))
        fmt::print(stderr, "Making the large company, which takes some minutes. Later runs use it again.\n");
    return {MakeCompany(folder.absoluteFilePath("small"), {}),
            MakeCompany(folder.absoluteFilePath("large"), {"--invoices=100000", "--items=20000", "--customers=5000"})};
}

double Milliseconds(clockid_t clock) {
    timespec now{};
    clock_gettime(clock, &now);
    return static_cast<double>(now.tv_sec) * 1e3 + static_cast<double>(now.tv_nsec) / 1e6;
}

// The small company is made anew on each run and is still in the system's memory, while the large one is as the
// machine has left it: mostly read back from the disk. A company in daily use is in memory, so both are read through
// before each round, and a figure says what the program does, not how much of the company the system has kept.
void ReadThrough(const QString& folder) {
    QByteArray chunk(1 << 20, Qt::Uninitialized);
    for (const QFileInfo& entry : QDir(folder).entryInfoList(QDir::Files)) {
        QFile file(entry.filePath());
        if (!file.open(QIODevice::ReadOnly))
            throw std::runtime_error("Could not read " + entry.filePath().toStdString());
        qint64 got = 0;
        while ((got = file.read(chunk.data(), chunk.size())) > 0) {
        }
        if (got < 0)
            throw std::runtime_error("Could not read " + entry.filePath().toStdString());
    }
}

void RunRound(const QString& company, clockid_t clock, Figures& best) {
    ReadThrough(company);
    Figures round;
    WorkAtTheCounter(company, [&](const char* name, const std::function<void()>& work) {
        const double start = Milliseconds(clock);
        work();
        round[name] += Milliseconds(clock) - start;
    });
    for (const auto& [name, time] : round)
        best[name] = best.contains(name) ? std::min(best[name], time) : time;
}

long PeakMegabytes() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss / 1024;
}

void Run(const QCommandLineParser& options) {
    const QString usualFolder = QCoreApplication::applicationDirPath() + "/../office-bench";
    const auto companies = Companies(QDir::cleanPath(options.positionalArguments().value(0, usualFolder)));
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
    QCommandLineParser options;
    options.setApplicationDescription("Prints NAME SMALL LARGE RATIO for each job of the counter, in milliseconds.");
    options.addHelpOption();
    options.addPositionalArgument("folder", "Where its companies are kept (office-bench, in the build folder).");
    options.addOptions({{"cpu", "Counts processor time, for a busy machine. It leaves out waiting for the disk."},
                        {"worst", "Also prints the searches for a text that only the last row has."}});
    options.process(application);
    try {
        office_bench::Run(options);
    } catch (const std::exception& error) {
        fmt::print(stderr, "{}\n", error.what());
        return 1;
    }
}
