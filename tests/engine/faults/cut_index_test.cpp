// An index or data file cut from outside while another workstation holds its table open.

#include <filesystem>
#include <iostream>

#include "tests/support/engine/child_process.h"
#include "tests/support/engine/tables.h"

namespace dovudu {
namespace {

using namespace testing_support;

std::vector<Row> Debtors() {
    std::vector<Row> rows;
    for (int id = 1; id <= 40; ++id) {
        rows.push_back({std::to_string(id), "Debtor " + std::to_string(id)});
    }
    return rows;
}

// The second workstation has read Debtors when its index file is cut to 4,096 bytes, and then saves an edit. It is
// refused, and writes nothing into any of the table's files; once it has let the table go, the index file is made
// again, as for a lost one, and the table is sound, with every row as it was.
TEST_F(TableTest, AWorkstationRefusesToWriteIntoAnIndexFileCutUnderIt) {
    {
        TableUser maker(folder.Path());
        AppendRows(*maker.Create("Debtors",
                                 StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Name", DataType::String, 30)},
                                             IndexOn("", {1}), {IndexOn("ByName", {2})})),
                   Debtors());
    }
    ChildProcess second([&](const ChildProcess::Line& parent) {
        TableUser workstation(folder.Path());
        const CursorPtr debtors = workstation.Open("Debtors");
        // Both indexes are in its cache.
        debtors->SetIndexName("ByName");
        const std::size_t byName = AllRows(*debtors).size();
        debtors->SetIndexName("");
        if (byName != 40 || AllRows(*debtors).size() != 40) {
            return 3;
        }
        parent.Signal();
        parent.Await();
        try {
            debtors->SetToRecordNumber(7);
            EditCurrentRow(*debtors, 2, "Edited");
        } catch (const EDOVUDUEngineError& error) {
            std::cerr << error.what() << "\n";
            return error.ErrorCode() == DOVUDU_INDEXCORRUPT && error.Context().cause == kIndexFileCutShort ? 0 : 2;
        }
        return 1;
    });
    ASSERT_TRUE(second.Await());
    std::filesystem::resize_file(folder.File("Debtors.idx"), 4096);
    const std::string data = ReadFile(folder.File("Debtors.dat"));
    const std::string index = ReadFile(folder.File("Debtors.idx"));
    second.Signal();
    EXPECT_EQ(second.Finish(), 0);
    EXPECT_EQ(ReadFile(folder.File("Debtors.dat")), data);
    EXPECT_EQ(ReadFile(folder.File("Debtors.idx")), index);

    TableUser next(folder.Path());
    EXPECT_EQ(AllRows(*next.Open("Debtors")), Debtors());
    EXPECT_EQ(FaultsOf(*next.Closed("Debtors"), {}), std::vector<std::string>{});
    EXPECT_EQ(FaultsOf(*next.Closed("Debtors")), std::vector<std::string>{});
}

// A data file cut from outside, wholly or to a part of its first page, under workstations that have read the table
// and look at its header in a mapping, as on this machine's disk. The rows are gone with the cut, but nobody dies of
// it: before, the next look at the header ended the process (SIGBUS).
TEST_F(TableTest, AWorkstationOutlivesADataFileCutUnderIt) {
    for (const std::int64_t cut : {0, 100}) {
        SCOPED_TRACE(cut);
        const TempFolder shop;
        {
            TableUser maker(shop.Path());
            AppendRows(*maker.Create("Debtors", StructureOf({FieldOf("Id", DataType::Integer),
                                                             FieldOf("Name", DataType::String, 30)},
                                                            IndexOn("", {1}))),
                       Debtors());
        }
        const auto workstation = [&](bool writes) {
            return [&, writes](const ChildProcess::Line& parent) {
                TableUser clerk(shop.Path());
                const CursorPtr debtors = clerk.Open("Debtors");
                if (AllRows(*debtors).size() != 40) {
                    return 3;
                }
                parent.Signal();
                parent.Await();
                // Told of a damaged table, or not where what it needs is still in its caches.
                EngineErrorOf([&] {
                    if (writes) {
                        AppendRows(*debtors, {{"41", "After the cut"}});
                    } else {
                        AllRows(*debtors);
                    }
                });
                return 0;
            };
        };
        ChildProcess reader(workstation(false));
        ChildProcess writer(workstation(true));
        ASSERT_TRUE(reader.Await());
        ASSERT_TRUE(writer.Await());
        std::filesystem::resize_file(shop.File("Debtors.dat"), cut);
        reader.Signal();
        writer.Signal();
        EXPECT_EQ(reader.Finish(), 0) << "a negative number is the signal that ended it";
        EXPECT_EQ(writer.Finish(), 0) << "a negative number is the signal that ended it";
    }
}

}  // namespace
}  // namespace dovudu
