#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <fstream>
#include <iostream>
#include <string>

#include "devtools/sample/sample_company.h"
#include "engine/components/engine.h"
#include "engine/storage/engine_manager.h"
#include "kovra/procs/setup/aliases.h"
#include "kovra/procs/setup/installation.h"
#include "platform/core/format.h"
#include "tests/support/books/books_checker.h"

namespace {

using namespace kovra;

void Say(const QString& text) {
    std::cout << text.toStdString() << std::endl;
}

bool Check(const QString& folder) {
    if (!IsCompanyFolder(folder))
        throw UserError("There is no company in " + folder + '.');
    Database database({folder});
    const QStringList faults = testing_support::CheckBooks(database);
    Say(faults.isEmpty() ? "The books are in order." : faults.join('\n'));
    return faults.isEmpty();
}

// Items and customers grow with the invoices, unless they are given.
SamplePlan PlanOf(const QCommandLineParser& options) {
    const auto count = [&](const char* name, int usual) {
        const int value = options.isSet(name) ? StrToInt(options.value(name)) : usual;
        if (value < 1)
            throw UserError(QString("--%1 must be at least 1.").arg(name));
        return value;
    };
    SamplePlan plan;
    plan.invoices = count("invoices", plan.invoices);
    plan.items = count("items", std::max(plan.items, plan.invoices / 5));
    plan.customers = count("customers", std::max(plan.customers, plan.invoices / 20));
    if (options.isSet("until"))
        plan.lastDay = StrToDate(options.value("until"));
    return plan;
}

// Nobody else uses the company while it is made, and a day of a large one goes over far more index pages and rows than
// a table's usual cache holds, reading them again and again. A company that is not finished is thrown away, so its
// commits need no journal: one cut short leaves its tables torn, as it leaves its deferred indexes short of keys.
void SetUpEngine() {
    dovudu::TDOVUDUEngine& engine = dovudu::Engine();
    engine.MaxTableIndexBufferSize = 4 << 20;
    engine.MaxTableDataBufferSize = 1 << 20;
    dovudu::EngineManager().settings.journalCommits = false;
}

// A figure from one of the files of /proc/self, by the name that begins its line; -1 where there is none.
std::int64_t ProcessFigure(const char* file, std::string_view name) {
    std::ifstream lines(file);
    for (std::string line; std::getline(lines, line);) {
        if (line.starts_with(name))
            return std::stoll(line.substr(name.size()));
    }
    return -1;
}

// What making the company cost the disk and the memory, with the size of the journal that it leaves. The system counts
// as written the whole of each of its pages that a write changes, and keeps a file that was written or read in long
// runs in pages of up to some megabytes: what the program handed it to write is also said.
void SayCosts(const QString& folder, int invoices) {
    const std::int64_t written = ProcessFigure("/proc/self/io", "write_bytes:");
    const std::int64_t handed = ProcessFigure("/proc/self/io", "wchar:");
    const std::int64_t read = ProcessFigure("/proc/self/io", "read_bytes:");
    const std::int64_t peak = ProcessFigure("/proc/self/status", "VmHWM:");
    std::int64_t journal = 0;
    for (const QFileInfo& file : QDir(folder).entryInfoList({"*.jnl"}, QDir::Files))
        journal = std::max<std::int64_t>(journal, file.size());
    const auto perInvoice = [&](std::int64_t bytes) { return static_cast<double>(bytes) / 1024 / invoices; };
    Say(QString("Written to the disk: %1 MB, %2 KB an invoice (the program wrote %3 KB an invoice); read from "
                "it: %4 MB; peak memory: %5 MB; the journal: %6 KB.")
            .arg(written >> 20)
            .arg(perInvoice(written), 0, 'f', 1)
            .arg(perInvoice(handed), 0, 'f', 1)
            .arg(read >> 20)
            .arg(peak >> 10)
            .arg(journal >> 10));
}

void Create(const QString& folder, const QCommandLineParser& options) {
    SetUpEngine();
    const SamplePlan plan = PlanOf(options);
    CreateSampleCompany(folder, plan, [](Date month) { Say(FormatDateTime("mmmm yyyy", month)); });
    if (options.isSet("use")) {
        SetAlias(kHomeAlias, folder);
        SetAlias(kCompanyAlias, folder);
    }
    Say(QString("The sample company is in %1. Log on as %2, without a password.").arg(folder, kAdministratorName));
    SayCosts(folder, plan.invoices);
}

}  // namespace

int main(int argc, char* argv[]) {
    const QCoreApplication application(argc, argv);
    QCommandLineParser options;
    options.setApplicationDescription("Makes a company that has traded for a year, or checks a company's books.");
    options.addHelpOption();
    options.addPositionalArgument("folder", "The company's folder. A new one is also its own home folder.");
    options.addOptions({{"invoices", "How many invoices to make (600).", "n"},
                        {"items", "How many items (a fifth of the invoices, at least 120).", "n"},
                        {"customers", "How many customers (a twentieth of the invoices, at least 40).", "n"},
                        {"until", "The last day of trade (today).", "yyyy-mm-dd"},
                        {"use", "Points this user's aliases at the new company."},
                        {"check", "Makes nothing: lists what is wrong with the books, and fails if anything is."}});
    options.process(application);
    if (options.positionalArguments().size() != 1)
        options.showHelp(2);

    try {
        const QString folder = QDir(options.positionalArguments().front()).absolutePath();
        if (options.isSet("check"))
            return Check(folder) ? 0 : 1;
        Create(folder, options);
    } catch (const std::exception& error) {
        std::cerr << error.what() << '\n';
        return 1;
    }
}
