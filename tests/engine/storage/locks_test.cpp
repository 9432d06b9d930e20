/*
 * Sets one session's locks against another's and checks the error code that the later one gets. A
 * table of action pairs is run twice, once with both sessions in this process and once with the
 * holder in a child process, and each time the attempt is repeated after the holder has gone. The
 * tests after it cover record locks inside transactions, several processes committing at once, a
 * database that turns read-only, and a full table list.
 */
#include <list>

#include "tests/support/engine/child_process.h"
#include "tests/support/engine/storage_fixture.h"

namespace dovudu {
namespace {

using testing_support::ChildProcess;
using LocksTest = StorageTest;

// Sessions exclude one another only by locking the same bytes, so these positions are fixed here.
// The transaction lock lies 0x1000 bytes below the table list's.
static_assert(kTableListLock.offset == 0x7FFFFFFFFFFF0000 && kDatabaseTransLock.offset == 0x7FFFFFFFFFFEF000);
static_assert(kCommitLock.offset == 0x7FFFFFFFEFFF0000 && kWholeTableLock.offset == 0x7FFFFFFFC46535FF);

using Action = void (*)(Workstation&);

// The table's read lock is given back at once, so that the record lock alone is left to meet the
// other session.
void LockRecord(Workstation& station, int number) {
    TDOVUDUTableManager& table = station.Open("A");
    table.LockRecord(number);
    table.ReadUnlockTable();
}

// The unlock inside the transaction must not free the record: the KeptRecord case expects others
// to be refused still. As the transaction names only A, it also serves the cases about a second
// transaction.
void KeepRecordInTransaction(Workstation& station) {
    station.database->StartTransaction({"A"});
    LockRecord(station, 1);
    station.Open("A").UnlockRecord(1);
}

void LockSemaphore(Workstation& station) {
    // A refusal comes back as false here, so it is raised as an error for ErrorOf to report like
    // the others.
    if (!station.Open("A").LockSemaphore(1024)) {
        RaiseError(DOVUDU_LOCKED);
    }
}

struct Conflict {
    const char* name;
    Action hold;
    Action attempt;
    // What the attempt must give while the hold lasts; 0 means that the two go together.
    int error;
};

// The order within a pair matters: a table lock after a record lock fails with DOVUDU_LOCKED, the
// reverse with DOVUDU_RECLOCKFAILED. The tables are empty, so records 1, 2 and 9 are locked by
// number without existing.
const Conflict kConflicts[] = {
    {"SameRecord", [](auto& s) { LockRecord(s, 1); }, [](auto& s) { LockRecord(s, 1); }, DOVUDU_RECLOCKFAILED},
    {"NextRecord", [](auto& s) { LockRecord(s, 1); }, [](auto& s) { LockRecord(s, 2); }, 0},
    {"KeptRecord", KeepRecordInTransaction, [](auto& s) { LockRecord(s, 1); }, DOVUDU_RECLOCKFAILED},
    {"RecordThenTable", [](auto& s) { LockRecord(s, 1); }, [](auto& s) { s.Open("A").LockTable(); }, DOVUDU_LOCKED},
    {"TableThenRecord", [](auto& s) { s.Open("A").LockTable(); }, [](auto& s) { LockRecord(s, 9); },
     DOVUDU_RECLOCKFAILED},
    {"Semaphore", LockSemaphore, LockSemaphore, DOVUDU_LOCKED},
    {"TwoReaders", [](auto& s) { s.Open("A").ReadLockTable(); }, [](auto& s) { s.Read("A"); }, 0},
    {"ReaderThenWriter", [](auto& s) { s.Open("A").ReadLockTable(); }, [](auto& s) { Append(s.Open("A"), 1); },
     DOVUDU_WRITELOCK},
    {"WriterThenReader", [](auto& s) { s.Open("A").WriteLockTable(); }, [](auto& s) { s.Read("A"); }, DOVUDU_READLOCK},
    {"TransactionThenReader", [](auto& s) { s.database->StartTransaction(); }, [](auto& s) { s.Read("A"); }, 0},
    {"TransactionThenWriter", [](auto& s) { s.database->StartTransaction(); }, [](auto& s) { Append(s.Open("A"), 1); },
     DOVUDU_WRITELOCK},
    {"TwoTransactions", KeepRecordInTransaction, [](auto& s) { s.database->StartTransaction(); }, DOVUDU_TRANSLOCK},
    {"OtherTable", KeepRecordInTransaction, [](auto& s) { s.database->StartTransaction({"B"}); }, 0},
    {"OpenThenExclusive", [](auto& s) { s.Open("A"); }, [](auto& s) { s.Open("A", {.exclusive = true}); },
     DOVUDU_OSEACCES},
    {"ExclusiveThenOpen", [](auto& s) { s.Open("A", {.exclusive = true}); }, [](auto& s) { s.Open("A"); },
     DOVUDU_OSEACCES},
    {"OpenThenCreate", [](auto& s) { s.Open("A"); }, [](auto& s) { s.Create("A"); }, DOVUDU_OSEACCES},
    {"OpenThenRename", [](auto& s) { s.Open("A"); }, [](auto& s) { s.database->RenameTable("A", "C"); },
     DOVUDU_OSEACCES},
    {"OpenThenDelete", [](auto& s) { s.Open("A"); }, [](auto& s) { s.database->DeleteTable("A"); }, DOVUDU_OSEACCES},
};

class ConflictTest : public StorageTest, public testing::WithParamInterface<Conflict> {
protected:
    ConflictTest() {
        // The maker ends with the constructor; if it stayed, its open tables would disturb the
        // cases that need exclusive use.
        Workstation maker(folder.Path());
        maker.Create("A");
        maker.Create("B");
    }
    // Each call uses a fresh session that ends on return, so a first attempt that succeeds leaves
    // nothing to hinder the second.
    int Attempt() {
        Workstation station(folder.Path());
        return ErrorOf([&] { GetParam().attempt(station); });
    }
};

TEST_P(ConflictTest, WithASessionOfThisProcessUntilItEnds) {
    // It keeps the lock file open, so that the holder's end frees nothing by merely closing it.
    const Workstation bystander(folder.Path());
    {
        Workstation holder(folder.Path());
        GetParam().hold(holder);
        EXPECT_EQ(Attempt(), GetParam().error);
    }
    // No action undoes its hold, so only the end of the holder's session can have freed it.
    EXPECT_EQ(Attempt(), 0);
}

TEST_P(ConflictTest, WithAnotherProcessUntilItIsKilled) {
    ChildProcess holder([&](const auto& parent) {
        Workstation station(folder.Path());
        GetParam().hold(station);
        parent.Signal();
        // Waits without being signalled, which keeps the station and its locks alive until the
        // kill.
        return parent.Await();
    });
    // The attempt may start only once the child has its locks, or it could succeed by being early.
    ASSERT_TRUE(holder.Await());
    EXPECT_EQ(Attempt(), GetParam().error);
    holder.Kill();
    EXPECT_EQ(Attempt(), 0);
}

INSTANTIATE_TEST_SUITE_P(Locks, ConflictTest, testing::ValuesIn(kConflicts),
                         [](const auto& test) { return test.param.name; });

TEST_F(LocksTest, UnlockingARecordLeavesItsNeighboursLockedForOtherProcesses) {
    Workstation(folder.Path()).Create("A");
    ChildProcess other([&](const auto& parent) {
        parent.Await();
        Workstation station(folder.Path());
        int refused = 0;
        for (const int number : {1, 2, 3}) {
            // Builds a binary number with record 1 as the highest bit: refused, granted, refused
            // gives 1, then 2, then 5, which is 0b101.
            refused = 2 * refused + (ErrorOf([&] { LockRecord(station, number); }) != 0);
        }
        return refused;
    });
    Workstation one(folder.Path());
    Workstation two(folder.Path());
    LockRecord(one, 1);
    LockRecord(two, 2);
    LockRecord(one, 3);
    EXPECT_EQ(ErrorOf([&] { LockRecord(one, 1); }), DOVUDU_RECLOCKFAILED);
    // A session cannot release a lock that another session holds, even within one process.
    EXPECT_EQ(ErrorOf([&] { one.Open("A").UnlockRecord(2); }), DOVUDU_UNLOCKFAILED);
    two.Open("A").UnlockRecord(2);
    other.Signal();
    EXPECT_EQ(other.Finish(), 0b101);
}

TEST_F(LocksTest, ARecordAddedInATransactionStaysLockedPastTheCommit) {
    Workstation one(folder.Path());
    one.Create("A");
    TDOVUDUTableManager& table = one.Open("A");
    one.database->StartTransaction();
    for (const int number : {1, 2}) {
        table.LockRecord(number);
        Append(table, number);
        table.UnlockRecord(number);
    }
    // Record 2 is locked again after its unlock, so the commit must keep this lock while it lets
    // go of record 1.
    table.LockRecord(2);
    one.database->CommitTransaction();
    Workstation two(folder.Path());
    EXPECT_EQ(ErrorOf([&] { LockRecord(two, 1); }), 0);
    EXPECT_EQ(ErrorOf([&] { LockRecord(two, 2); }), DOVUDU_RECLOCKFAILED);
}

TEST_F(LocksTest, ProcessesThatRaceForANewFolderLoseNoWriteAndShowNoHalfCommit) {
    constexpr int kProcesses = 6;
    constexpr int kRounds = 150;
    EngineManager().settings = {};
    {
        Workstation maker(folder.Path());
        for (const char* name : {"A", "B", "Counter"}) {
            maker.Create(name);
            Append(maker.Open(name), 0);
        }
    }
    // With the lock file gone, the processes also race to create it.
    std::filesystem::remove(folder.File("dovudu.lck"));
    std::list<ChildProcess> processes;
    for (int i = 0; i < kProcesses; ++i) {
        processes.emplace_back([&](const auto&) {
            // An empty list covers the whole database. A and B come in both orders because locks
            // taken in the order given could deadlock.
            const std::vector<std::string> lists[] = {{}, {"A", "B"}, {"B", "A"}};
            Workstation station(folder.Path());
            TDOVUDUTableManager& a = station.Open("A");
            TDOVUDUTableManager& b = station.Open("B");
            int torn = 0;
            for (int round = 0; round < kRounds; ++round) {
                // In round 0 the six processes start with lists 0, 1, 2, 0, 1, 2, so different
                // kinds of transaction meet from the outset.
                station.database->StartTransaction(lists[(i + round) % 3]);
                AddTo(a, 1, 1);
                AddTo(b, 1, 1);
                station.database->CommitTransaction();
                AddTo(station.Open("Counter"), 1, 1);
                // A is locked for reading before B is read, so a commit that changes both must
                // show in both or in neither.
                a.ReadLockTable();
                const Values inB = ValuesOf(b);
                torn += ValuesOf(a) != inB;
            }
            return torn;
        });
    }
    for (ChildProcess& process : processes) {
        EXPECT_EQ(process.Finish(), 0);
    }
    for (const char* name : {"A", "B", "Counter"}) {
        // Each table began with a single 0 and gets one addition per round and process, so 6 * 150
        // = 900 shows that no write was lost.
        EXPECT_EQ(Workstation(folder.Path()).Read(name), Values{kProcesses * kRounds}) << name;
    }
}

TEST_F(LocksTest, OnlyLackOfPermissionMakesADatabaseReadOnly) {
    faults.FailCall(FaultyFileSystem::kOpen, 1, std::errc::device_or_resource_busy);
    EXPECT_FALSE(Workstation(folder.Path()).database->ReadOnly());
    // The fault hits the first open after it is armed, so the guest must be the next to open
    // anything.
    faults.FailCall(FaultyFileSystem::kOpen, 1, std::errc::permission_denied);
    Workstation guest(folder.Path());
    EXPECT_TRUE(guest.database->ReadOnly());
    EXPECT_EQ(ErrorOf([&] { guest.Create("A"); }), DOVUDU_OSEACCES);
}

TEST_F(LocksTest, TheTableListHasALimit) {
    Workstation one(folder.Path());
    Workstation two(folder.Path());
    for (int id = 1; id <= kMaxTables; ++id) {
        one.database->Locks().AddTable(std::to_string(id));
    }
    // The name is already listed by the other session, so it gets its existing number even though
    // the list is full; only a new name is refused.
    EXPECT_EQ(two.database->Locks().AddTable("4096").TableID(), 4096);
    EXPECT_EQ(ErrorOf([&] { two.database->Locks().AddTable("More"); }), DOVUDU_DATABASEFULL);
}

}  // namespace
}  // namespace dovudu
