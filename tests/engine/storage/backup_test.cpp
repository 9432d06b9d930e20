/*
 * Checks that backup and restore either do the whole job or leave things as they were. The fixture
 * fills tables A and B with 300 rows each and collects the log. The tests then back up, use Grow
 * to make the tables differ from the backup, restore, and compare the files byte for byte, with
 * damaged backups and failing file calls in between.
 */
#include "tests/support/engine/storage_fixture.h"

namespace dovudu {
namespace {

using testing_support::ReadFile;
using testing_support::WriteFile;

class BackupTest : public StorageTest {
protected:
    BackupTest() {
        one.database->onLog = [this](const std::string& line) { log += line + '\n'; };
        for (const char* name : {"A", "B"}) {
            one.Create(name);
            Grow(name, 300);
        }
    }
    void Grow(const std::string& name, int count) {
        // Opened alone and closed again, so that no table is left open to stand in the way of a
        // later backup or restore.
        TDOVUDUTableManager& table = one.Open(name, {.exclusive = true});
        for (int i = 0; i < count; ++i) {
            Append(table, i);
        }
        one.database->CloseTable(table);
    }

    testing_support::TempFolder elsewhere;
    // Built from elsewhere, which must therefore be declared first. The folder holds nothing but
    // backups, so a test can count what is left in it.
    const std::string backup = elsewhere.File("all.bkp");
    Workstation one{folder.Path()};
    std::string log;
};

TEST_F(BackupTest, RestoresJustTheTablesAskedFor) {
    for (const int level : {0, 6}) {
        auto expected = Files();
        // A path and an extension around a table's name are dropped: "/some/B.dat" is listed as B.
        // At level 0 the bytes of B.blb stand in the backup as they are, and at level 6 they
        // cannot be found there.
        ASSERT_TRUE(one.database->Backup(backup, "Friday", level, {"A", "/some/B.dat"}));
        EXPECT_EQ(ReadFile(backup).find(expected.at("B.blb")) != std::string::npos, level == 0);
        const auto header = one.database->BackupInfo(backup);
        EXPECT_EQ(header->description, "Friday");
        EXPECT_EQ(header->tables, (std::vector<std::string>{"A", "B"}));

        Grow("A", 1);
        Grow("B", 1);
        // Both tables have grown but only B is restored, so A's grown files are expected beside
        // B's earlier ones. The request "b.dat" finds B despite its case, and the unknown "Absent"
        // does not make the restore fail.
        for (const char* kept : {"A.dat", "A.blb"}) {
            expected[kept] = Files().at(kept);
        }
        ASSERT_TRUE(one.database->Restore(backup, {"b.dat", "Absent"})) << log;
        EXPECT_EQ(Files(), expected);
    }
    EXPECT_NE(log.find("Backing up table B (index) 28672 bytes\n"), std::string::npos);
    EXPECT_NE(log.find("Restoring table B (indexes) 28672 bytes\n"), std::string::npos);
}

TEST_F(BackupTest, AFailedBackupKeepsTheEarlierOne) {
    WriteFile(backup, "earlier");
    EXPECT_FALSE(one.database->BackupInfo(backup));
    EXPECT_FALSE(one.database->Backup(backup, "", 0, {"A", "Missing"}));
    // The disk fills up at the 15th write, in the middle of the backup. The earlier file must
    // survive, and no half-written one may stay beside it.
    faults.FailCall(FaultyFileSystem::kWrite, 15, std::errc::no_space_on_device);
    EXPECT_EQ(ErrorOf([&] { one.database->Backup(backup, "", 0, {"A"}); }), DOVUDU_WRITEERR);
    EXPECT_NE(log.find("Error during backup of database"), std::string::npos);
    EXPECT_EQ(ReadFile(backup), "earlier");
    EXPECT_EQ(faults.List(elsewhere.Path()).size(), 1U);
}

TEST_F(BackupTest, AFailedRestoreLeavesTheTableAsItWas) {
    ASSERT_TRUE(one.database->Backup(backup, "", 1, {"A"}));
    const std::string whole = ReadFile(backup);
    Grow("A", 1);
    const auto before = Files();

    std::string foreignName = whole;
    // The new name is as long as the old, so everything after it keeps its place and only the name
    // is wrong.
    foreignName.replace(whole.find("A.idx"), 5, "B.idx");
    WriteFile(backup, foreignName);
    EXPECT_FALSE(one.database->Restore(backup, {"A"}));
    // One backup lacks just its last byte, the other ends after 70 bytes. Both must be refused
    // before the table is touched.
    for (const std::size_t size : {whole.size() - 1, std::size_t{70}}) {
        WriteFile(backup, whole.substr(0, size));
        EXPECT_EQ(ErrorOf([&] { one.database->Restore(backup, {"A"}); }), DOVUDU_READERR);
    }
    EXPECT_EQ(Files(), before);
    WriteFile(backup, whole);
    {
        // A second user has the table open until this block ends, and the restore must give way.
        Workstation user(folder.Path());
        user.Open("A");
        EXPECT_FALSE(one.database->Restore(backup, {"A"}));
    }
    bool restored = false;
    // Fails the first write, flush or rename, then the second, and so on, and checks after each
    // failure that the files are unchanged. The loop ends with the first restore that meets no
    // fault, which brings back 300 rows in place of 301.
    for (int nth = 1; !restored; ++nth) {
        ASSERT_EQ(Files(), before) << nth;
        faults.FailCall(FaultyFileSystem::kWrite | FaultyFileSystem::kFlush | FaultyFileSystem::kRename, nth);
        ErrorOf([&] { restored = one.database->Restore(backup, {"A"}); });
    }
    EXPECT_FALSE(faults.Failed());
    EXPECT_EQ(one.Read("A").size(), 300U);
}

}  // namespace
}  // namespace dovudu
