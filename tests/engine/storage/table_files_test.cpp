#include <bit>
#include <numeric>

#include "tests/support/engine/storage_fixture.h"

namespace dovudu {
namespace {

using namespace std::string_view_literals;
using TableFilesTest = StorageTest;

template <typename T>
T At(const std::string& file, std::size_t offset) {
    return ReadLE<T>(file.data() + offset);
}

// Makes table T of the values 1 to 100, written in one commit.
TDOVUDUTableManager& WriteHundred(Workstation& writer) {
    writer.Create("T");
    TDOVUDUTableManager& table = writer.Open("T");
    writer.database->StartTransaction();
    for (int value = 1; value <= 100; ++value) {
        Append(table, value);
    }
    writer.database->CommitTransaction();
    return table;
}

TEST_F(TableFilesTest, LieOnDiskAsTheFormatSays) {
    Workstation one(folder.Path());
    one.Create("T", {.userMajorVersion = 3, .description = "Tiles", .lastAutoIncId = 77});
    Append(one.Open("T"), 0x01020304);

    const auto files = Files();
    const std::string& data = files.at("T.dat");
    EXPECT_EQ(data.size(), 512U + 2 * 768 + 40);
    EXPECT_EQ(data[8], 6);
    EXPECT_EQ(At<MD5Digest>(data, 9), EngineManager().SignatureDigest());
    for (const auto& [offset, value] : {std::pair{0, 2}, {29, 2}, {37, 77}, {41, 1}, {51, 512}, {59, 4096}, {193, 3}}) {
        EXPECT_EQ(At<std::int32_t>(data, offset), value) << offset;
    }
    EXPECT_EQ(data.substr(45, 6), "\x28\0\2\0\1\0"sv);
    EXPECT_EQ(data.substr(71, 6), "\5Tiles");
    EXPECT_EQ(data.substr(512 + 768, 4), "\2\0\1B"sv);
    EXPECT_EQ(At<std::uint16_t>(data, 512 + 768 + 172), 30);
    EXPECT_EQ(At<std::int32_t>(data, 512 + 2 * 768 + kValueOffset), 0x01020304);
    EXPECT_EQ(files.at("T.idx").size(), 28672U);
    EXPECT_EQ(files.at("T.idx")[8], 7);
    EXPECT_EQ(files.at("T.idx").substr(512 + 31 * 768, 9), "\x08Sys Text");
    EXPECT_EQ(files.at("T.blb").substr(512 + 8, 22), "\x0C\0\0\0\0\0\0\0\0\0a plain note"sv);
    // The table list, room for the journal marks and the retirement marks of all 4,096 tables, and the file's stamp.
    // The journal mark is clear once the write was done; the write, which asked no flush, left its journal's bit in
    // T's retirement mark.
    const std::string locks = testing_support::ReadFile(folder.File("dovudu.lck"));
    EXPECT_EQ(locks.substr(0, 10), "\2\0\0\0\6\0\0\0\1T"sv);
    EXPECT_EQ(locks.size(), 0x101000U + 2 * 8 * 4096 + 8);
    EXPECT_EQ(locks.find_first_not_of('\0', 10), 0x109000U + std::countr_zero(At<std::uint64_t>(locks, 0x109000)) / 8);
    EXPECT_EQ(std::popcount(At<std::uint64_t>(locks, 0x109000)), 1);
    EXPECT_EQ(locks.find_first_not_of('\0', 0x109008), locks.find_first_not_of('\0', 0x111000U - 1));
    EXPECT_NE(locks.find_first_not_of('\0', 0x111000U - 1), std::string::npos);
}

TEST_F(TableFilesTest, DamageGivesAnError) {
    const struct {
        std::string file;
        std::size_t offset;
        std::string_view bytes;
        int error;
    } cases[] = {
        {"T.dat", 8, "\5", DOVUDU_OLDVERSION},
        {"T.dat", 8, "\7", DOVUDU_BADSIGNATURE},
        {"T.blb", 9, "other", DOVUDU_BADSIGNATURE},
        {"T.dat", 25, "\x09", DOVUDU_HEADERCORRUPT},              // the free chain
        {"T.dat", 29, "\0\0\0\x80"sv, DOVUDU_HEADERCORRUPT},      // the count of slots
        {"T.dat", 41, "\xFF\xFF\xFF\x7F", DOVUDU_HEADERCORRUPT},  // the count of records
        {"T.dat", 45, "\0\0"sv, DOVUDU_HEADERCORRUPT},            // the record length
        {"T.dat", 47, "\1\4", DOVUDU_HEADERCORRUPT},              // 1,025 fields
        {"T.dat", 47, "\0\4"sv, DOVUDU_READERR},                  // more fields than the file holds
        {"T.dat", 51, "\1\0"sv, DOVUDU_HEADERCORRUPT},            // the BLOB block size
        {"T.dat", 59, "\1\0"sv, DOVUDU_HEADERCORRUPT},            // the page size
        {"T.dat", 189, "\xFF\xFF", DOVUDU_CANNOTLOADLDDRV},
        {"T.dat", 512 + 172, "\xFF", DOVUDU_HEADERCORRUPT},  // a field's offset
        {"T.dat", 512 + 2 * 768 + 40, "x", DOVUDU_HEADERCORRUPT},
        {"T.idx", 8, "\x08", DOVUDU_BADSIGNATURE},
        {"T.idx", 33, "\x1F", DOVUDU_HEADERCORRUPT},
        {"T.blb", 29, "\x09", DOVUDU_HEADERCORRUPT},
    };
    for (const auto& [file, offset, bytes, error] : cases) {
        Workstation one(folder.Path());
        one.Create("T");
        TDOVUDUTableManager& table = one.Open("T");
        Append(table, 1);
        one.database->CloseTable(table);
        Patch(file, offset, bytes);
        EXPECT_EQ(ErrorOf([&] { one.Open("T"); }), error) << file << ' ' << offset;
    }
}

TEST_F(TableFilesTest, OnlyAMissingOrShortIndexFileIsReplaced) {
    Workstation(folder.Path()).Create("T");
    const auto before = Files();
    for (int nth = 1; nth == 1 || faults.Failed(); ++nth) {
        Workstation one(folder.Path());
        faults.FailCall(FaultyFileSystem::kRead | FaultyFileSystem::kOpen, nth);
        const int error = ErrorOf([&] { EXPECT_FALSE(one.Open("T").MissingIndex()); });
        faults.Disarm();
        EXPECT_EQ(error != 0, faults.Failed());
        EXPECT_EQ(Files(), before);
    }
    std::filesystem::resize_file(folder.File("T.idx"), 600);
    EXPECT_TRUE(Workstation(folder.Path()).Open("T").MissingIndex());
    std::filesystem::remove(folder.File("T.idx"));
    EXPECT_TRUE(Workstation(folder.Path()).Open("T").MissingIndex());
}

TEST_F(TableFilesTest, AnEncryptedTableNeedsItsPassword) {
    {
        Workstation maker(folder.Path());
        maker.Create("T", {.encrypted = true, .password = "Secret"});
        Append(maker.Open("T"), 42);
    }
    EXPECT_EQ(Files().at("T.blb").find("plain"), std::string::npos);
    EXPECT_EQ(Files().at("T.idx").find("Sys Text"), std::string::npos);

    Workstation one(folder.Path());
    one.session.AddPassword("secret");
    EXPECT_EQ(ErrorOf([&] { one.Open("T"); }), DOVUDU_NOTSUFFTABLERIGHTS);
    std::vector<std::string> guesses{"Secret", "wrong"};
    one.session.onPassword = [&] {
        one.session.AddPassword(guesses.back());
        guesses.pop_back();
        return true;
    };
    TDOVUDUTableManager& table = one.Open("T");
    one.session.DeleteAllPasswords();
    EXPECT_EQ(ValuesOf(table), Values{42});
    EXPECT_EQ(AsText(table.Blobs().GetBlock(1)->GetBlockData()), "a plain note");
}

TEST_F(TableFilesTest, NamesIgnoreCaseAndFailedChangesKeepTheOldTable) {
    for (const char* name : {"Test", "Memory"}) {
        Workstation one(folder.Path(), name);
        one.Create("Stock");
        one.Create("Other");
        TDOVUDUTableManager& table = one.Open("STOCK.DAT");
        Append(table, 5);
        Workstation two(folder.Path(), name);
        EXPECT_EQ(ErrorOf([&] { two.Create("stock"); }), DOVUDU_OSEACCES);
        EXPECT_EQ(ErrorOf([&] { two.database->DeleteTable("stock"); }), DOVUDU_OSEACCES);
        one.database->CloseTable(table);

        TableStructure refused = Workstation::Structure();
        refused.fields[0].dataSize = 65500;
        EXPECT_EQ(ErrorOf([&] { one.database->CreateTable("stock", refused); }), DOVUDU_RECTOOBIG);
        EXPECT_EQ(ErrorOf([&] { one.database->CreateTable("New", refused); }), DOVUDU_RECTOOBIG);
        EXPECT_EQ(ErrorOf([&] { one.database->RenameTable("stock", "OTHER"); }), DOVUDU_TABLEEXISTS);
        one.database->RenameTable("stock", "../Goods");
        one.database->DeleteTable("other");
        EXPECT_EQ(one.database->ListTableNames(), std::vector<std::string>{"Goods"});
        EXPECT_EQ(two.Read("goods"), Values{5});
    }
    Workstation one(folder.Path());
    const auto before = Files();
    faults.FailCall(FaultyFileSystem::kRename, 3);
    EXPECT_NE(ErrorOf([&] { one.database->RenameTable("Goods", "Stock"); }), 0);
    EXPECT_EQ(Files(), before);
}

TEST_F(TableFilesTest, TemporaryTablesGetNamesOfTheirOwnAndLeaveNothing) {
    {
        Workstation one(folder.Path());
        Workstation two(folder.Path());
        const std::string name = one.database->GetTempTableName();
        EXPECT_NE(two.database->GetTempTableName(), name);
        EXPECT_FALSE(one.database->TableExists(name));
        TDOVUDUTableManager& table =
            one.database->CreateTable(name, Workstation::Structure(), {.temporary = true}, true);
        Append(table, 1);
        one.database->CloseTable(table);
    }
    EXPECT_TRUE(Files().empty());
}

TEST_F(TableFilesTest, AMarkedTableOpensReadOnly) {
    Workstation one(folder.Path());
    one.Create("T");
    std::filesystem::permissions(folder.File("T.dat"), std::filesystem::perms::owner_read);
    EXPECT_EQ(ErrorOf([&] { one.database->DeleteTable("T"); }), DOVUDU_OSEACCES);
    EXPECT_EQ(ErrorOf([&] { one.Create("T"); }), DOVUDU_OSEACCES);
    EXPECT_TRUE(one.Open("T").ReadOnly() && one.Open("T").MarkedReadOnly());
}

TEST_F(TableFilesTest, TheCacheReadsAheadStaysSmallAndNoticesChangesOnAMiss) {
    EngineManager().settings.dataCache.count = 16;
    Workstation writer(folder.Path());
    TDOVUDUTableManager& written = WriteHundred(writer);
    EXPECT_EQ(written.Data().Statistics().writes, 1);

    Workstation reader(folder.Path());
    TDOVUDUTableManager& table = reader.Open("T");
    const auto held = table.Data().GetRecord(3, {10, ReadDirection::Backward});
    EXPECT_TRUE(table.Data().FindRecord(1) && !table.Data().FindRecord(4));
    EXPECT_EQ(ValuesOf(table).back(), 100);
    // Three quarters of the cache at a time, past the one held.
    EXPECT_EQ(table.Data().Statistics().reads, 1 + 9);
    EXPECT_TRUE(table.Data().FindRecord(3) && !table.Data().FindRecord(2));

    AddTo(written, 3, 1000);
    EXPECT_EQ(table.Data().GetRecord(3).Get(), held.Get());
    EXPECT_THROW(table.Data().GetRecord(50), TableChanged);
    EXPECT_EQ(ReadLE<int>(held->Data() + kValueOffset), 3);
    EXPECT_EQ(ValuesOf(table)[2], 1003);
    EXPECT_EQ(ErrorOf([&] { table.Data().GetRecord(101); }), DOVUDU_FILECORRUPT);
}

// Records appended in a transaction are dirty from the start; at the commit they become clean blocks of the cache, as
// many as it holds, the newest kept, and another session's change to one of them is seen.
TEST_F(TableFilesTest, AppendedRecordsAreCachedCleanAfterTheCommitAndGiveWayToAnotherSessionsChange) {
    EngineManager().settings.dataCache.count = 16;
    Workstation writer(folder.Path());
    TDOVUDUTableManager& written = WriteHundred(writer);
    EXPECT_FALSE(written.Data().HasChanges());
    EXPECT_TRUE(written.Data().FindRecord(85) && written.Data().FindRecord(100) && !written.Data().FindRecord(84));

    Workstation other(folder.Path());
    TDOVUDUTableManager& theirs = other.Open("T");
    AddTo(theirs, 100, 1000);
    AddTo(written, 99, 1000);
    EXPECT_EQ(ValuesOf(theirs).back(), 1100);
    const Values values = ValuesOf(written);
    EXPECT_EQ(values[98], 1099);
    EXPECT_EQ(values[99], 1100);
}

// A query's result keeps its records in large pieces of memory. A record still held when the table is closed stays
// as it was, while the memory of the others goes to new tables.
TEST_F(TableFilesTest, AResultsRecordsOutliveTheirTableWhileHeld) {
    Workstation one(folder.Path());
    const auto fill = [&](const std::string& name, int first, int count) -> TDOVUDUTableManager& {
        one.Create(name);
        TDOVUDUTableManager& table = one.Open(name, {.exclusive = true, .resultSet = true});
        for (int value = first; value < first + count; ++value) {
            Append(table, value);
        }
        return table;
    };
    TDOVUDUTableManager& result = fill("R", 1, 3000);
    std::vector<Pinned<TDOVUDURecord>> held;
    for (const int number : {1, 1500, 3000}) {
        held.push_back(result.Data().GetRecord(number));
    }
    EXPECT_EQ(ValuesOf(result).size(), 3000U);
    one.database->CloseTable(result);
    TDOVUDUTableManager& next = fill("S", 10'000, 3000);
    EXPECT_EQ(ValuesOf(next).back(), 12'999);
    std::vector<int> values;
    for (const Pinned<TDOVUDURecord>& record : held) {
        values.push_back(ReadLE<int>(record->Data() + kValueOffset));
    }
    EXPECT_EQ(values, (std::vector<int>{1, 1500, 3000}));
}

// Records appended in a long run, as a load in one transaction makes them, take their memory from pieces that go only
// once none of their records is left: a record held stays readable after its table is closed, whether its run was
// committed or rolled back, and a run rolled back leaves the table as it was.
TEST_F(TableFilesTest, RecordsAppendedInALongRunStayReadableWhileHeld) {
    Workstation one(folder.Path());
    one.Create("T");
    TDOVUDUTableManager& table = one.Open("T");
    std::vector<Pinned<TDOVUDURecord>> held;
    const auto run = [&](int first, int count, std::initializer_list<int> kept) {
        one.database->StartTransaction();
        for (int value = first; value < first + count; ++value) {
            Append(table, value);
        }
        for (const int number : kept) {
            held.push_back(table.Data().FindRecord(number));
            ASSERT_TRUE(held.back()) << number;
        }
    };
    run(1, 5000, {1, 2500, 5000});
    one.database->CommitTransaction();
    run(5001, 5000, {5001, 10'000});
    one.database->RollbackTransaction();

    Values expected(5000);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(ValuesOf(table), expected);
    one.database->CloseTable(table);
    EXPECT_EQ(one.Read("T"), expected);
    Values values;
    for (const Pinned<TDOVUDURecord>& record : held) {
        values.push_back(ReadLE<int>(record->Data() + kValueOffset));
    }
    EXPECT_EQ(values, (Values{1, 2500, 5000, 5001, 10'000}));
}

// Rows asked for one at a time, each a little further on, as an index of rows written in much that order gives them,
// are read from the file in long runs; what is kept of a run gives way to every write of this session and to every
// change that another makes.
TEST_F(TableFilesTest, RowsFurtherOnAreReadInRunsThatGiveWayToChanges) {
    EngineManager().settings.dataCache.count = 16;
    Workstation writer(folder.Path());
    TDOVUDUTableManager& written = WriteHundred(writer);
    Workstation reader(folder.Path());
    TDOVUDUTableManager& table = reader.Open("T");
    const auto reads = [&] { return table.Data().Statistics().fileReads; };
    const auto stepped = [&] {
        table.ReadLockTable();
        const ScopeExit unlock([&] { table.ReadUnlockTable(); });
        Values values;
        for (int number = 1; number <= table.Data().BlocksUsed(); ++number) {
            values.push_back(ReadLE<int>(table.Data().GetRecord(number)->Data() + kValueOffset));
        }
        return values;
    };

    Values expected(100);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(stepped(), expected);
    EXPECT_EQ(reads(), 2);

    // The first pass after it still finds record 5 in the cache; the second reads it again.
    AddTo(table, 5, 1000);
    expected[4] += 1000;
    EXPECT_EQ(stepped(), expected);
    EXPECT_EQ(stepped(), expected);

    AddTo(written, 7, 1000);
    expected[6] += 1000;
    EXPECT_EQ(stepped(), expected);
    EXPECT_EQ(reads(), 7);

    // A scan forward reads on in one run, and takes the cache's share of it at each miss; a change that another
    // session makes between two misses is seen from the second on, as when each miss read the file.
    Workstation scanner(folder.Path());
    TDOVUDUTableManager& scanned = scanner.Open("T");
    EXPECT_EQ(ValuesOf(scanned), expected);
    EXPECT_EQ(scanned.Data().Statistics().fileReads, 1);
    const auto scanFrom = [&](int number) {
        scanned.ReadLockTable();
        const ScopeExit unlock([&] { scanned.ReadUnlockTable(); });
        return ReadLE<int>(scanned.Data().GetRecord(number, {1000, ReadDirection::Forward})->Data() + kValueOffset);
    };
    EXPECT_EQ(scanFrom(1), expected[0]);
    AddTo(written, 30, 1000);
    expected[29] += 1000;
    EXPECT_EQ(scanFrom(9), expected[8]);
    EXPECT_EQ(scanFrom(30), expected[29]);
    EXPECT_EQ(scanned.Data().Statistics().fileReads, 2);

    // A step back is read by itself, and the run stays.
    Workstation stepper(folder.Path());
    TDOVUDUDataFile& data = stepper.Open("T").Data();
    for (const int number : {10, 13, 12, 20, 31, 40, 44, 60, 95}) {
        EXPECT_EQ(ReadLE<int>(data.GetRecord(number)->Data() + kValueOffset), expected[number - 1]);
    }
    EXPECT_EQ(data.Statistics().fileReads, 3);
}

// A reader that goes on in order further than the cache holds takes each run of the file in whole, at one miss and
// one read lock; another session's change comes to it at its next miss, as to any reader, and the cache is back to
// its size at the first miss of another kind.
TEST_F(TableFilesTest, AReaderThatGoesOnTakesWholeRunsAndSeesChangesAtItsNextMiss) {
    EngineManager().settings.dataCache.count = 16;
    Workstation writer(folder.Path());
    writer.Create("T");
    TDOVUDUTableManager& written = writer.Open("T");
    const int perRun = 64 * 1024 / written.Data().BlockSize();
    const int count = 3 * perRun + 5;
    writer.database->StartTransaction();
    for (int value = 1; value <= count; ++value) {
        Append(written, value);
    }
    writer.database->CommitTransaction();

    const ReadAhead onInOrder{1000, ReadDirection::Forward, true};
    const auto read = [](TDOVUDUTableManager& table, int number, ReadAhead ahead) {
        table.ReadLockTable();
        const ScopeExit unlock([&] { table.ReadUnlockTable(); });
        return ReadLE<int>(table.Data().GetRecord(number, ahead)->Data() + kValueOffset);
    };
    const auto cached = [](TDOVUDUTableManager& table) {
        int blocks = 0;
        for (int number = 1; number <= table.Data().BlocksUsed(); ++number) {
            blocks += table.Data().FindRecord(number) ? 1 : 0;
        }
        return blocks;
    };

    Workstation reader(folder.Path());
    TDOVUDUTableManager& table = reader.Open("T");
    Values values;
    for (int number = 1; number <= count; ++number) {
        values.push_back(read(table, number, onInOrder));
    }
    Values expected(count);
    std::iota(expected.begin(), expected.end(), 1);
    EXPECT_EQ(values, expected);
    EXPECT_EQ(table.Data().Statistics().fileReads, 4);
    EXPECT_EQ(table.Data().Statistics().cacheMisses, 4);
    EXPECT_GT(cached(table), 16);
    EXPECT_EQ(read(table, 1, {}), 1);
    EXPECT_LE(cached(table), 16);

    // The rest of a run is cached, and is read without a lock as it was; the next miss finds the change.
    Workstation scanner(folder.Path());
    TDOVUDUTableManager& scanned = scanner.Open("T");
    const auto step = [&](int number) {
        const ScopeExit unlock([&] { scanned.ReadUnlockTable(); });
        return ReadLE<int>(scanned.Data().GetRecord(number, onInOrder)->Data() + kValueOffset);
    };
    EXPECT_EQ(step(1), 1);
    AddTo(written, 2, 1000);
    AddTo(written, perRun + 2, 1000);
    EXPECT_EQ(step(2), 2);
    EXPECT_EQ(step(perRun), perRun);
    EXPECT_THROW(step(perRun + 1), TableChanged);
    EXPECT_EQ(step(perRun + 1), perRun + 1);
    EXPECT_EQ(step(perRun + 2), perRun + 1002);
    EXPECT_EQ(step(2), 1002);
}

// Looking up scattered records reads their neighbours too; those must not push out the records that were asked for.
TEST_F(TableFilesTest, RecordsReadAheadLeaveTheCacheFirst) {
    EngineManager().settings.dataCache.count = 16;
    Workstation writer(folder.Path());
    WriteHundred(writer);

    Workstation reader(folder.Path());
    TDOVUDUDataFile& data = reader.Open("T").Data();
    const std::vector<int> asked{50, 10, 20, 30, 40, 60, 70, 80};
    for (const int number : asked) {
        data.GetRecord(number, {4, ReadDirection::Forward});
    }
    EXPECT_EQ(data.Statistics().reads, std::ssize(asked));
    for (const int number : asked) {
        EXPECT_TRUE(data.FindRecord(number)) << number;
    }
    int cached = 0;
    for (int number = 1; number <= 100; ++number) {
        cached += data.FindRecord(number) ? 1 : 0;
    }
    EXPECT_EQ(cached, 16);
}

// Records read ahead together are looked at together when the first of them is wanted: one damaged among them is
// refused wherever it lies, each time it is asked for, and is never cached; the others are read.
TEST_F(TableFilesTest, ADamagedRecordReadAheadWithSoundOnesIsRefusedAndTheOthersRead) {
    EngineManager().settings.dataCache.count = 64;
    const struct {
        ReadDirection direction;
        int first;
        int damaged;
    } cases[] = {
        {ReadDirection::Forward, 20, 20},  {ReadDirection::Forward, 20, 21},  {ReadDirection::Forward, 20, 33},
        {ReadDirection::Backward, 60, 60}, {ReadDirection::Backward, 60, 59}, {ReadDirection::Backward, 60, 47},
    };
    std::size_t blockSize = 0;
    {
        Workstation writer(folder.Path());
        blockSize = WriteHundred(writer).Data().BlockSize();
    }
    const std::string written = testing_support::ReadFile(folder.File("T.dat"));
    for (const auto& [direction, first, damaged] : cases) {
        const std::string at = fmt::format("{} from {}, {} damaged", static_cast<int>(direction), first, damaged);
        std::string bytes = written;
        const std::size_t offset = bytes.size() - std::size_t(100 - damaged + 1) * blockSize + kValueOffset;
        ASSERT_EQ(At<int>(bytes, offset), damaged) << at;
        bytes[offset] ^= 0x40;
        testing_support::WriteFile(folder.File("T.dat"), bytes);
        Workstation reader(folder.Path());
        TDOVUDUTableManager& table = reader.Open("T");
        table.ReadLockTable();
        const ScopeExit unlock([&] { table.ReadUnlockTable(); });
        const int step = direction == ReadDirection::Forward ? 1 : -1;
        for (int number = first; number != first + 40 * step; number += step) {
            if (number == damaged) {
                EXPECT_EQ(ErrorOf([&] { table.Data().GetRecord(number, {16, direction}); }), DOVUDU_FILECORRUPT) << at;
                EXPECT_FALSE(table.Data().FindRecord(number)) << at;
            } else {
                EXPECT_EQ(ReadLE<int>(table.Data().GetRecord(number, {16, direction})->Data() + kValueOffset), number)
                    << at;
            }
        }
        EXPECT_EQ(ErrorOf([&] { table.Data().GetRecord(damaged); }), DOVUDU_FILECORRUPT) << at;
    }
}

TEST_F(TableFilesTest, FreedSlotsAreTakenAgainLastFirst) {
    Workstation one(folder.Path());
    one.Create("T");
    TDOVUDUTableManager& table = one.Open("T", {.exclusive = true});
    TDOVUDUDataFile& data = table.Data();
    for (int value = 1; value <= 8; ++value) {
        Append(table, value);
    }
    data.SetNextFreeRecord(*data.GetRecord(7));
    data.SetNextFreeRecord(*data.GetRecord(3));
    for (const int slot : {3, 7, 9}) {
        EXPECT_EQ(data.GetNextFreeRecord()->Number(), slot);
    }
    data.SetNextFreeNumber(2);
    EXPECT_EQ(ErrorOf([&] { data.GetNextFreeRecord(); }), DOVUDU_FILECORRUPT);
}

}  // namespace
}  // namespace dovudu
