// Journals that a crash left, as two sessions meet them at once: one changes a table's structure while the other
// opens another table of the same commit. And a synced journal damaged on the disk after a crash halfway through its
// commit.

#include <fmt/format.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <map>
#include <thread>

#include "engine/base/paths.h"
#include "engine/storage/files/journal.h"
#include "tests/support/engine/fault_runs.h"
#include "tests/support/engine/faulty_file_system.h"
#include "tests/support/engine/tables.h"

namespace dovudu {
namespace {

using namespace testing_support;
using Files = std::map<std::string, std::string>;

Files FilesIn(const std::string& folder) {
    Files files;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        files[entry.path().filename()] = ReadFile(entry.path());
    }
    return files;
}

// The lock file stays the one that the sessions have open, as a loss of power would leave it for them.
void PutFiles(const std::string& folder, const Files& files) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().filename() != "dovudu.lck") {
            std::filesystem::remove(entry.path());
        }
    }
    for (const auto& [name, bytes] : files) {
        WriteFile(std::filesystem::path(folder) / name, bytes);
    }
}

std::vector<std::string> Journals(const std::string& folder) {
    return GetFileNames(AddBS(folder), false, kJournalExtension);
}

TableStructure Structure() {
    return StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Note", DataType::Blob, 0, SubType::Memo)},
                       IndexOn("", {1}));
}

Row RowOf(int id) {
    return {std::to_string(id), "note " + std::to_string(id)};
}

class JournalJudgement : public TableTest {
protected:
    // Commits a row with this id to each table in one transaction, which goes to the disk unless not `toDisk`, and
    // answers its journal as it was before the commit wrote its tables, without the room that its file has beyond it.
    std::string Commit(TableUser& session, const std::vector<std::string>& tables, int id, bool toDisk = true) {
        std::vector<CursorPtr> cursors;
        for (const std::string& table : tables) {
            cursors.push_back(session.Open(table));
        }
        std::string journal;
        faults_.onCall = [&](FaultyFileSystem::Call call, const std::string& path) {
            if (journal.empty() && call == FaultyFileSystem::kWrite && !path.ends_with(".jnl") &&
                !path.ends_with(".lck")) {
                journal = ReadFile(folder.File(Journals(folder.Path()).at(0) + ".jnl"));
                // The file has room beyond it.
                journal.resize(8 + ReadLE<std::uint32_t>(journal.data()));
            }
        };
        session.Database().StartTransaction();
        for (const CursorPtr& cursor : cursors) {
            AppendRows(*cursor, {RowOf(id)});
        }
        session.Database().CommitTransaction(toDisk);
        faults_.onCall = {};
        EXPECT_TRUE(DecodeJournal(AsBytes(journal)).content);
        return journal;
    }

    std::vector<int> Ids(TableUser& session, const std::string& table) {
        std::vector<int> ids;
        for (const Row& row : AllRows(*session.Open(table))) {
            ids.push_back(std::stoi(row.at(0)));
        }
        return ids;
    }

    FaultyFileSystem faults_;
};

class SplitJournal : public JournalJudgement {
protected:
    // The folder as a power loss left it: the synced journal of a commit over head, line, acct and x, whose retiring
    // was lost. The commit wrote all four tables, and stands; or died before it wrote x's index, and is put back.
    Files MakeState(bool whole) {
        const std::vector<std::string> tables{"head", "line", "acct", "x"};
        PutFiles(folder.Path(), {});
        TableUser maker(folder.Path());
        for (const std::string& table : tables) {
            AppendRows(*maker.Create(table, Structure()), {RowOf(0)});
        }
        const std::string xIndex = ReadFile(folder.File("x.idx"));
        const std::string journal = Commit(maker, tables, 1);
        if (!whole) {
            WriteFile(folder.File("x.idx"), xIndex);
        }
        Files state = FilesIn(folder.Path());
        std::erase_if(state, [](const auto& file) { return file.first.ends_with(".jnl"); });
        state["left.jnl"] = journal;
        return state;
    }
};

// One session changes x's structure while another opens head, and either may be told that a table is in use
// meanwhile: the journal is judged once, with what all four tables show. A commit that stands is in all four, and one
// put back in none.
TEST_F(SplitJournal, OneJudgementOfAJournalWhileAStructureChangeRuns) {
    const struct {
        const char* what;
        std::function<void(TableUser&)> change;
        bool emptiesX;
    } changes[] = {
        {"optimize", [](TableUser& user) { user.Closed("x")->OptimizeTable("", true); }, false},
        {"empty", [](TableUser& user) { user.Open("x", {.exclusive = true})->EmptyTable(); }, true},
        {"verify", [](TableUser& user) { user.Closed("x")->RepairTable({.verifyOnly = true}); }, false},
        {"repair", [](TableUser& user) { user.Closed("x")->RepairTable({}); }, false},
    };
    const auto inUse = [](const std::function<void()>& action) {
        for (int tries = 0; tries < 2000; ++tries) {
            const int error = EngineErrorOf(action);
            if (error != DOVUDU_OSEACCES && error != DOVUDU_WRITELOCK && error != DOVUDU_READLOCK &&
                error != DOVUDU_LOCKED) {
                return error;
            }
            std::this_thread::sleep_for(std::chrono::microseconds(200));
        }
        return -1;
    };
    const int rounds = FaultRuns(10);
    for (const bool whole : {true, false}) {
        const Files state = MakeState(whole);
        const std::vector<int> ids = whole ? std::vector<int>{0, 1} : std::vector<int>{0};
        for (const auto& change : changes) {
            for (int round = 0; round < rounds && !HasFailure(); ++round) {
                PutFiles(folder.Path(), state);
                std::atomic<int> ready = 0;
                const auto start = [&] {
                    ++ready;
                    while (ready < 2) {
                    }
                };
                int changed = 0;
                int opened = 0;
                std::thread structure([&] {
                    TableUser one(folder.Path());
                    start();
                    changed = inUse([&] { change.change(one); });
                });
                std::thread reader([&] {
                    TableUser two(folder.Path());
                    start();
                    opened = inUse([&] { AllRows(*two.Open("head")); });
                });
                structure.join();
                reader.join();
                const std::string at =
                    std::string(change.what) + (whole ? ", whole" : ", in part") + ", round " + std::to_string(round);
                EXPECT_EQ(changed, 0) << at;
                EXPECT_EQ(opened, 0) << at;
                TableUser next(folder.Path());
                for (const char* table : {"head", "line", "acct"}) {
                    EXPECT_EQ(Ids(next, table), ids) << table << ", " << at;
                }
                EXPECT_EQ(Ids(next, "x"), change.emptiesX ? std::vector<int>{} : ids) << at;
            }
        }
    }
}

// A commit over head and x synced its journal and wrote x, and the machine died before it wrote head. Renaming x, or
// deleting it, first settles that journal with x's files where they are: the commit is put back in both, and the table
// that x became keeps none of it.
TEST_F(JournalJudgement, ARenamingOrDeletingSettlesTheJournalsOfItsTableFirst) {
    Files state;
    {
        TableUser maker(folder.Path());
        for (const char* table : {"head", "x"}) {
            AppendRows(*maker.Create(table, Structure()), {RowOf(0)});
        }
        const Files before = FilesIn(folder.Path());
        const std::string journal = Commit(maker, {"head", "x"}, 1);
        state = FilesIn(folder.Path());
        for (const char* file : {"head.dat", "head.idx", "head.blb"}) {
            state[file] = before.at(file);
        }
        std::erase_if(state, [](const auto& file) { return file.first.ends_with(".jnl"); });
        state["left.jnl"] = journal;
    }
    for (const bool rename : {true, false}) {
        PutFiles(folder.Path(), state);
        {
            TableUser session(folder.Path());
            if (rename) {
                session.Closed("x")->RenameTable("y");
            } else {
                session.Closed("x")->DeleteTable();
            }
        }
        TableUser next(folder.Path());
        EXPECT_EQ(Ids(next, "head"), std::vector<int>{0}) << rename;
        if (rename) {
            EXPECT_EQ(Ids(next, "y"), std::vector<int>{0});
        }
        EXPECT_FALSE(DecodeJournal(AsBytes(ReadFile(folder.File("left.jnl")))).content) << rename;
    }
}

// Where each piece of a journal ends in its file.
std::vector<std::size_t> PieceEnds(const JournalContent& content) {
    std::size_t at = 8 + 1 + 2 + 4;
    for (const JournalFile& file : content.files) {
        at += 2 + file.name.size() + 2 + file.table.size() + 8 + 1 + (file.lengthBefore >= 0 ? 8 : 0);
    }
    std::vector<std::size_t> ends;
    for (const JournalImage& image : content.images) {
        at += 2 + 8 + 4 + 4 + image.before.size() + 4;
        ends.push_back(at);
    }
    return ends;
}

// Whether `call` writes a table's file; at the first such, `journal` takes what the commit's journal then held.
bool TableWrite(FaultyFileSystem::Call call, const std::string& path, const TempFolder& folder, std::string& journal) {
    if (call != FaultyFileSystem::kWrite || path.ends_with(".jnl") || path.ends_with(".lck")) {
        return false;
    }
    if (journal.empty()) {
        journal = ReadFile(folder.File(Journals(folder.Path()).at(0) + ".jnl"));
        journal.resize(8 + ReadLE<std::uint32_t>(journal.data()));
    }
    return true;
}

struct Damage {
    const char* what;
    std::string damaged;
};

// A synced journal damaged on the disk since: a bit flipped in its last piece, in its first piece's bytes or in its
// checksum, or cut after its first piece or by a byte.
std::vector<Damage> DamagesOf(const std::string& journal, const std::vector<std::size_t>& ends) {
    const auto flipped = [&](std::size_t at) {
        std::string bytes = journal;
        bytes[at] ^= 0x08;
        return bytes;
    };
    return {
        {"a bit of the last piece", flipped(journal.size() - 6)},
        {"a bit of the first piece's bytes", flipped(ends[0] - 8)},
        {"a bit of the checksum", flipped(5)},
        {"cut after the first piece", journal.substr(0, ends[0])},
        {"cut by a byte", journal.substr(0, journal.size() - 1)},
    };
}

// A commit over A and B synced its journal and wrote A, and the machine died before it wrote B; then the journal's file
// lost a bit on the disk, or its end. Since A shows the commit's writes, the journal was on the disk whole: it is kept
// as it is, A and B do not open, the error names it, and nothing of it is put back or passed over.
TEST_F(JournalJudgement, ASyncedJournalDamagedOnTheDiskIsKeptAndItsTablesRefused) {
    Files state;
    std::string journal;
    {
        TableUser maker(folder.Path());
        for (const char* table : {"A", "B"}) {
            AppendRows(*maker.Create(table, Structure()), {RowOf(0)});
        }
        const Files before = FilesIn(folder.Path());
        journal = Commit(maker, {"A", "B"}, 1);
        state = FilesIn(folder.Path());
        for (const char* file : {"B.dat", "B.idx", "B.blb"}) {
            state[file] = before.at(file);
        }
        std::erase_if(state, [](const auto& file) { return file.first.ends_with(".jnl"); });
    }
    const JournalContent content = *DecodeJournal(AsBytes(journal)).content;
    const std::vector<std::size_t> ends = PieceEnds(content);
    ASSERT_EQ(ends.back(), journal.size());
    // The first piece is A's data file header.
    ASSERT_TRUE(content.files[content.images[0].file].dataFile && content.images[0].offset == 0);
    const std::size_t firstPiece = ends[0] - (2 + 8 + 4 + 4 + content.images[0].before.size() + 4);
    std::vector<Damage> cases = DamagesOf(journal, ends);
    std::string lengthFlipped = journal;
    lengthFlipped[0] ^= 0x08;
    cases.push_back({"a bit of the length", lengthFlipped});
    // Its list of files tells no header, but A's files are longer than the commit found them.
    cases.push_back({"cut before the first piece", journal.substr(0, firstPiece)});
    for (const auto& damage : cases) {
        Files damaged = state;
        damaged["left.jnl"] = damage.damaged;
        PutFiles(folder.Path(), damaged);
        {
            TableUser session(folder.Path());
            for (const char* table : {"A", "B"}) {
                try {
                    session.Open(table);
                    ADD_FAILURE() << table << " opened, " << damage.what;
                } catch (const EDOVUDUEngineError& error) {
                    EXPECT_EQ(error.ErrorCode(), DOVUDU_HEADERCORRUPT) << table << ", " << damage.what;
                    EXPECT_NE(std::string_view(error.what()).find("left.jnl"), std::string_view::npos) << error.what();
                }
            }
            EXPECT_NE(EngineErrorOf([&] { session.Closed("A")->RepairTable({}); }), 0) << damage.what;
            // A session that commits elsewhere does not take it for its own.
            AppendRows(*session.Create("C", Structure()), {RowOf(7)});
        }
        Files now = FilesIn(folder.Path());
        std::erase_if(now, [](const auto& file) { return file.first.starts_with("C.") || file.first == "dovudu.lck"; });
        std::erase_if(damaged, [](const auto& file) { return file.first == "dovudu.lck"; });
        for (auto& [name, bytes] : now) {
            if (name.ends_with(".jnl") && name != "left.jnl") {
                bytes.clear();
                damaged[name];
            }
        }
        EXPECT_TRUE(now == damaged) << damage.what;
    }
}

// An engine from before journals gave each file's reach left a live journal of a commit that made a file longer by more
// than one piece: the pieces past the file's old end hold nothing of before. The writer died after some of its table
// writes, or after all of them. Such a journal holds no byte beyond where its files end, and is no damage: the commit
// is put back, or stands where it wrote all, and every committed memo is there.
TEST_F(JournalJudgement, AnOlderEnginesJournalOfACommitThatGrewItsFilesIsPutBack) {
    const auto note = [](int id, std::size_t size) {
        std::string text = "note " + std::to_string(id) + " ";
        text.resize(std::max(size, text.size()), static_cast<char>('a' + id % 26));
        return text;
    };
    const struct {
        const char* what;
        std::function<void(TDOVUDUCursor&)> commit;
    } changes[] = {
        {"140 memos grown to 2 KB",
         [&](TDOVUDUCursor& memos) {
             for (int id = 1; id <= 140; ++id) {
                 memos.SetToRecordNumber(id);
                 EditCurrentRow(memos, 2, note(id, 2048));
             }
         }},
        {"3,000 rows inserted",
         [&](TDOVUDUCursor& memos) {
             std::vector<Row> rows;
             for (int id = 141; id <= 3140; ++id) {
                 rows.push_back({std::to_string(id), note(id, 40)});
             }
             AppendRows(memos, rows);
         }},
        {"one memo of 400 KB",
         [&](TDOVUDUCursor& memos) {
             AppendRows(memos, {{"141", note(141, 400 * 1024)}});
         }},
    };
    for (const auto& change : changes) {
        PutFiles(folder.Path(), {});
        std::vector<Row> committed;
        for (int id = 1; id <= 140; ++id) {
            committed.push_back({std::to_string(id), note(id, 30)});
        }
        std::string journal;
        std::map<int, Files> afterWrites;  // the folder once the commit had made this many table writes
        std::vector<Row> after;
        {
            TableUser maker(folder.Path());
            const CursorPtr memos = maker.Create("Memos", Structure());
            AppendRows(*memos, committed);
            int writes = 0;
            faults_.onCall = [&](FaultyFileSystem::Call call, const std::string& path) {
                if (!TableWrite(call, path, folder, journal)) {
                    return;
                }
                if (writes == 5 || writes == 40) {
                    afterWrites[writes] = FilesIn(folder.Path());
                }
                ++writes;
            };
            maker.Database().StartTransaction();
            change.commit(*memos);
            maker.Database().CommitTransaction(true);
            faults_.onCall = {};
            ASSERT_GT(writes, 40) << change.what;
            afterWrites[writes] = FilesIn(folder.Path());
            after = AllRows(*memos);
        }
        // The journal as that engine wrote it: the same but for each file's reach.
        JournalContent older = *DecodeJournal(AsBytes(journal)).content;
        for (JournalFile& file : older.files) {
            file.lengthBefore = -1;
        }
        ASSERT_TRUE(std::ranges::any_of(older.images, [&](const JournalImage& image) {
            return older.files[image.file].oldSize >= 0 && image.before.empty() &&
                   image.offset > older.files[image.file].oldSize;
        })) << change.what;
        const Bytes olderBytes = EncodeJournal(older);
        for (const auto& [writes, files] : afterWrites) {
            const bool all = writes == afterWrites.rbegin()->first;
            Files state = files;
            std::erase_if(state, [](const auto& file) { return file.first.ends_with(".jnl"); });
            state["left.jnl"] = std::string(olderBytes.begin(), olderBytes.end());
            PutFiles(folder.Path(), state);
            const std::string at = fmt::format("{}, after {} table writes", change.what, writes);
            try {
                TableUser session(folder.Path());
                EXPECT_EQ(AllRows(*session.Open("Memos")), all ? after : committed) << at;
                EXPECT_EQ(FaultsOf(*session.Closed("Memos")), std::vector<std::string>{}) << at;
            } catch (const std::exception& error) {
                ADD_FAILURE() << at << ": " << error.what();
            }
        }
    }
}

// A commit over A and B synced its journal and died after any count of its table writes, or the power went once it had
// written them all and the disk kept only A's record of them; then the journal's file lost a bit on the disk, or its
// end. No table reads a part of the commit: a journal taken for a write that never finished leaves none with a part of
// it, and one of which a piece shows the commit's writes is kept, its tables refused.
TEST_F(JournalJudgement, ADamagedJournalLeavesNoTableWithAPartOfItsCommit) {
    std::map<int, Files> afterWrites;
    std::string journal;
    Files before;
    {
        TableUser maker(folder.Path());
        for (const char* table : {"A", "B"}) {
            AppendRows(*maker.Create(table, Structure()), {RowOf(0)});
        }
        before = FilesIn(folder.Path());
        std::vector<CursorPtr> cursors;
        cursors.push_back(maker.Open("A"));
        cursors.push_back(maker.Open("B"));
        int writes = 0;
        faults_.onCall = [&](FaultyFileSystem::Call call, const std::string& path) {
            if (!TableWrite(call, path, folder, journal)) {
                return;
            }
            afterWrites[writes++] = FilesIn(folder.Path());
        };
        maker.Database().StartTransaction();
        for (const CursorPtr& cursor : cursors) {
            cursor->SetToRecordNumber(1);
            EditCurrentRow(*cursor, 1, "5");
        }
        maker.Database().CommitTransaction(true);
        faults_.onCall = {};
        afterWrites[writes] = FilesIn(folder.Path());
        Files onlyARecord = afterWrites[writes];
        for (const char* file : {"A.idx", "A.blb", "B.dat", "B.idx", "B.blb"}) {
            onlyARecord[file] = before.at(file);
        }
        onlyARecord["A.dat"].replace(0, kFileHeaderSize, before.at("A.dat").substr(0, kFileHeaderSize));
        afterWrites[-1] = onlyARecord;
    }
    const std::vector<std::size_t> ends = PieceEnds(*DecodeJournal(AsBytes(journal)).content);
    const std::vector<Damage> cases = DamagesOf(journal, ends);
    for (const auto& [writes, files] : afterWrites) {
        for (const auto& damage : cases) {
            // Of a journal cut after its first piece, nothing tells what the record's piece was, nor does A's header
            // or any file's length tell that the commit wrote A: that it stands in A alone is not seen.
            if (writes < 0 && std::string_view(damage.what) == "cut after the first piece") {
                continue;
            }
            Files state = files;
            std::erase_if(state, [](const auto& file) { return file.first.ends_with(".jnl"); });
            state["left.jnl"] = damage.damaged;
            PutFiles(folder.Path(), state);
            const std::string at = writes < 0 ? fmt::format("A's record alone written, {}", damage.what)
                                              : fmt::format("after {} of {} table writes, {}", writes,
                                                            afterWrites.rbegin()->first, damage.what);
            TableUser session(folder.Path());
            // A table that is refused says so: the journal where one of its pieces shows the commit's writes, or the
            // damage, where the loss took every piece that would.
            std::vector<std::vector<Row>> held;
            for (const char* table : {"A", "B"}) {
                if (EngineErrorOf([&] { held.push_back(AllRows(*session.Open(table))); }) == 0 &&
                    held.back() != held.front()) {
                    ADD_FAILURE() << table << " holds a part of the commit, " << at;
                }
            }
        }
    }
}

// A commit that did not go to the disk wrote all its tables, and the power went before its journal was retired on the
// disk, and before all of the journal was there: its file ends at any length short of it. A journal that was never
// synced is no damage, whatever the loss left of it: the tables open, with the commit that they hold.
TEST_F(JournalJudgement, AJournalNeverSyncedIsNoDamageWhereverTheLossCutIt) {
    Files state;
    std::string journal;
    {
        TableUser maker(folder.Path());
        std::vector<CursorPtr> cursors;
        for (const char* table : {"A", "B"}) {
            cursors.push_back(maker.Create(table, Structure()));
            AppendRows(*cursors.back(), {RowOf(0)});
        }
        journal = Commit(maker, {"A", "B"}, 1, false);
        state = FilesIn(folder.Path());
        std::erase_if(state, [](const auto& file) { return file.first.ends_with(".jnl"); });
    }
    const JournalRead read = DecodeJournal(AsBytes(journal));
    ASSERT_TRUE(read.content && !read.content->synced);
    for (std::size_t length = 0; length < journal.size(); ++length) {
        Files cut = state;
        cut["left.jnl"] = journal.substr(0, length);
        PutFiles(folder.Path(), cut);
        try {
            TableUser session(folder.Path());
            for (const char* table : {"A", "B"}) {
                EXPECT_EQ(Ids(session, table), (std::vector<int>{0, 1})) << table << ", cut to " << length;
                EXPECT_EQ(FaultsOf(*session.Closed(table)), std::vector<std::string>{})
                    << table << ", cut to " << length;
            }
        } catch (const std::exception& error) {
            ADD_FAILURE() << "cut to " << length << ": " << error.what();
        }
        if (HasFailure()) {
            return;
        }
    }
}

}  // namespace
}  // namespace dovudu
