// A writer dies with its journal live, once the journal is written and before it writes a table, or halfway through
// writing the journal, while other sessions keep the table open. The next who locks the table settles that journal
// before it reads or writes: a commit made beside the dead one is kept, whoever looks next.

#include <functional>
#include <optional>
#include <stdexcept>
#include <string>

#include "tests/support/engine/dying_writer.h"

namespace dovudu {
namespace {

using namespace testing_support;

std::string Note(int id, std::size_t length = 40) {
    std::string note = "note " + std::to_string(id) + " ";
    note.resize(length, static_cast<char>('a' + id % 26));
    return note;
}

TableStructure Structure(bool memo) {
    return StructureOf({FieldOf("Id", DataType::Integer), memo ? FieldOf("Note", DataType::Blob, 0, SubType::Memo)
                                                               : FieldOf("Note", DataType::String, 60)},
                       IndexOn("", {1}));
}

// Rows 1 to 5 were added in order, each as its record of that number.
bool MoveTo(TDOVUDUCursor& cursor, int id) {
    return cursor.SetToRecordNumber(id);
}

struct Case {
    const char* what;
    bool memo = false;
    bool commitFlush = false;  // the survivor's
    bool forced = false;       // the survivor's session forces its writes
    int journalWrite = 0;      // where the writer dies (DyingWriter)
    // What the survivor commits, to rows 1 to 5, and the rows that then stand.
    std::function<void(TDOVUDUCursor&)> change;
    std::function<void(std::vector<Row>&)> expect;

    friend void PrintTo(const Case& test, std::ostream* out) { *out << test.what; }
};

void Insert(TDOVUDUCursor& x) {
    AppendRows(x, {{"6", Note(6)}});
}
void Inserted(std::vector<Row>& rows) {
    rows.push_back({"6", Note(6)});
}
void UpdateMemo(TDOVUDUCursor& x) {
    ASSERT_TRUE(MoveTo(x, 2));
    EditCurrentRow(x, 2, Note(2, 5000));
}
void UpdatedMemo(std::vector<Row>& rows) {
    rows[1][1] = Note(2, 5000);
}
void Delete(TDOVUDUCursor& x) {
    ASSERT_TRUE(MoveTo(x, 3));
    DeleteCurrentRow(x);
}
void Deleted(std::vector<Row>& rows) {
    rows.erase(rows.begin() + 2);
}

class DeadWriter : public ::testing::TestWithParam<Case> {
private:
    LockTimeouts timeouts_{2};
};

// The writer's commit changes row 1 and adds row 100.
void ChangeRowOneAndAdd(TDOVUDUCursor& x) {
    if (!MoveTo(x, 1)) {
        throw std::logic_error("no row 1");
    }
    EditCurrentRow(x, 2, Note(101));
    AppendRows(x, {{"100", Note(100)}});
}

TEST_P(DeadWriter, LeavesItsJournalToTheNextLockAndACommitBesideItStands) {
    const Case& test = GetParam();
    std::vector<Row> rows;
    for (int id = 1; id <= 5; ++id) {
        rows.push_back({std::to_string(id), Note(id)});
    }
    const TempFolder folder;
    {
        TableUser maker(folder.Path());
        AppendRows(*maker.Create("x", Structure(test.memo)), rows);
    }
    test.expect(rows);

    // Both open the table before the writer dies, and keep it open.
    std::optional<TableUser> survivor, reader;
    CursorPtr written, read;
    const DyingWriter writer{
        .folder = folder.Path(), .table = "x", .journalWrite = test.journalWrite, .change = ChangeRowOneAndAdd};
    ASSERT_TRUE(DieCommitting(writer, [&] {
        survivor.emplace(folder.Path());
        reader.emplace(folder.Path());
        written = survivor->Open("x");
        read = reader->Open("x");
        AllRows(*written);
        AllRows(*read);
    }));
    survivor->Session().SetSettings({.forceBufferFlush = test.forced});
    survivor->Database().StartTransaction();
    test.change(*written);
    survivor->Database().CommitTransaction(test.commitFlush);
    EXPECT_EQ(AllRows(*written), rows) << "the survivor after its commit";
    EXPECT_EQ(AllRows(*read), rows) << "a session that had the table open";
    {
        TableUser fresh(folder.Path());
        EXPECT_EQ(AllRows(*fresh.Open("x")), rows) << "a session that opens it afresh";
    }
    written.reset();
    read.reset();
    survivor.reset();
    reader.reset();
    TableUser next(folder.Path());
    EXPECT_EQ(FaultsOf(*next.Closed("x")), std::vector<std::string>{});
    EXPECT_EQ(AllRows(*next.Open("x")), rows) << "once all have let it go";
}

const Case kCases[] = {
    {.what = "insert", .change = Insert, .expect = Inserted},
    {.what = "insert_flushed", .commitFlush = true, .change = Insert, .expect = Inserted},
    {.what = "insert_forced", .forced = true, .change = Insert, .expect = Inserted},
    {.what = "insert_memo", .memo = true, .change = Insert, .expect = Inserted},
    {.what = "insert_memo_flushed", .memo = true, .commitFlush = true, .change = Insert, .expect = Inserted},
    {.what = "update_memo", .memo = true, .change = UpdateMemo, .expect = UpdatedMemo},
    {.what = "update_memo_flushed", .memo = true, .commitFlush = true, .change = UpdateMemo, .expect = UpdatedMemo},
    {.what = "delete", .memo = true, .change = Delete, .expect = Deleted},
    {.what = "delete_forced", .memo = true, .forced = true, .change = Delete, .expect = Deleted},
    {.what = "first_journal_write_halfway", .memo = true, .journalWrite = 1, .change = Insert, .expect = Inserted},
    {.what = "second_journal_write_halfway",
     .memo = true,
     .commitFlush = true,
     .journalWrite = 2,
     .change = UpdateMemo,
     .expect = UpdatedMemo},
    {.what = "third_journal_write_halfway", .memo = true, .journalWrite = 3, .change = Delete, .expect = Deleted},
};

INSTANTIATE_TEST_SUITE_P(, DeadWriter, ::testing::ValuesIn(kCases),
                         [](const ::testing::TestParamInfo<Case>& info) { return std::string(info.param.what); });

}  // namespace
}  // namespace dovudu
