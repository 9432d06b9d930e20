// Two sessions keep a table open through the component layer, as the program holds its tables, while a writer in
// another process dies with its journal live before it writes the table. A plain Commit() of one of them stands, for
// the other and for whoever opens the table afresh.

#include <gtest/gtest.h>

#include "tests/support/engine/dying_writer.h"
#include "tests/support/engine/fault_runs.h"
#include "tests/support/session/test_database.h"

namespace dovudu {
namespace {

using platform::Column;
using namespace testing_support;

inline constexpr Column<int> Id{"Id"};
inline constexpr Column<QString> Note{"Note"};

std::vector<int> Ids(TDOVUDUTable& table) {
    std::vector<int> ids;
    table.ForEach([&] { ids.push_back(table.Get(Id)); });
    return ids;
}

TEST(DeadWriterBesideComponents, KeepsAPlainCommitOfTablesKeptOpen) {
    for (int round = 0; round < FaultRuns(5) && !testing::Test::HasFailure(); ++round) {
        const TempFolder folder;
        {
            TableUser maker(folder.Path());
            AppendRows(*maker.Create("Stock", StructureOf({FieldOf("Id", DataType::Integer),
                                                           FieldOf("Note", DataType::Blob, 0, SubType::Memo)},
                                                          IndexOn("", {1}))),
                       {{"1", "one"}, {"2", "two"}});
        }
        const DyingWriter writer{.folder = folder.Path(), .table = "Stock", .change = [](TDOVUDUCursor& stock) {
                                     AppendRows(stock, {{"100", "the dead writer's"}});
                                 }};
        std::optional<TestUser> one, two;
        std::optional<TDOVUDUTable> mine, theirs;
        ASSERT_TRUE(DieCommitting(writer, [&] {
            one.emplace(folder.Path(), nullptr, Link::Local);
            two.emplace(folder.Path(), nullptr, Link::Local);
            mine.emplace(one->database, "Stock");
            theirs.emplace(two->database, "Stock");
            mine->Open();
            theirs->Open();
            EXPECT_EQ(Ids(*theirs), (std::vector<int>{1, 2}));
        }));

        one->database.StartTransaction();
        mine->Append();
        mine->Set(Id, 3);
        mine->Set(Note, "acknowledged");
        mine->Post();
        one->database.Commit();

        theirs->Refresh();
        EXPECT_EQ(Ids(*theirs), (std::vector<int>{1, 2, 3})) << "round " << round;
        TestUser fresh(folder.Path(), nullptr, Link::Local);
        TDOVUDUTable stock(fresh.database, "Stock");
        stock.Open();
        EXPECT_EQ(Ids(stock), (std::vector<int>{1, 2, 3})) << "round " << round;
        ASSERT_TRUE(stock.FindKey(3));
        EXPECT_EQ(stock.Get(Note), "acknowledged");
    }
}

}  // namespace
}  // namespace dovudu
