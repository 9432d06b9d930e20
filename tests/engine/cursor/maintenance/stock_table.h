#pragma once

#include <gmock/gmock.h>

#include <filesystem>
#include <map>

#include "tests/support/engine/faulty_file_system.h"
#include "tests/support/engine/tables.h"

namespace dovudu {

using namespace testing_support;
using testing::ElementsAre;
using testing::HasSubstr;
using testing::IsEmpty;

// The faults come first, since they must be in place before the users open their files.
struct WithFaults {
    FaultyFileSystem faults;
};

// The table "Stock": three records and a deleted one, with a BLOB file and a full-text index.
class StockTableTest : protected WithFaults, public TableTest {
protected:
    enum Field { kId = 1, kName, kQty, kNote };

    static TableStructure Stock() {
        TableStructure structure =
            StructureOf({FieldOf("Id", DataType::Integer, 0, SubType::AutoInc), FieldOf("Name", DataType::String, 12),
                         FieldOf("Qty", DataType::Integer), FieldOf("Note", DataType::Blob, 0, SubType::Memo)},
                        IndexOn("", {kId}), {IndexOn("ByName", {kName}, true)});
        structure.textIndex = IndexOn("", {kNote});
        return structure;
    }

    StockTableTest() {
        const CursorPtr stock = user.Create("Stock", Stock());
        AppendRows(*stock, rows);
        AppendRows(*stock, {{"", "Gone", "9", "sold out"}});
        DeleteCurrentRow(*stock);
    }

    std::vector<Row> Rows(const std::string& table = "Stock") { return AllRows(*user.Open(table)); }
    Row Column(int field) { return ColumnOf(*user.Open("Stock"), field); }
    Row Faults(const std::string& table = "Stock") { return FaultsOf(*user.Closed(table)); }

    // By name, without the lock file and the sessions' journals.
    std::map<std::string, std::string> Files() const {
        std::map<std::string, std::string> files;
        for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
            if (entry.path().extension() != ".lck" && entry.path().extension() != ".jnl") {
                files[entry.path().filename()] = ReadFile(entry.path());
            }
        }
        return files;
    }

    const std::string longNote = "grey " + std::string(1200, '-') + " riven";
    const std::vector<Row> rows{{"1", "Slate", "5", longNote}, {"2", "Agate", "7", "banded"}, {"3", "Onyx", "5", ""}};
};

}  // namespace dovudu
