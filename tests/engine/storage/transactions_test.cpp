#include <unistd.h>

#include <csignal>

#include "engine/storage/files/atomic_write.h"
#include "tests/support/engine/child_process.h"
#include "tests/support/engine/storage_fixture.h"

namespace dovudu {
namespace {

constexpr unsigned kAnyTransfer = FaultyFileSystem::kRead | FaultyFileSystem::kWrite | FaultyFileSystem::kFlush;

class TransactionsTest : public StorageTest {
protected:
    TransactionsTest() {
        Workstation maker(folder.Path());
        for (const char* name : {"A", "B"}) {
            maker.Create(name);
            Append(maker.Open(name), 100);
        }
    }

    static void Post(Workstation& station, const std::vector<std::string>& tables = {}) {
        station.database->StartTransaction(tables);
        for (const char* name : {"A", "B"}) {
            TDOVUDUTableManager& table = station.Open(name);
            AddTo(table, 1, 1);
            Append(table, 7);
            station.database->CloseTable(table);
        }
    }

    // Commits the station's transaction with its nth write made to fail. Gives false once the commit made fewer
    // writes than that and went through; otherwise it must have failed as a write, leaving the files as they were
    // before, and is rolled back.
    bool CommitFailingAtWrite(Workstation& station, int nth, const std::map<std::string, std::string>& before) {
        faults.FailCall(FaultyFileSystem::kWrite, nth);
        const int error = ErrorOf([&] { station.database->CommitTransaction(); });
        faults.Disarm();
        if (!faults.Failed()) {
            return false;
        }
        EXPECT_EQ(error, DOVUDU_WRITEERR) << nth;
        EXPECT_EQ(Files(), before) << nth;
        station.database->RollbackTransaction();
        return !HasFailure();
    }
};

TEST_F(TransactionsTest, AFailedCommitChangesNothingAndARetryPostsOnce) {
    for (const std::vector<std::string>& tables : {std::vector<std::string>{}, {"B", "A", "B"}}) {
        // One way the files are flushed one after another, the other way side by side.
        faults.waitsForDisk = !tables.empty();
        Workstation one(folder.Path());
        one.session.SetSettings({.forceBufferFlush = faults.waitsForDisk});
        const auto before = Files();
        const auto stamp = [&](const char* table) { return ReadLE<std::uint32_t>(AsBytes(Files()[table]).data()); };
        const std::uint32_t stampBefore = stamp("A.dat");
        Values expected = one.Read("A");
        Post(one, tables);
        int nth = 0;
        for (;;) {
            faults.FailCall(kAnyTransfer, ++nth);
            const int error = ErrorOf([&] { one.database->CommitTransaction(); });
            faults.Disarm();
            if (!faults.Failed()) {
                break;
            }
            ASSERT_TRUE(error == DOVUDU_WRITEERR || error == DOVUDU_READERR) << nth;
            ASSERT_EQ(Files(), before) << nth;
            ASSERT_EQ(Workstation(folder.Path()).Read("B"), expected);
            if (nth % 2 == 0) {
                one.database->RollbackTransaction();
                Post(one, tables);
            }
        }
        EXPECT_GT(nth, 20);
        ++expected[0];
        expected.push_back(7);
        EXPECT_EQ(Workstation(folder.Path()).Read("A"), expected);
        EXPECT_EQ(Workstation(folder.Path()).Read("B"), expected);
        // The commit that went through raised the stamp by one, however often it was tried: a header that the power
        // tears is known for the commit's own by that stamp.
        EXPECT_EQ(stamp("A.dat"), stampBefore + 1);
    }
}

TEST_F(TransactionsTest, AFailedSingleWriteChangesNothing) {
    Workstation one(folder.Path());
    one.session.SetSettings({.forceBufferFlush = true});
    TDOVUDUTableManager& table = one.Open("A");
    const auto before = Files();
    for (int nth = 1;; ++nth) {
        faults.FailCall(kAnyTransfer, nth);
        const int error = ErrorOf([&] { Append(table, 7); });
        faults.Disarm();
        ASSERT_EQ(error != 0, faults.Failed());
        if (error == 0) {
            break;
        }
        ASSERT_EQ(Files(), before) << nth;
        ASSERT_EQ(ValuesOf(table), Values{100}) << nth;
    }
    EXPECT_EQ(Workstation(folder.Path()).Read("A"), (Values{100, 7}));
}

// A commit gives its journal the blocks as the transaction read them from the file, before they were deciphered: what
// a failed commit puts back is the file as it was, plain or enciphered, each time the transaction is tried again.
TEST_F(TransactionsTest, AFailedCommitPutsBackTheBlocksAsTheFileHadThem) {
    for (const TableSettings& settings : {TableSettings{}, TableSettings{.encrypted = true, .password = "Secret"}}) {
        {
            Workstation maker(folder.Path());
            maker.Create("C", settings);
            for (int value : {100, 200}) {
                Append(maker.Open("C"), value);
            }
        }
        Workstation one(folder.Path());
        one.session.AddPassword("Secret");
        one.session.SetSettings({.forceBufferFlush = true});
        const auto before = Files();
        for (int nth = 1;; ++nth) {
            one.database->StartTransaction();
            TDOVUDUTableManager& table = one.Open("C");
            AddTo(table, 2, 1);
            Append(table, 7);
            one.database->CloseTable(table);
            if (!CommitFailingAtWrite(one, nth, before)) {
                break;
            }
        }
        ASSERT_FALSE(HasFailure()) << settings.encrypted;
        EXPECT_EQ(one.Read("C"), (Values{100, 201, 7})) << settings.encrypted;
        one.database->DeleteTable("C");
    }
}

// A block that this workstation had read before another's commit changed it is put back, after a failed commit, as
// that commit left it.
TEST_F(TransactionsTest, AFailedCommitPutsBackAnotherWorkstationsChangeMadeSinceItsRead) {
    {
        Workstation maker(folder.Path());
        maker.Create("C");
        for (int value : {100, 200}) {
            Append(maker.Open("C"), value);
        }
    }
    Workstation one(folder.Path());
    Workstation two(folder.Path());
    one.session.SetSettings({.forceBufferFlush = true});
    int rounds = 0;
    for (int nth = 1;; ++nth) {
        rounds = nth;
        TDOVUDUTableManager& table = one.Open("C");
        ASSERT_FALSE(ValuesOf(table).empty());
        TDOVUDUTableManager& theirs = two.Open("C");
        AddTo(theirs, 1, 5);
        two.database->CloseTable(theirs);
        const auto before = Files();
        one.database->StartTransaction();
        AddTo(table, 2, 1);
        one.database->CloseTable(table);
        if (!CommitFailingAtWrite(one, nth, before)) {
            break;
        }
        ASSERT_EQ(two.Read("C"), (Values{100 + 5 * nth, 200})) << nth;
    }
    EXPECT_GT(rounds, 2) << "the commit's writes failed in turn";
    EXPECT_EQ(two.Read("C"), (Values{100 + 5 * rounds, 201}));
}

TEST_F(TransactionsTest, ARollbackUndoesAnyAmountOnAnExclusiveTable) {
    Workstation one(folder.Path());
    TDOVUDUTableManager& table = one.Open("A", {.exclusive = true});
    Append(table, 200);
    one.database->StartTransaction();
    const auto before = Files();
    for (int i = 0; i < 20'000; ++i) {
        Append(table, i);
    }
    AddTo(table, 1, 5);
    one.database->RollbackTransaction();
    EXPECT_EQ(ValuesOf(table), (Values{100, 200}));
    one.database->CloseTable(table);
    EXPECT_EQ(Files(), before);
}

TEST_F(TransactionsTest, ARollbackSucceedsEvenWhenTheHeadersCannotBeRead) {
    Workstation one(folder.Path());
    TDOVUDUTableManager& table = one.Open("A");
    Post(one);
    faults.FailCall(FaultyFileSystem::kRead, 1);
    one.database->RollbackTransaction();
    EXPECT_TRUE(faults.Failed());
    Append(table, 8);
    EXPECT_EQ(Workstation(folder.Path()).Read("A"), (Values{100, 8}));
}

TEST_F(TransactionsTest, ACommitThatKeepsItsLocksGoesOnAndTriggersFireOnce) {
    std::vector<TransactionTriggerType> fired;
    EngineManager().hooks.onTransactionTrigger = [&](auto type, auto&, const auto&) { fired.push_back(type); };
    Workstation one(folder.Path());
    Post(one);
    one.database->CommitTransaction(false, false);
    Post(one);
    EXPECT_EQ(Workstation(folder.Path()).Read("B"), (Values{101, 7}));
    one.database->RollbackTransaction();
    one.database->CommitTransaction();
    EXPECT_EQ(one.Read("B"), (Values{101, 7}));
    EXPECT_EQ(fired, (std::vector{TransactionTriggerType::Start, TransactionTriggerType::Rollback}));
    EXPECT_EQ(ErrorOf([&] { one.database->StartTransaction({"A", "Missing"}); }), DOVUDU_OSENOENT);
    EXPECT_FALSE(one.database->InTransaction());
    Workstation(folder.Path()).database->DeleteTable("A");
}

TEST_F(TransactionsTest, ATerminationSignalWaitsForTheEndOfACommit) {
    testing_support::ChildProcess process([&](const auto&) {
        Workstation one(folder.Path());
        Post(one);
        faults.onCall = [](auto call, const auto&) {
            if (call == FaultyFileSystem::kWrite) {
                kill(getpid(), SIGTERM);
            }
        };
        one.database->CommitTransaction();
        return 0;
    });
    EXPECT_EQ(process.Finish(), -SIGTERM);
    EXPECT_EQ(Workstation(folder.Path()).Read("A"), (Values{101, 7}));
    EXPECT_EQ(Workstation(folder.Path()).Read("B"), (Values{101, 7}));
}

// The disk syncs each page that is written, changed or not.
TEST_F(TransactionsTest, OnlyWhatChangesIsWritten) {
    const FileName name{.path = folder.File("plain.bin")};
    const std::string content = std::string(300, 'a') + std::string(300, 'b') + std::string(300, 'c');
    TDOVUDUEngineFile file(name, FileAccess::CreateAlways);
    file.Write(AsBytes(content));
    int writes = 0;
    faults.onCall = [&](auto call, const auto&) { writes += call == FaultyFileSystem::kWrite ? 1 : 0; };
    std::string changed = content;
    changed[700] = 'x';
    {
        AtomicWrite write;
        write.Write(file, 0, AsBytes(content));
        write.Write(file, 256, AsBytes(content.substr(256, 100)));
        write.Write(file, 0, AsBytes(changed));
        write.Complete(true);
    }
    EXPECT_EQ(writes, 1);
    EXPECT_EQ(testing_support::ReadFile(folder.File("plain.bin")), changed);
}

// What an earlier write of the group leaves is not in the file yet, so a later write over it is made whole, also when
// writes to another file came between.
TEST_F(TransactionsTest, ALaterWriteOverAnEarlierOneOfTheGroupWins) {
    const std::string content(900, 'a');
    TDOVUDUEngineFile first({.path = folder.File("first.bin")}, FileAccess::CreateAlways);
    TDOVUDUEngineFile second({.path = folder.File("second.bin")}, FileAccess::CreateAlways);
    first.Write(AsBytes(content));
    second.Write(AsBytes(content));
    std::string changed = content;
    changed[700] = 'x';
    {
        AtomicWrite write;
        write.Write(first, 0, AsBytes(changed));
        write.Write(second, 0, AsBytes(changed));
        write.Write(first, 600, AsBytes(content.substr(600, 200)));
        write.Write(second, 800, AsBytes(changed.substr(800)));
        write.Complete(false);
    }
    EXPECT_EQ(testing_support::ReadFile(folder.File("first.bin")), content);
    EXPECT_EQ(testing_support::ReadFile(folder.File("second.bin")), changed);
}

// A long write that runs past the end of its file reads only what the file held, and puts back that and its length.
TEST_F(TransactionsTest, AFailedLongWritePastTheEndLeavesTheFileAsItWas) {
    const std::string content(20'000, 'a');
    const std::string longer(40'000, 'b');
    TDOVUDUEngineFile file({.path = folder.File("long.bin")}, FileAccess::CreateAlways);
    file.Write(AsBytes(content));
    for (int nth = 1;; ++nth) {
        faults.FailCall(FaultyFileSystem::kWrite, nth);
        const int error = ErrorOf([&] {
            AtomicWrite write;
            write.Write(file, 10'000, AsBytes(longer));
            write.Complete(false);
        });
        faults.Disarm();
        ASSERT_EQ(error != 0, faults.Failed()) << nth;
        if (error == 0) {
            break;
        }
        ASSERT_EQ(testing_support::ReadFile(folder.File("long.bin")), content) << nth;
    }
    EXPECT_EQ(testing_support::ReadFile(folder.File("long.bin")), content.substr(0, 10'000) + longer);
}

}  // namespace
}  // namespace dovudu
