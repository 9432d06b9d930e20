/*
 * Tests the backup of a company into one zip archive and its restore into another folder, first
 * through BackUpCompany and RestoreCompany, then through the window, and last in the program run
 * as a process of its own. Archives that must be refused are built here with libzip, or made by
 * taking files out of a real backup. Two rules run through the restore tests: a refusal leaves the
 * target folder as it was, and a target that already holds something is not written to. Restored
 * companies are opened afresh to count their customers.
 */
#include "tools/sollen/backup.h"

#include <gmock/gmock.h>
#include <zip.h>

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <algorithm>

#include "tests/support/files/locations.h"
#include "tests/support/office/office_fixture.h"
#include "tools/sollen/backup_window.h"

namespace testing_support {
namespace {

using namespace kovra;
using testing::HasSubstr;

// An archive of files that each hold one character.
void MakeZip(const QString& path, const QStringList& names) {
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    // zip_source_buffer does not copy the text, and the archive is written only in zip_close, so
    // the buffer has to live until then.
    static const char text[] = "x";
    for (const QString& name : names)
        zip_file_add(archive, name.toUtf8().constData(), zip_source_buffer(archive, text, 1, 0), 0);
    ASSERT_EQ(zip_close(archive), 0);
}

// A copy of the archive without the files of these tables, all but the password kept.
QString Without(const QString& zip, const QStringList& tables) {
    const QString copy = QFileInfo(zip).path() + "/without " + tables.join(' ') + ".zip";
    // QFile::copy does not overwrite, so a copy of the same name has to go first.
    QFile::remove(copy);
    EXPECT_TRUE(QFile::copy(zip, copy));
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(copy).constData(), 0, &error);
    EXPECT_NE(archive, nullptr);
    int dropped = 0;
    // zip_delete only marks an entry until the archive is closed: the count and the other indexes
    // stay as they are, so the loop need not step back after a deletion.
    for (zip_int64_t index = 0; index < zip_get_num_entries(archive, 0); ++index) {
        if (tables.contains(QFileInfo(zip_get_name(archive, index, 0)).completeBaseName(), Qt::CaseInsensitive)) {
            EXPECT_EQ(zip_delete(archive, index), 0);
            ++dropped;
        }
    }
    // A table may have more than one file, so there can be more deletions than tables; fewer mean
    // that some table had no file in the archive.
    EXPECT_GE(dropped, tables.size());
    EXPECT_EQ(zip_close(archive), 0);
    return copy;
}

// The tables that came with the latest layout, by the version that each declaration stamps its table with.
QStringList TablesOfTheLatestLayout() {
    // Takes two passes, since the highest version is known only after the first: of tables at 3, 5
    // and 5, the last two are returned.
    int latest = 0;
    for (const TableSchema* table : CompanyTables())
        latest = std::max(latest, table->Properties().version);
    QStringList names;
    for (const TableSchema* table : CompanyTables()) {
        if (table->Properties().version == latest)
            names << table->TableName();
    }
    return names;
}

class Backups : public CompanyTest {
protected:
    QString InHome(const QString& name) const { return QDir(companyFolder).filePath("../" + name); }
    Connection Into(const QString& folder) const { return installation.ConnectionTo(folder); }

    int CustomersIn(const QString& folder) {
        Database restored(installation.ConnectionTo(folder));
        return restored.All(Debtors).Count();
    }

    // What the message of a refusal says.
    template <typename Work>
    std::string Refusal(const Work& work) {
        // Only a UserError counts as a refusal; another exception leaves this method and fails the
        // test. The text for no refusal is one that no test expects.
        try {
            work();
        } catch (const UserError& error) {
            return error.what();
        }
        return "nothing was refused";
    }

    const QString zip = InHome("company.zip");
};

TEST_F(Backups, ABackupComesBackAsItWasWhenItWasMade) {
    AddCustomer(company, "Before");
    // Counted between the two additions: the backup must hold Before and not After, so the
    // restored copy has this number and the company, which the restore must not touch, has one
    // more.
    const int before = company.All(Debtors).Count();
    BackUpCompany(CompanyConnection(), zip, "open sesame");
    AddCustomer(company, "After");

    const QString folder = InHome("Restored");
    RestoreCompany(zip, Into(folder), "open sesame");
    EXPECT_TRUE(IsCompanyFolder(folder));
    EXPECT_EQ(CustomersIn(folder), before);
    EXPECT_EQ(CustomersIn(companyFolder), before + 1);
    EXPECT_TRUE(BooksAreInOrder());

    // Each file is encrypted, with AES-256.
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(zip).constData(), ZIP_RDONLY, &error);
    ASSERT_NE(archive, nullptr);
    zip_stat_t stat;
    // Only the first entry is looked at. Its encryption method can be read without the password.
    ASSERT_EQ(zip_stat_index(archive, 0, 0, &stat), 0);
    EXPECT_EQ(stat.encryption_method, ZIP_EM_AES_256);
    zip_discard(archive);
}

TEST_F(Backups, ARestoreRefusesACompanyFolderAWrongPasswordAndPathsOutOfItsFolder) {
    BackUpCompany(CompanyConnection(), zip, "right");
    EXPECT_EQ(Refusal([&] { RestoreCompany(zip, Into(companyFolder), "right"); }),
              ("The folder " + companyFolder + " already holds a company. Please choose a new folder to restore into.")
                  .toStdString());
    EXPECT_EQ(Refusal([&] { RestoreCompany(zip, Into(InHome("A")), {}); }),
              "This backup is protected by a password. Please enter it.");
    EXPECT_EQ(Refusal([&] { RestoreCompany(zip, Into(InHome("B")), "wrong"); }),
              "The password does not open this backup.");
    EXPECT_FALSE(QFileInfo::exists(InHome("A")));
    EXPECT_FALSE(QFileInfo::exists(InHome("B")));

    // Archives of other files: one that would write outside its folder, and one that is no backup at all.
    const QString evil = InHome("evil.zip");
    // The first two names let the archive pass as a backup, so that it is refused for its path and
    // nothing else. Restored into C, the last entry would land beside that folder, at the very
    // path checked below.
    MakeZip(evil, {"GrpColl.dat", "TranDetail.dat", "../escaped.txt"});
    EXPECT_EQ(Refusal([&] { RestoreCompany(evil, Into(InHome("C")), {}); }),
              "The backup holds a file outside its folder (../escaped.txt) and was not restored.");
    EXPECT_FALSE(QFile::exists(InHome("escaped.txt")));

    const QString notes = InHome("notes.zip");
    // A Debtors.dat alone does not make a backup; the names GrpColl.dat and TranDetail.dat, used
    // above, are missing here.
    MakeZip(notes, {"readme.txt", "Debtors.dat"});
    EXPECT_EQ(Refusal([&] { RestoreCompany(notes, Into(InHome("D")), {}); }),
              ("The file " + notes + " is no backup of a company, so nothing was restored.").toStdString());
    EXPECT_FALSE(QFileInfo::exists(InHome("D")));
}

TEST_F(Backups, AFailedRestoreLeavesTheFolderAsItFoundIt) {
    BackUpCompany(CompanyConnection(), zip, "right");
    // Files of the right names that are no tables, and an archive whose last entry cannot be made.
    const QString junk = InHome("junk.zip");
    MakeZip(junk, {"GrpColl.dat", "TranDetail.dat", "notes.txt"});
    const QString clash = InHome("clash.zip");
    // Stock.dat is first a file, and the last entry then needs a folder of that name. The failure
    // thus comes after three files could already be written, which the restore has to take away
    // again.
    MakeZip(clash, {"GrpColl.dat", "TranDetail.dat", "Stock.dat", "Stock.dat/notes.txt"});
    // A backup without tables that every company of its version has; the engine's own files are gone with them. Cog
    // came with a later layout, but so did tables that this backup holds.
    BackUpCompany(CompanyConnection(), InHome("plain.zip"));
    const QString noDebtors = Without(InHome("plain.zip"), {"Debtors"});
    const QString noUsers = Without(InHome("plain.zip"), {"Users", "Stock", "Cog"});
    const struct {
        QString archive;
        QString password;
        std::string refusal;
        QString tablePassword;  // of the home folder restored into, when not the installation's
    } failures[] = {
        {zip, "wrong", "The password does not open this backup."},
        {junk, {}, ("The tables of the backup " + junk + " cannot be opened, so nothing was restored.").toStdString()},
        {clash, {}, "could not be made."},
        // From another home folder: the security tables are encrypted with that one's table password.
        {zip, "right",
         ("The backup " + zip +
          " comes from another home folder: its tables do not open with the table password in this home folder's "
          "KovraInstallation.ini (Table under [Passwords]), so nothing was restored.")
             .toStdString(),
         "another home's"},
        {noDebtors,
         {},
         ("The backup " + noDebtors + " lacks the table Debtors of a company, so nothing was restored.").toStdString()},
        {noUsers, {}, "lacks the tables Cog, Stock, Users of a company, so nothing was restored."},
    };
    const QString missing = InHome("Missing");
    const QString empty = InHome("Empty");
    ASSERT_TRUE(QDir().mkpath(empty));
    const QString used = InHome("Used");
    ASSERT_TRUE(QDir().mkpath(used));
    QFile notes(QDir(used).filePath("notes.txt"));
    ASSERT_TRUE(notes.open(QIODevice::WriteOnly));
    notes.write("The user's own");
    notes.close();
    // Lists hidden and system files too, so that nothing left behind goes unseen.
    const auto entries = [](const QString& folder) {
        return QDir(folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    };

    // Each failure is tried on a folder that does not exist, which must not be made, and on an
    // empty one, which must stay and stay empty. All rows share the two folders, so a leftover
    // from one would disturb the next.
    for (const auto& failure : failures) {
        SCOPED_TRACE(failure.archive.toStdString());
        const auto into = [&](const QString& folder) {
            return failure.tablePassword.isEmpty() ? Into(folder) : Connection{folder, failure.tablePassword};
        };
        EXPECT_THAT(Refusal([&] { RestoreCompany(failure.archive, into(missing), failure.password); }),
                    HasSubstr(failure.refusal));
        EXPECT_FALSE(QFileInfo::exists(missing));
        EXPECT_THAT(Refusal([&] { RestoreCompany(failure.archive, into(empty), failure.password); }),
                    HasSubstr(failure.refusal));
        EXPECT_EQ(entries(empty), QStringList());
    }
    // A folder that holds anything is refused before the archive is read, whatever it holds.
    for (const QString& archive : {junk, clash, zip}) {
        EXPECT_EQ(Refusal([&] { RestoreCompany(archive, Into(used), "right"); }),
                  ("The folder " + used + " is not empty. Please choose a new or empty folder to restore into.")
                      .toStdString());
        EXPECT_EQ(entries(used), QStringList{"notes.txt"});
        ASSERT_TRUE(notes.open(QIODevice::ReadOnly));
        EXPECT_EQ(notes.readAll(), "The user's own");
        notes.close();
    }

    RestoreCompany(zip, Into(empty), "right");
    EXPECT_EQ(CustomersIn(empty), company.All(Debtors).Count());
}

TEST_F(Backups, ABackupOfAnEarlierLayoutRestoresWithoutTheTablesThatALaterOneAdds) {
    BackUpCompany(CompanyConnection(), zip);
    const QStringList later = TablesOfTheLatestLayout();
    // Guards the test's premise, and fails once any company table is stamped with a higher version
    // than Cog; the table named here has to change then.
    ASSERT_THAT(later, testing::Contains("Cog"));
    // All the tables of the latest layout go, not just some. Were one of them left, the backup
    // would count as one of that layout and be refused for lacking the others, as noUsers is in
    // the test above.
    const QString earlier = Without(zip, later);
    const QString folder = InHome("Restored");
    QStringList expected = later;
    expected.sort(Qt::CaseInsensitive);
    EXPECT_EQ(RestoreCompany(earlier, Into(folder)), expected);
    EXPECT_TRUE(IsCompanyFolder(folder));
    EXPECT_EQ(CustomersIn(folder), company.All(Debtors).Count());
    // A backup of this layout returns none.
    EXPECT_EQ(RestoreCompany(zip, Into(InHome("Whole"))), QStringList());
}

TEST_F(Backups, ABackupIsTakenWhileOtherWorkstationsHaveTheCompanyOpen) {
    const auto elsewhere = OtherWorkstation();
    AddCustomer(*elsewhere, "From another desk");
    BackUpCompany(CompanyConnection(), zip);
    AddCustomer(*elsewhere, "Later");
    RestoreCompany(zip, Into(InHome("Restored")));
    // The other desk added one customer before the backup and one after it. With n customers at
    // first, the company ends with n + 2 and the copy with n + 1.
    EXPECT_EQ(CustomersIn(InHome("Restored")), company.All(Debtors).Count() - 1);
}

class BackupProgram : public OfficeTest {};

TEST_F(BackupProgram, TheWindowBacksUpACompanyOfTheListAndRestoresIt) {
    BackupWindow window(installation);
    const QString file = QDir(companyFolder).filePath("../window.zip");
    const QString folder = QDir(companyFolder).filePath("../From Window");
    user.Show(window).Screenshot("sollen");
    user.Click("bBackup").Dismiss("Please choose the file to back up to.");
    user.Fill("eBackupFile", file).Click("bBackup");
    EXPECT_EQ(user.Text("lStatus"), "Test Company has been backed up to " + file + '.');
    user.Fill("eRestoreFile", file).Fill("eRestoreFolder", companyFolder).Click("bRestore");
    user.Dismiss("The folder " + companyFolder +
                 " already holds a company. Please choose a new folder to restore into.");
    EXPECT_EQ(user.Text("lStatus"), "The restore failed.");
    const QString notes = QDir(companyFolder).filePath("../notes.zip");
    MakeZip(notes, {"readme.txt"});
    user.Fill("eRestoreFile", notes).Fill("eRestoreFolder", folder).Click("bRestore");
    user.Dismiss("The file " + notes + " is no backup of a company, so nothing was restored.");
    EXPECT_EQ(user.Text("lStatus"), "The restore failed.");
    EXPECT_FALSE(QFileInfo::exists(folder));
    // Only the file is filled in anew: the folder keeps its entry from the refused try, which did
    // not create it.
    user.Fill("eRestoreFile", file).Click("bRestore");
    EXPECT_EQ(user.Text("lStatus"), "The backup has been restored into " + folder + '.');
    EXPECT_TRUE(IsCompanyFolder(folder));
}

// A backup of an earlier layout restores without the tables that came later, and the user is told, naming them, that
// the upgrade program makes them and must run before Kovra opens the copy.
TEST_F(BackupProgram, ARestoreOfAnEarlierLayoutSaysThatTheUpgradeMustMakeTheTablesItLacks) {
    BackupWindow window(installation);
    const QString file = QDir(companyFolder).filePath("../window.zip");
    const QString folder = QDir(companyFolder).filePath("../Earlier");
    user.Show(window).Fill("eBackupFile", file).Click("bBackup");
    QStringList later = TablesOfTheLatestLayout();
    // The sentence expected below puts "and" before the last name, so it needs two names or more.
    ASSERT_GE(later.size(), 2);
    later.sort(Qt::CaseInsensitive);
    user.Fill("eRestoreFile", Without(file, later)).Fill("eRestoreFolder", folder).Click("bRestore");
    // Taken off only after Without has had the whole list. Tables A, B and C thus give "A, B and
    // C".
    const QString last = later.takeLast();
    EXPECT_EQ(user.Text("lStatus"),
              "The backup has been restored into " + folder +
                  ".\nIt comes from an earlier version, without the tables " + later.join(", ") + " and " + last +
                  " that this version has. Before Kovra Zandor opens the restored company, run KovraDB, choose the "
                  "folder " +
                  folder +
                  " under More Options, By Folder, and click \"Update Database Structure\": it makes the "
                  "tables that the backup lacks.");
    EXPECT_TRUE(IsCompanyFolder(folder));
    user.Screenshot("sollen-earlier-layout");
    // The whole text is in the window, which grows for it rather than squeeze the rest, and still fits the screen.
    const auto& status = user.Find<QLabel>("lStatus");
    EXPECT_TRUE(status.wordWrap());
    // A wrapped label's height depends on its width, so it is compared with the height its text
    // needs at the width it has.
    EXPECT_GE(status.height(), status.heightForWidth(status.width()));
    EXPECT_GE(window.height(), window.layout()->totalHeightForWidth(window.width()));
    // The frame is counted too, as the whole window must fit a screen of 1366 by 768.
    EXPECT_LE(window.frameGeometry().width(), 1366);
    EXPECT_LE(window.frameGeometry().height(), 768);
}

// Started as the main window starts it, the program ends once its window is closed, by the close box or by its button.
TEST(BackupProgramProcess, EndsWhenItsWindowIsClosed) {
    const TestInstallation installation;
    for (const QString& way : {QString("closebox"), QString("closebox:bClose")}) {
        SCOPED_TRACE(way.toStdString());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_PLUGIN_PATH", QCoreApplication::applicationDirPath() + "/plugins");
        // Qt loads the plugins named here at startup and hands a plugin what follows the colon:
        // the second way names bClose, the first names nothing.
        environment.insert("QT_QPA_GENERIC_PLUGINS", way);
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(ProgramPath("Sollen").c_str(), {});
        QByteArray said;
        QElapsedTimer clock;
        clock.start();
        // Output can come in pieces, so it is gathered until a line is whole. The wait also ends
        // when the program does, or after 30 seconds, so that a silent program cannot hang the
        // test.
        while (!said.contains('\n') && program.state() != QProcess::NotRunning && clock.elapsed() < 30'000) {
            program.waitForReadyRead(100);
            said += program.readAllStandardOutput();
        }
        EXPECT_EQ(said, "closed Kovra Zandor Backup\n") << program.readAllStandardError().toStdString();
        EXPECT_TRUE(program.waitForFinished(5'000)) << "still running after 5 s";
        // A crash shows in the exit status, an orderly end with an error in the exit code.
        EXPECT_EQ(program.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(program.exitCode(), 0);
        if (program.state() != QProcess::NotRunning) {
            program.kill();
            program.waitForFinished();
        }
    }
}

}  // namespace
}  // namespace testing_support
