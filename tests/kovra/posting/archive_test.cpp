// Moving old data into the archive company.

#include <QDir>
#include <QFileInfo>
#include <filesystem>
#include <latch>
#include <map>
#include <set>
#include <thread>

#include "engine/components/database.h"
#include "engine/components/session.h"
#include "engine/components/table.h"
#include "kovra/posting/archive/archive_copier.h"
#include "kovra/posting/archive/archive_run.h"
#include "kovra/procs/documents/document_kinds.h"
#include "kovra/procs/setup/create_company.h"
#include "kovra/procs/setup/installation.h"
#include "kovra/schema/company_list_table.h"
#include "platform/core/paths.h"
#include "tests/support/company/company_fixture.h"
#include "tests/support/engine/faulty_file_system.h"
#include "tests/support/files/temp_folder.h"

namespace kovra {
namespace {

using namespace testing_support;

// Every row of every table, as text.
using Snapshot = std::map<QString, std::set<QString>>;

Snapshot RowsOf(Database& database) {
    Snapshot rows;
    for (const QString& name : database.Session().GetTableNames(database.Component().DatabaseName())) {
        dovudu::TDOVUDUTable table(database.Component(), name);
        table.Open();
        std::set<QString>& texts = rows[name.toLower()];
        for (table.First(); !table.Eof(); table.Next()) {
            QStringList fields;
            for (const Field* field : table.Fields())
                fields << field->Name() + '=' + field->AsValue().AsString();
            texts.insert(fields.join('|'));
        }
    }
    return rows;
}

// The rows of `before` that neither `live` nor `archive` holds as they were.
std::vector<QString> Lost(const Snapshot& before, const Snapshot& live, const Snapshot& archive) {
    std::vector<QString> lost;
    for (const auto& [table, rows] : before) {
        for (const QString& row : rows) {
            const auto holds = [&](const Snapshot& snapshot) {
                const auto found = snapshot.find(table);
                return found != snapshot.end() && found->second.contains(row);
            };
            if (!holds(live) && !holds(archive))
                lost.push_back(table + ": " + row);
        }
    }
    return lost;
}

class QuietWatcher : public ArchiveWatcher {
public:
    void Overall(const QString& label, int) override { labels.push_back(label); }
    void StepOverall() override {}
    void Current(const QString&, int) override {}
    void StepCurrent() override {}
    bool Cancelled() override { return cancelAfter >= 0 && ++asked > cancelAfter; }

    std::vector<QString> labels;
    int cancelAfter = -1;
    int asked = 0;
};

// What a company that has traded for a while may archive, and what it must keep.
struct OldData {
    explicit OldData(Company& company)
        : oldCustomer(AddCustomer(company, "Old Customer", {{Debtors.Archive, true}})),
          estimating(AddCustomer(company, "Estimating", {{Debtors.Archive, true}})),
          oldSupplier(AddSupplier(company, "Old Supplier", {{Creditors.Archive, true}})),
          noShades(AddItem(company, {.description = "Gone", .shades = {}, .more = {{Stock.Archive, true}}})),
          withShade(AddItem(company, {.description = "Kept", .more = {{Stock.Archive, true}}})),
          deleted{AddDocument(company, TranKind::DeletedOrder, Date(2023, 5, 2))},
          recent{AddDocument(company, TranKind::DeletedOrder, Date(2024, 3, 1))} {
        AddEstimate(company, estimating, {TextLine("Measure up", 40)});
        clientId = oldCustomer;  // a client of the same number, whose contacts share the table
        for (const auto& [kind, time] : {std::pair{"D", Time(9, 0)}, {"C", Time(9, 30)}}) {
            company.Insert(DebtorContact, {{DebtorContact.DebtorId, oldCustomer},
                                           {DebtorContact.ContactDate, Date(2023, 4, 1)},
                                           {DebtorContact.ContactTime, time},
                                           {DebtorContact.ContactType, kind}});
        }
    }

    static TranKey AddDocument(Company& company, const char* kind, Date finalised) {
        static int number = 900;
        const TranKey key{++number, kind};
        company.Insert(Tran, {{Tran.TranNo, key.no}, {Tran.TranType, key.type}, {Tran.FinalisedDate, finalised}});
        company.Insert(TranDetail, {{TranDetail.TranNo, key.no},
                                    {TranDetail.TranType, key.type},
                                    {TranDetail.LineNo, 1},
                                    {TranDetail.StockId, kTextItem}});
        return key;
    }

    int oldCustomer, estimating, oldSupplier, noShades, withShade;
    TranKey deleted, recent;
    int clientId = 0;
};

class Archiving : public CompanyTest {
protected:
    Archiving() {
        QDir().mkpath(archiveFolder);
        company.ChangeSettings(System, {{System.ArchiveDataPath, archiveFolder}});
    }

    ArchiveChoices UpTo(Date date) {
        ArchiveChoices choices;
        choices.finalisedBefore = date;
        return choices;
    }

    const QString archiveFolder = QDir(companyFolder).filePath("../Archive");
};

TEST_F(Archiving, OldAndMarkedRowsMoveAndTheRestStays) {
    const OldData data(company);
    const Snapshot before = RowsOf(company);
    QuietWatcher watcher;
    const auto archive = OpenArchive(company);
    ASSERT_EQ(RunArchive(company, *archive, UpTo(Date(2023, 12, 31)), watcher), ArchiveEnd::Completed);

    EXPECT_EQ(watcher.labels.front(), "Overall  (Archive Operation)");
    EXPECT_EQ(watcher.labels.back(), kArchiveSteps[6]);
    EXPECT_EQ(archive->Setting(System.DatabaseType), "ARCH");
    EXPECT_EQ(company.Setting(System.DatabaseType), "LIVE");
    EXPECT_THAT(Lost(before, RowsOf(company), RowsOf(*archive)), testing::IsEmpty());

    struct Expected {
        const char* what;
        bool live;
        bool archived;
    };
    for (const Expected& row : {
             Expected{"old customer", company.Exists(Debtors, {data.oldCustomer}),
                      archive->Exists(Debtors, {data.oldCustomer})},
             {"its contact", company.Exists(DebtorContact, {data.oldCustomer, Date(2023, 4, 1), Time(9, 0)}),
              archive->Exists(DebtorContact, {data.oldCustomer, Date(2023, 4, 1), Time(9, 0)})},
             {"customer with an estimate", company.Exists(Debtors, {data.estimating}), true},
             {"old supplier", company.Exists(Creditors, {data.oldSupplier}),
              archive->Exists(Creditors, {data.oldSupplier})},
             {"item without shades", company.Exists(Stock, {data.noShades}), archive->Exists(Stock, {data.noShades})},
             {"item with a shade", company.Exists(Stock, {data.withShade}), true},
             {"old deleted order", company.Exists(Tran, data.deleted), archive->Exists(TranDetail, data.deleted)},
             {"recent deleted order", company.Exists(Tran, data.recent), true},
         }) {
        SCOPED_TRACE(row.what);
        EXPECT_TRUE(row.archived);
    }
    EXPECT_FALSE(company.Exists(Debtors, {data.oldCustomer}));
    EXPECT_FALSE(company.Exists(DebtorContact, {data.oldCustomer, Date(2023, 4, 1), Time(9, 0)}));
    EXPECT_TRUE(company.Exists(DebtorContact, {data.clientId, Date(2023, 4, 1), Time(9, 30)}))
        << "a client's contact is not the customer's";
    EXPECT_TRUE(company.Exists(Debtors, {data.estimating}));
    EXPECT_FALSE(company.Exists(Creditors, {data.oldSupplier}));
    EXPECT_FALSE(company.Exists(Stock, {data.noShades}));
    EXPECT_TRUE(company.Exists(Stock, {data.withShade}));
    EXPECT_FALSE(company.Exists(Tran, data.deleted) || company.Exists(TranDetail, data.deleted));
    EXPECT_TRUE(company.Exists(Tran, data.recent));
    EXPECT_TRUE(BooksAreInOrder());

    // A second run overwrites what the archive has, and keeps what only it has.
    company.Find(Debtors, {data.estimating}).Update({{Debtors.Town, "Hobart"}});
    ASSERT_EQ(RunArchive(company, *archive, UpTo(Date(2023, 12, 31)), watcher), ArchiveEnd::Completed);
    EXPECT_EQ(archive->Lookup(Debtors.Town, {data.estimating}), "Hobart");
    EXPECT_TRUE(archive->Exists(Debtors, {data.oldCustomer}));
}

TEST_F(Archiving, NoArchiveIsOpenedWithoutAFolderOrOnTheCompanyOrItsHome) {
    const QString home = installation.HomeFolder();
    struct Case {
        QString folder;
        QString message;
    };
    for (const Case& c : {Case{"", "The archive data path has not been set in the system options."},
                          Case{companyFolder,
                               "The archive data path is the folder of this company. Please choose "
                               "another folder."},
                          Case{home, "The archive data path " + home +
                                         " is a home folder, which holds the list of companies. Please choose "
                                         "another folder."}}) {
        SCOPED_TRACE(c.folder.toStdString());
        company.ChangeSettings(System, {{System.ArchiveDataPath, c.folder}});
        const auto before = c.folder.isEmpty() ? decltype(FileHashes({})){} : FileHashes(c.folder.toStdString());
        try {
            OpenArchive(company);
            ADD_FAILURE() << c.message.toStdString();
        } catch (const UserError& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), c.message);
        }
        if (!c.folder.isEmpty()) {
            EXPECT_EQ(FileHashes(c.folder.toStdString()), before);
        }
    }
}

// Another company of the same home, one of its archives, and a company that the home does not list: none of them
// may become this company's archive.
TEST_F(Archiving, NoArchiveIsOpenedOnAnotherCompany) {
    const QString home = installation.HomeFolder();
    AddCustomer(company, "Ours");
    const auto makeCompany = [&](const QString& name, const QString& type, bool listed) {
        const QString folder = JoinPath(home, name);
        CreateCompany(installation.ConnectionTo(folder), {.name = name, .ledgerMonth = Today()});
        Database other(installation.ConnectionTo(folder));
        Transaction transaction(other);
        other.Insert(Debtors, {{Debtors.DebtorId, 1}, {Debtors.Company, "Theirs"}});
        other.All(System).Update({{System.DatabaseType, type == "ARCHIVE" ? "ARCH" : "LIVE"}});
        transaction.Commit();
        if (listed)
            installation.AddCompany({name, folder, type});
        return folder;
    };
    const struct {
        QString folder;
        QString message;
    } cases[] = {
        {makeCompany("Other", "LIVE", true), " is the folder of the company Other."},
        {makeCompany("Other - Archive", "ARCHIVE", true), " is the folder of the company Other - Archive."},
        {makeCompany("Unlisted", "LIVE", false), " holds a company that is not an archive of this company."},
    };
    for (const auto& [folder, message] : cases) {
        SCOPED_TRACE(folder.toStdString());
        // What saving the options lists when the path is set.
        installation.AddCompany({"Test Company - Archive", folder, "ARCHIVE"});
        company.ChangeSettings(System, {{System.ArchiveDataPath, folder}});
        Database other(installation.ConnectionTo(folder));
        const Snapshot before = RowsOf(other);
        try {
            OpenArchive(company);
            ADD_FAILURE() << "opened";
        } catch (const UserError& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()),
                      "The archive data path " + folder + message + " Please choose another folder.");
        }
        EXPECT_EQ(RowsOf(other), before);
        EXPECT_EQ(other.Lookup(Debtors.Company, {1}), "Theirs");
        Database list({home});
        list.Find(CompanyPath, {QString("Test Company - Archive")}).Delete();
    }

    // The folder of this company's own archive, as the options list it, opens; so does one that a copy stopped
    // before marking.
    installation.AddCompany({"Test Company - Archive", archiveFolder, "ARCHIVE"});
    company.ChangeSettings(System, {{System.ArchiveDataPath, archiveFolder}});
    {
        const auto archive = OpenArchive(company);
        ArchiveCopier(company, *archive).CopyTable("System", {});
        EXPECT_EQ(archive->Setting(System.DatabaseType), "LIVE");
    }
    const auto archive = OpenArchive(company);
    QuietWatcher watcher;
    EXPECT_EQ(RunArchive(company, *archive, UpTo(Date(2023, 12, 31)), watcher), ArchiveEnd::Completed);
    EXPECT_EQ(archive->Setting(System.DatabaseType), "ARCH");
    EXPECT_NO_THROW(OpenArchive(company));
}

// The kinds of documents that go, finalised before the date: the deleted estimates, orders, customer credits, purchase
// orders, supplier credits and problem costings always, and with each check its own kinds; a paid invoice only.
TEST_F(Archiving, EachCheckTakesItsKindsOfDocuments) {
    const QStringList deleted{"DES", "DOR", "DDC", "DPO", "DCC", "DPC"};
    struct Case {
        const char* ticked;
        ArchiveChoices choices;
        QStringList gone;
    };
    const auto only = [this](bool ArchiveChoices::*check) {
        ArchiveChoices choices = UpTo(Date(2023, 12, 31));
        choices.invoices = choices.purchaseOrders = choices.payments = choices.credits = choices.adjustments = false;
        if (check)
            choices.*check = true;
        return choices;
    };
    const Case cases[] = {
        {"none", only(nullptr), {}},
        {"invoices", only(&ArchiveChoices::invoices), deleted + QStringList{"LIN paid"}},
        {"purchase orders", only(&ArchiveChoices::purchaseOrders), deleted + QStringList{"FPO"}},
        {"credits", only(&ArchiveChoices::credits), deleted + QStringList{"FDC", "FCC"}},
        {"payments", only(&ArchiveChoices::payments), deleted + QStringList{"FDP", "FCP"}},
        {"adjustments", only(&ArchiveChoices::adjustments), deleted + QStringList{"FDA", "FCA"}},
    };
    int number = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ticked);
        // A document of every state of every kind, and an invoice still owed.
        std::map<QString, TranKey> documents;
        for (const DocumentKind* kind : DocumentKinds()) {
            for (const KindState* state : {&kind->live, &kind->final, &kind->deleted}) {
                if (state->letters)
                    documents.emplace(state->letters, TranKey{++number, state->letters});
            }
        }
        documents[TranKind::Invoice + QString(" paid")] = documents.at(TranKind::Invoice);
        documents[TranKind::Invoice] = {++number, TranKind::Invoice};
        for (const auto& [label, key] : documents) {
            company.Insert(Tran, {{Tran.TranNo, key.no},
                                  {Tran.TranType, key.type},
                                  {Tran.FinalisedDate, Date(2023, 6, 1)},
                                  {Tran.FullyPaid, label.endsWith(" paid")}});
        }
        QuietWatcher watcher;
        ASSERT_EQ(RunArchive(company, *OpenArchive(company), c.choices, watcher), ArchiveEnd::Completed);
        QStringList gone;
        for (const auto& [label, key] : documents) {
            if (!company.Exists(Tran, key))
                gone << label;
        }
        QStringList expected = c.gone;
        expected.sort();
        EXPECT_EQ(gone, expected);
    }
}

// An archive says which company made it, so that another company whose folder the home no longer lists, or another
// installation's on a shared drive, cannot take it over: by its record, or by its System rows when the record is
// gone. A record that cannot be read refuses. One made before it said so is archived into as before, and its first
// run claims it.
TEST_F(Archiving, AnArchiveIsRefusedToEveryCompanyButTheOneThatMadeIt) {
    const QString home = QFileInfo(installation.HomeFolder()).canonicalFilePath();
    const auto makeCompany = [&](const QString& name) {
        const QString folder = JoinPath(home, name);
        CreateCompany(installation.ConnectionTo(folder), {.name = name, .ledgerMonth = Today()});
        return folder;
    };
    const OldData data(company);
    const QString theirArchive = JoinPath(home, "Their Archive");
    const QString theirFolder = makeCompany("Theirs");
    QDir().mkpath(theirArchive);
    {
        Company theirs(installation.ConnectionTo(theirFolder), prompts);
        theirs.Insert(Debtors, {{Debtors.DebtorId, data.oldCustomer}, {Debtors.Company, "Theirs"}});
        theirs.ChangeSettings(System, {{System.ArchiveDataPath, theirArchive}});
        QuietWatcher watcher;
        ASSERT_EQ(RunArchive(theirs, *OpenArchive(theirs), {}, watcher), ArchiveEnd::Completed);
    }

    const std::string record = JoinPath(theirArchive, "KovraArchive.ini").toStdString();
    const QString unreadable = "The archive data path " + theirArchive +
                               " cannot be used: the record of its company, " + QString::fromStdString(record) +
                               ", cannot be read. Please choose another folder.";
    const QString named = "The archive data path " + theirArchive +
                          " holds the archive of another company, in the folder " + theirFolder +
                          ". Please choose another folder.";
    const auto write = [&](std::string text) { return [&record, text] { WriteFile(record, text); }; };
    const struct {
        const char* record;
        std::function<void()> change;
        QString message;
    } cases[] = {
        {"as it is", [] {}, named},
        {"deleted", [&] { std::filesystem::remove(record); }, named},  // the archive's System rows name their folder
        {"emptied", write(""), unreadable},
        {"junk", write("\x01\xfe\n=\n["), unreadable},
        {"under another section", write("[Archiv]\nCompany=" + companyFolder.toStdString() + "\n"), unreadable},
    };
    company.ChangeSettings(System, {{System.ArchiveDataPath, theirArchive}});
    for (const auto& c : cases) {
        SCOPED_TRACE(c.record);
        c.change();
        const QString& message = c.message;
        const auto archived = FileHashes(theirArchive.toStdString());
        const auto theirs = FileHashes(theirFolder.toStdString());
        for (const bool opened : {false, true}) {
            try {
                QuietWatcher watcher;
                if (opened)
                    RunArchive(company, *OpenArchive(company), UpTo(Date(2023, 12, 31)), watcher);
                else if (Database direct(installation.ConnectionTo(theirArchive)); true)
                    RunArchive(company, direct, UpTo(Date(2023, 12, 31)), watcher);
                ADD_FAILURE() << "archived";
            } catch (const UserError& error) {
                EXPECT_EQ(QString::fromUtf8(error.what()), message);
            }
        }
        EXPECT_EQ(FileHashes(theirArchive.toStdString()), archived);
        EXPECT_EQ(FileHashes(theirFolder.toStdString()), theirs);
    }
    EXPECT_EQ(Database(installation.ConnectionTo(theirArchive)).Lookup(Debtors.Company, {data.oldCustomer}), "Theirs");
    EXPECT_TRUE(company.Exists(Debtors, {data.oldCustomer}));

    // An archive of an earlier version has no record; this company's own stays open to it from the first run on, and
    // is its own from then on.
    const QString oldArchive = makeCompany("Old Archive");
    Database(installation.ConnectionTo(oldArchive)).ChangeSettings(System, {{System.DatabaseType, "ARCH"}});
    for (const QString& folder : {oldArchive, archiveFolder}) {
        SCOPED_TRACE(folder.toStdString());
        company.ChangeSettings(System, {{System.ArchiveDataPath, folder}});
        QuietWatcher watcher;
        ASSERT_EQ(RunArchive(company, *OpenArchive(company), UpTo(Date(2023, 12, 31)), watcher), ArchiveEnd::Completed);
        EXPECT_EQ(Database(installation.ConnectionTo(folder)).Lookup(Debtors.Company, {data.estimating}), "Estimating");
        EXPECT_NO_THROW(OpenArchive(company));
    }
    Company theirs(installation.ConnectionTo(theirFolder), prompts);
    theirs.ChangeSettings(System, {{System.ArchiveDataPath, oldArchive}});
    const auto claimed = FileHashes(oldArchive.toStdString());
    try {
        OpenArchive(theirs);
        ADD_FAILURE() << "opened";
    } catch (const UserError& error) {
        EXPECT_EQ(QString::fromUtf8(error.what()),
                  "The archive data path " + oldArchive + " holds the archive of another company, in the folder " +
                      QFileInfo(companyFolder).canonicalFilePath() + ". Please choose another folder.");
    }
    EXPECT_EQ(FileHashes(oldArchive.toStdString()), claimed);
}

// A restore lands in a new folder, and a company may be moved: neither splits the archive. The record names the
// folder that made the archive; while that folder holds a company the archive stays its, and once it holds none the
// company is asked whether it takes the archive over.
TEST_F(Archiving, AMovedCompanyTakesItsArchiveBackAndARestoredCopyDoesNot) {
    const QString home = QFileInfo(installation.HomeFolder()).canonicalFilePath();
    const QString shop = JoinPath(home, "Shop"), moved = JoinPath(home, "Moved Shop"),
                  restored = JoinPath(home, "Restored Shop"), archive = JoinPath(home, "Shop Archive");
    QDir().mkpath(archive);
    CreateCompany(installation.ConnectionTo(shop), {.name = "Shop", .ledgerMonth = Today()});
    const auto archiveFrom = [&](const QString& folder) {
        Company shopCompany(installation.ConnectionTo(folder), prompts);
        shopCompany.ChangeSettings(System, {{System.ArchiveDataPath, archive}});
        QuietWatcher watcher;
        return RunArchive(shopCompany, *OpenArchive(shopCompany), {}, watcher);
    };
    // Neither the archive nor the company that still owns it is touched.
    const auto refused = [&](const QString& folder, const QString& message, const QString& owner) {
        SCOPED_TRACE(folder.toStdString());
        const auto archived = FileHashes(archive.toStdString());
        const auto owned = FileHashes(owner.toStdString());
        try {
            archiveFrom(folder);
            ADD_FAILURE() << "archived";
        } catch (const UserError& error) {
            EXPECT_EQ(QString::fromUtf8(error.what()), "The archive data path " + archive + message);
        }
        EXPECT_EQ(FileHashes(archive.toStdString()), archived);
        EXPECT_EQ(FileHashes(owner.toStdString()), owned);
    };
    ASSERT_EQ(archiveFrom(shop), ArchiveEnd::Completed);

    std::filesystem::copy(shop.toStdString(), restored.toStdString(), std::filesystem::copy_options::recursive);
    refused(restored,
            " holds the archive of another company, in the folder " + shop + ". Please choose another folder.", shop);
    EXPECT_THAT(prompts.TakeMessages(), testing::IsEmpty());

    ASSERT_TRUE(QDir().rename(shop, moved));
    const QString left = " holds the archive of the company in the folder " + shop;
    prompts.WillAnswer(false);
    refused(moved, left + ", and this company has not taken it over. Please choose another folder.", restored);
    EXPECT_THAT(prompts.TakeMessages(),
                testing::ElementsAre("The archive data path " + archive + left +
                                     ", which no longer holds a company. Does this company take the archive over ?"));
    prompts.WillAnswer(true);
    EXPECT_EQ(archiveFrom(moved), ArchiveEnd::Completed);
    EXPECT_EQ(prompts.TakeMessages().size(), 1);

    // From then on the archive is the moved company's, without a question, and the restored copy is still refused.
    EXPECT_EQ(archiveFrom(moved), ArchiveEnd::Completed);
    EXPECT_THAT(prompts.TakeMessages(), testing::IsEmpty());
    refused(restored,
            " holds the archive of another company, in the folder " + moved + ". Please choose another folder.", moved);
}

// The home list keeps an archive's entry under the name that its company had when the options set the path, and a
// renamed company is listed anew by Browse. Renamed, the company is asked for its archive as a moved one is, and takes
// it back; a copy restored under another name is refused while the folder that the record names holds the company,
// naming that folder.
TEST_F(Archiving, ARenamedCompanyTakesItsListedArchiveBackAndACopyUnderAnotherNameDoesNot) {
    const QString home = QFileInfo(installation.HomeFolder()).canonicalFilePath();
    const QString floors = JoinPath(home, "co/Bayview Floors"), moved = JoinPath(home, "co/Bayview Moved"),
                  copy = JoinPath(home, "co/Bayview Copy"), archive = JoinPath(home, "arch/Bayview");
    QDir().mkpath(archive);
    QDir().mkpath(JoinPath(home, "co"));
    CreateCompany(installation.ConnectionTo(floors), {.name = "Bayview Floors", .ledgerMonth = Today()});
    installation.AddCompany({"Bayview Floors", floors});
    installation.AddCompany({"Bayview Floors - Archive", archive, "ARCHIVE"});
    const auto archiveFrom = [&](const QString& folder) {
        installation.AddCompany({FileNameOf(folder), folder});
        Company bayview(installation.ConnectionTo(folder), prompts);
        bayview.ChangeSettings(System, {{System.ArchiveDataPath, archive}});
        QuietWatcher watcher;
        return RunArchive(bayview, *OpenArchive(bayview), {}, watcher);
    };
    const auto refusal = [&](const QString& folder) {
        const auto archived = FileHashes(archive.toStdString());
        try {
            archiveFrom(folder);
        } catch (const UserError& error) {
            EXPECT_EQ(FileHashes(archive.toStdString()), archived);
            return std::string(error.what());
        }
        return std::string("archived");
    };
    const auto another = [&](const QString& owner) {
        return ("The archive data path " + archive + " holds the archive of another company, in the folder " + owner +
                ". Please choose another folder.")
            .toStdString();
    };
    ASSERT_EQ(archiveFrom(floors), ArchiveEnd::Completed);
    std::filesystem::copy(floors.toStdString(), copy.toStdString(), std::filesystem::copy_options::recursive);
    EXPECT_EQ(refusal(copy), another(floors));
    EXPECT_THAT(prompts.TakeMessages(), testing::IsEmpty());

    ASSERT_TRUE(QDir().rename(floors, moved));
    prompts.WillAnswer(true);
    EXPECT_EQ(archiveFrom(moved), ArchiveEnd::Completed);
    EXPECT_THAT(
        prompts.TakeMessages(),
        testing::ElementsAre("The archive data path " + archive + " holds the archive of the company in the folder " +
                             floors + ", which no longer holds a company. Does this company take the archive over ?"));
    EXPECT_EQ(archiveFrom(moved), ArchiveEnd::Completed);
    EXPECT_THAT(prompts.TakeMessages(), testing::IsEmpty());
    EXPECT_EQ(refusal(copy), another(moved));
    EXPECT_THAT(prompts.TakeMessages(), testing::IsEmpty());
}

// The run copies every table, so the archive of a company whose folder holds a list of companies, as a home folder
// does, holds one too. It stays this company's archive; to another company it is a home folder.
TEST_F(Archiving, TheArchiveOfACompanyKeptInAHomeFolderStaysItsArchive) {
    ASSERT_TRUE(CreateMissingTable(company, CompanyPath));
    const OldData data(company);
    QuietWatcher watcher;
    ASSERT_EQ(RunArchive(company, *OpenArchive(company), UpTo(Date(2023, 12, 31)), watcher), ArchiveEnd::Completed);
    ASSERT_TRUE(HasTable(archiveFolder, CompanyPath));

    company.Find(Debtors, {data.estimating}).Update({{Debtors.Town, "Hobart"}});
    ASSERT_EQ(RunArchive(company, *OpenArchive(company), UpTo(Date(2023, 12, 31)), watcher), ArchiveEnd::Completed);
    EXPECT_EQ(Database(installation.ConnectionTo(archiveFolder)).Lookup(Debtors.Town, {data.estimating}), "Hobart");

    const QString theirFolder = JoinPath(installation.HomeFolder(), "Theirs");
    CreateCompany(installation.ConnectionTo(theirFolder), {.name = "Theirs", .ledgerMonth = Today()});
    Company theirs(installation.ConnectionTo(theirFolder), prompts);
    theirs.ChangeSettings(System, {{System.ArchiveDataPath, archiveFolder}});
    try {
        OpenArchive(theirs);
        ADD_FAILURE() << "opened";
    } catch (const UserError& error) {
        EXPECT_EQ(error.what(),
                  "The archive data path " + NormalizePath(archiveFolder).toStdString() +
                      " is a home folder, which holds the list of companies. Please choose another folder.");
    }
}

// Two companies claim one archive of an earlier version (tables, no record, no company in its System rows) at the same
// moment, each archiving a customer of the same number. The run that holds the folder first archives; the other
// writes nothing, in the archive or in its company, and names the folder of the first.
TEST_F(Archiving, OfTwoCompaniesThatClaimOneArchiveAtOnceOnlyOneWritesThere) {
    const QString home = QFileInfo(installation.HomeFolder()).canonicalFilePath();
    const QString folders[2] = {QFileInfo(companyFolder).canonicalFilePath(), JoinPath(home, "Theirs")};
    CreateCompany(installation.ConnectionTo(folders[1]), {.name = "Theirs", .ledgerMonth = Today()});
    for (int round = 0; round < 20; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const QString archive = JoinPath(home, "Old Archive " + QString::number(round));
        CreateCompany(installation.ConnectionTo(archive), {.name = "Old", .ledgerMonth = Today()});
        Database(installation.ConnectionTo(archive)).ChangeSettings(System, {{System.DatabaseType, "ARCH"}});
        const int customer = 700 + round;
        Snapshot before[2];
        for (int i = 0; i < 2; ++i) {
            Company each(installation.ConnectionTo(folders[i]), prompts);
            each.Insert(
                Debtors,
                {{Debtors.DebtorId, customer}, {Debtors.Company, FileNameOf(folders[i])}, {Debtors.Archive, true}});
            each.ChangeSettings(System, {{System.ArchiveDataPath, archive}});
            before[i] = RowsOf(each);
        }

        std::optional<ArchiveEnd> ends[2];
        QString refusals[2];
        std::latch together(2);
        std::vector<std::thread> runs;
        for (int i = 0; i < 2; ++i) {
            runs.emplace_back([&, i] {
                std::unique_ptr<Company> each;
                std::unique_ptr<Database> opened;
                try {
                    each = std::make_unique<Company>(installation.ConnectionTo(folders[i]), prompts);
                    opened = OpenArchive(*each);
                } catch (const std::exception& error) {
                    refusals[i] = QString::fromUtf8(error.what());
                }
                together.arrive_and_wait();
                try {
                    QuietWatcher watcher;
                    if (opened)
                        ends[i] = RunArchive(*each, *opened, {}, watcher);
                } catch (const std::exception& error) {
                    refusals[i] = QString::fromUtf8(error.what());
                }
            });
        }
        for (std::thread& run : runs)
            run.join();

        ASSERT_NE(ends[0].has_value(), ends[1].has_value())
            << refusals[0].toStdString() << " / " << refusals[1].toStdString();
        const int winner = ends[0] ? 0 : 1, loser = 1 - winner;
        EXPECT_EQ(ends[winner], ArchiveEnd::Completed);
        EXPECT_THAT(refusals[loser].toStdString(),
                    testing::StartsWith(("The archive data path " + archive).toStdString()));
        EXPECT_THAT(refusals[loser].toStdString(),
                    testing::HasSubstr((" the folder " + folders[winner] + ". ").toStdString()));
        Database archived(installation.ConnectionTo(archive));
        EXPECT_EQ(archived.Lookup(Debtors.Company, {customer}), FileNameOf(folders[winner]));
        const Snapshot inArchive = RowsOf(archived);
        for (int i = 0; i < 2; ++i) {
            Database live(installation.ConnectionTo(folders[i]));
            const Snapshot after = RowsOf(live);
            if (i == loser) {
                EXPECT_EQ(after, before[i]);
            }
            EXPECT_THAT(Lost(before[i], after, inArchive), testing::IsEmpty()) << folders[i].toStdString();
        }
    }
}

TEST_F(Archiving, ACancelledCopyLeavesTheCompanyAsItWas) {
    const OldData data(company);
    const Snapshot before = RowsOf(company);
    QuietWatcher watcher;
    watcher.cancelAfter = 3;
    const auto archive = OpenArchive(company);
    EXPECT_EQ(RunArchive(company, *archive, UpTo(Date(2023, 12, 31)), watcher), ArchiveEnd::Cancelled);
    EXPECT_EQ(RowsOf(company), before);
    EXPECT_LT(RowsOf(*archive).size(), before.size()) << "the copy stopped";
}

// The faults come first, since they must be in place before the company opens its files. They are only on writes and
// flushes, so the engine may watch the headers: a read then takes no lock, which makes the many rounds quick.
struct WithFaults {
    FaultyFileSystem faults{FaultyFileSystem::Headers::Watched};
};

class ArchivingOnAFailingDisk : protected WithFaults, public Archiving {};

// Arms a fault when the run reaches a stage: the copy, or the deletions.
class FaultArmingWatcher : public QuietWatcher {
public:
    FaultArmingWatcher(FaultyFileSystem& faults, const QString& stage, int nth)
        : faults(faults), stage(stage), nth(nth) {}
    void Overall(const QString& label, int total) override {
        QuietWatcher::Overall(label, total);
        if (label == stage)
            faults.FailCall(FaultyFileSystem::kWrite | FaultyFileSystem::kFlush, nth);
    }
    FaultyFileSystem& faults;
    QString stage;
    int nth;
};

// Every write of the deletions fails in turn; those of the copy, which deletes nothing, at growing distances.
TEST_F(ArchivingOnAFailingDisk, WhicheverWriteFailsNoRowIsLostAndTheBooksBalance) {
    struct Stage {
        QString label;
        std::function<int(int)> next;
    };
    for (const Stage& stage : {Stage{kArchiveSteps[0], [](int nth) { return nth + 1; }},
                               Stage{"Overall  (Archive Operation)", [](int nth) { return nth * 3; }}}) {
        int nth = 1;
        for (;; nth = stage.next(nth)) {
            SCOPED_TRACE(stage.label.toStdString() + ", write " + std::to_string(nth));
            const OldData data(company);
            const auto archive = OpenArchive(company);
            const Snapshot before = RowsOf(company);

            FaultArmingWatcher watcher(faults, stage.label, nth);
            bool reported = false;
            try {
                RunArchive(company, *archive, UpTo(Date(2023, 12, 31)), watcher);
            } catch (const std::exception&) {
                reported = true;
            }
            faults.Disarm();
            ASSERT_EQ(reported, faults.Failed());
            ASSERT_THAT(Lost(before, RowsOf(company), RowsOf(*archive)), testing::IsEmpty());
            ASSERT_TRUE(BooksAreInOrder());
            if (!reported)
                break;
        }
        EXPECT_GT(nth, 20) << stage.label.toStdString();
    }
}

}  // namespace
}  // namespace kovra
