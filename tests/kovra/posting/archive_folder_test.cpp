// Which folders an archive run writes into, and what it writes there before the copy begins.

#include <sys/stat.h>

#include <QDir>
#include <QFileInfo>
#include <filesystem>

#include "kovra/posting/archive/archive_run.h"
#include "kovra/procs/setup/create_company.h"
#include "kovra/schema/company_list_table.h"
#include "platform/core/paths.h"
#include "tests/support/company/company_fixture.h"
#include "tests/support/files/temp_folder.h"

namespace kovra {
namespace {

using namespace testing_support;
namespace fs = std::filesystem;

class NoWatcher : public ArchiveWatcher {
public:
    void Overall(const QString&, int) override {}
    void StepOverall() override {}
    void Current(const QString&, int) override {}
    void StepCurrent() override {}
    bool Cancelled() override { return false; }
};

class ArchiveFolders : public CompanyTest {
protected:
    ArchiveFolders() {
        QDir().mkpath(archiveFolder);
        company.ChangeSettings(System, {{System.ArchiveDataPath, archiveFolder}});
    }

    ArchiveEnd Run(Company& archiving) {
        NoWatcher watcher;
        return RunArchive(archiving, *OpenArchive(archiving), {}, watcher);
    }

    // The refusal of a run, or "archived".
    std::string Refusal(Company& archiving) {
        try {
            Run(archiving);
        } catch (const UserError& error) {
            return error.what();
        }
        return "archived";
    }

    QString MakeCompany(const QString& name) {
        const QString folder = JoinPath(home, name);
        CreateCompany(installation.ConnectionTo(folder), {.name = name, .ledgerMonth = Today()});
        return folder;
    }

    const QString home = QFileInfo(installation.HomeFolder()).canonicalFilePath();
    const QString archiveFolder = JoinPath(home, "Archive");
};

// The hold file is written only as a plain file of its own. A link in its place, to another company's table, to a file
// outside or to nothing, a second name of a file outside, a folder or a pipe is refused, naming it, by a run and by a
// take-over alike, and left as it is; nothing it leads to is written or made.
TEST_F(ArchiveFolders, AHoldFileThatIsALinkOrNoPlainFileIsRefusedAndNothingIsWrittenThroughIt) {
    const QString theirFolder = MakeCompany("Theirs");
    Database(installation.ConnectionTo(theirFolder))
        .Insert(Debtors, {{Debtors.DebtorId, 5}, {Debtors.Company, "Acme"}});
    const QStringList theirDebtors = QDir(theirFolder).entryList({"debtors.dat"}, QDir::Files);
    ASSERT_EQ(theirDebtors.size(), 1);
    const fs::path debtors = JoinPath(theirFolder, theirDebtors.front()).toStdString();
    const TempFolder outsideFolder;
    const fs::path outside = outsideFolder.File("notes.txt"), nowhere = outsideFolder.File("nowhere");
    WriteFile(outside, "the shop's own notes");

    const fs::path hold = JoinPath(archiveFolder, "KovraArchive.lck").toStdString();
    const fs::path record = JoinPath(archiveFolder, "KovraArchive.ini").toStdString();
    const std::string refusal = "The archive data path " + archiveFolder.toStdString() +
                                " cannot be used: its hold file " + hold.string() +
                                " is a link or not a plain file. Please delete it, or choose another folder.";
    const struct {
        const char* hold;
        std::function<void()> make;
        fs::file_type type;
    } cases[] = {
        {"a link to another company's table", [&] { fs::create_symlink(debtors, hold); }, fs::file_type::symlink},
        {"a link to a file outside", [&] { fs::create_symlink(outside, hold); }, fs::file_type::symlink},
        {"a link that leads nowhere", [&] { fs::create_symlink(nowhere, hold); }, fs::file_type::symlink},
        {"a second name of a file outside", [&] { fs::create_hard_link(outside, hold); }, fs::file_type::regular},
        {"a folder", [&] { fs::create_directory(hold); }, fs::file_type::directory},
        {"a pipe", [&] { ASSERT_EQ(mkfifo(hold.c_str(), 0666), 0); }, fs::file_type::fifo},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hold);
        c.make();
        const auto theirs = FileHashes(theirFolder.toStdString());
        for (const bool takingOver : {false, true}) {
            SCOPED_TRACE(takingOver ? "taking over" : "running");
            // A record that names a folder without a company asks first, and takes the hold on Yes.
            const std::string gone = "[Archive]\nCompany=" + JoinPath(home, "Gone").toStdString() + "\n";
            if (takingOver) {
                WriteFile(record, gone);
                prompts.WillAnswer(true);
            }
            EXPECT_EQ(Refusal(company), refusal);
            EXPECT_EQ(prompts.TakeMessages().size(), takingOver ? 1 : 0);
            if (takingOver) {
                EXPECT_EQ(ReadFile(record), gone);
                fs::remove(record);
            }
        }
        EXPECT_EQ(fs::symlink_status(hold).type(), c.type);
        EXPECT_EQ(FileHashes(theirFolder.toStdString()), theirs);
        EXPECT_EQ(ReadFile(outside), "the shop's own notes");
        EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
        EXPECT_FALSE(HasTable(archiveFolder, Debtors));
        fs::remove(hold);
    }
    EXPECT_EQ(Database(installation.ConnectionTo(theirFolder)).Lookup(Debtors.Company, {5}), "Acme");

    // In its place a plain file, as one left by a run that did not end, is the hold.
    WriteFile(hold, "/somewhere/else");
    EXPECT_EQ(Run(company), ArchiveEnd::Completed);
    EXPECT_FALSE(fs::exists(fs::symlink_status(hold)));
    EXPECT_TRUE(HasTable(archiveFolder, Debtors));
}

// The record is read and written only as a plain file of its own. A link in its place, to nothing or to a file outside,
// or a folder is refused as a record that cannot be read, naming it, and nothing is made or written where it leads.
TEST_F(ArchiveFolders, ARecordThatIsALinkOrNoPlainFileIsRefusedAndNothingIsWrittenThroughIt) {
    const TempFolder outsideFolder;
    const fs::path outside = outsideFolder.File("notes.ini"), nowhere = outsideFolder.File("nowhere.ini");
    const std::string notes = "[Archive]\nCompany=" + companyFolder.toStdString() + "\n";
    WriteFile(outside, notes);
    const fs::path record = JoinPath(archiveFolder, "KovraArchive.ini").toStdString();
    const struct {
        const char* record;
        std::function<void()> make;
    } cases[] = {
        {"a link that leads nowhere", [&] { fs::create_symlink(nowhere, record); }},
        {"a link to a file outside", [&] { fs::create_symlink(outside, record); }},
        {"a folder", [&] { fs::create_directory(record); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        c.make();
        EXPECT_EQ(Refusal(company), "The archive data path " + archiveFolder.toStdString() +
                                        " cannot be used: the record of its company, " + record.string() +
                                        ", cannot be read. Please choose another folder.");
        EXPECT_FALSE(fs::exists(fs::symlink_status(nowhere)));
        EXPECT_EQ(ReadFile(outside), notes);
        EXPECT_FALSE(HasTable(archiveFolder, Debtors));
        fs::remove(record);
    }
    EXPECT_EQ(Run(company), ArchiveEnd::Completed);
    EXPECT_EQ(fs::symlink_status(record).type(), fs::file_type::regular);
}

// An archive made before the record and the Live Data Paths, by a company kept in a home folder, names no company and
// holds the list of companies, so nothing tells it from another company's archive. The company is asked whether it
// takes it over, as where the company that an archive names is gone: No writes nothing, Yes makes it the company's from
// then on, and to another company it is then a home folder. A home folder that is no archive is refused unasked.
TEST_F(ArchiveFolders, AnArchiveOfAnEarlierVersionThatHoldsTheListOfCompaniesIsOfferedToTheCompany) {
    ASSERT_TRUE(CreateMissingTable(company, CompanyPath));
    const QString old = MakeCompany("Old Archive");
    {
        Database archive(installation.ConnectionTo(old));
        archive.ChangeSettings(System, {{System.DatabaseType, "ARCH"}});
        ASSERT_TRUE(CreateMissingTable(archive, CompanyPath));
    }
    company.ChangeSettings(System, {{System.ArchiveDataPath, old}});
    const std::string archive =
        "The archive data path " + old.toStdString() + " holds an archive made by an earlier version";
    const QString asked = QString::fromStdString(archive) +
                          ", which does not name its company. Does this company take the archive over ?";

    const auto files = FileHashes(old.toStdString());
    prompts.WillAnswer(false);
    EXPECT_EQ(Refusal(company), archive + ", and this company has not taken it over. Please choose another folder.");
    EXPECT_THAT(prompts.TakeMessages(), testing::ElementsAre(asked));
    try {
        Database direct(installation.ConnectionTo(old));
        NoWatcher watcher;
        RunArchive(company, direct, {}, watcher);
        ADD_FAILURE() << "archived unasked";
    } catch (const UserError& error) {
        EXPECT_EQ(error.what(), archive + ", which does not name its company. Please choose another folder.");
    }
    EXPECT_EQ(FileHashes(old.toStdString()), files);

    prompts.WillAnswer(true);
    EXPECT_EQ(Run(company), ArchiveEnd::Completed);
    EXPECT_THAT(prompts.TakeMessages(), testing::ElementsAre(asked));
    EXPECT_EQ(Run(company), ArchiveEnd::Completed);
    EXPECT_THAT(prompts.TakeMessages(), testing::IsEmpty());

    const auto homeFolder = [](const QString& folder) {
        return "The archive data path " + folder.toStdString() +
               " is a home folder, which holds the list of companies. Please choose another folder.";
    };
    Company theirs(installation.ConnectionTo(MakeCompany("Theirs")), prompts);
    theirs.ChangeSettings(System, {{System.ArchiveDataPath, old}});
    EXPECT_EQ(Refusal(theirs), homeFolder(old));
    const QString otherHome = JoinPath(home, "Other Home");
    Installation::Create(otherHome, "");
    company.ChangeSettings(System, {{System.ArchiveDataPath, otherHome}});
    EXPECT_EQ(Refusal(company), homeFolder(otherHome));
    EXPECT_THAT(prompts.TakeMessages(), testing::IsEmpty());
}

}  // namespace
}  // namespace kovra
