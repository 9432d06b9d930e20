// Records that were never written: a slot that the header counts and a loss of power left as it was, or bytes that
// cannot be read as a row. None is ever read as a row; REPAIR TABLE deletes them and keeps every other row.

#include <random>

#include "engine/base/bytes.h"
#include "engine/storage/format/file_headers.h"
#include "tests/support/engine/tables.h"

namespace dovudu {
namespace {

using namespace testing_support;

// Builds a table of five rows, overwrites its third record in the data file and checks what a new
// session makes of it: reading fails as corrupt, a check reports one unwritten record, a repair
// deletes it and the other four rows stay. RowsOf makes both the rows that go in and those
// expected back, so its result must depend on its arguments alone. Damage changes the file itself
// and therefore runs between the two TableUser scopes. Inside the second scope the check has to
// come before the repair, and the append after it.
std::vector<Row> RowsOf(bool memo, int first, int last) {
    std::vector<Row> rows;
    for (int id = first; id <= last; ++id) {
        rows.push_back({std::to_string(id), memo ? std::string(id * 100, 'm') : "value " + std::to_string(id)});
    }
    return rows;
}

class UnwrittenRecords : public TableTest {
protected:
    // Changes the bytes of record `number` of x's data file.
    void Damage(int number, const std::function<void(std::string& record)>& damage) {
        std::string data = ReadFile(folder.File("x.dat"));
        // Field count and record length are read from the file's own header, so the offset fits
        // both structures used below. With 2 fields, record 3 starts after the file header, two
        // field definitions and 2 * length bytes.
        const auto fields = ReadLE<std::uint16_t>(data.data() + 47);
        const auto length = ReadLE<std::uint16_t>(data.data() + 45);
        const std::size_t at = kFileHeaderSize + kFieldDefinitionSize * fields + (number - 1) * std::size_t{length};
        std::string record = data.substr(at, length);
        damage(record);
        // The damage has to keep the record's size: a shorter or longer one would shift every
        // record behind it.
        data.replace(at, length, record);
        WriteFile(folder.File("x.dat"), data);
    }
};

TEST_F(UnwrittenRecords, AreNeverReadAsRowsAndRepairDeletesThem) {
    // The fixed seed gives the same bytes in each run, so a failure can be repeated.
    std::mt19937 random(7);
    const struct {
        const char* what;
        std::function<void(std::string&)> damage;
    } damages[] = {
        {"a slot never written", [](std::string& record) { std::ranges::fill(record, '\0'); }},
        {"random bytes",
         [&](std::string& record) {
             std::ranges::generate(record, [&] { return static_cast<char>(random()); });
             record[0] = 0;  // as an active record
         }},
    };
    for (const bool memo : {false, true}) {
        for (const auto& damage : damages) {
            const std::string at = std::string(damage.what) + (memo ? ", with a memo" : "");
            {
                TableUser maker(folder.Path());
                const CursorPtr x = maker.Create("x", StructureOf({FieldOf("Id", DataType::Integer),
                                                                   memo ? FieldOf("V", DataType::Blob, 0, SubType::Memo)
                                                                        : FieldOf("V", DataType::String, 20)},
                                                                  IndexOn("", {1})));
                AppendRows(*x, RowsOf(memo, 1, 5));
            }
            Damage(3, damage.damage);
            {
                TableUser session(folder.Path());
                // Opening and reading are both inside the try, since either may throw. Rows that
                // do come back are a failure, even if the damaged one is not among them.
                try {
                    const std::vector<Row> rows = AllRows(*session.Open("x"));
                    ADD_FAILURE() << at << ": read " << rows.size() << " rows";
                } catch (const EDOVUDUEngineError& error) {
                    EXPECT_EQ(error.ErrorCode(), DOVUDU_FILECORRUPT) << at;
                    EXPECT_NE(std::string_view(error.what()).find("REPAIR TABLE x"), std::string_view::npos)
                        << at << ": " << error.what();
                }
                const std::vector<std::string> found = FaultsOf(*session.Closed("x"));
                EXPECT_NE(std::ranges::find(found, "Physical records never written whole: 1"), found.end()) << at;

                // The extra {} makes this call repair; the call above only reports, which is why
                // the fault is still there to be deleted.
                const std::vector<std::string> mended = FaultsOf(*session.Closed("x"), {});
                EXPECT_NE(std::ranges::find(mended, "Physical records never written whole, deleted: 1"), mended.end())
                    << at;
                EXPECT_EQ(FaultsOf(*session.Closed("x")), std::vector<std::string>{}) << at;
                std::vector<Row> kept = RowsOf(memo, 1, 2);
                std::ranges::copy(RowsOf(memo, 4, 5), std::back_inserter(kept));
                EXPECT_EQ(AllRows(*session.Open("x")), kept) << at;
                // Its slot takes the next row, with nothing of what it held.
                AppendRows(*session.Open("x"), RowsOf(memo, 6, 6));
                // Row 6 is expected behind row 5, although the slot it takes lies between those of
                // rows 2 and 4.
                std::ranges::copy(RowsOf(memo, 6, 6), std::back_inserter(kept));
                EXPECT_EQ(AllRows(*session.Open("x")), kept) << at;
                EXPECT_EQ(FaultsOf(*session.Closed("x")), std::vector<std::string>{}) << at;
                // Each round creates x in the same folder, so the table has to go first.
                session.Closed("x")->DeleteTable();
            }
            // A failed EXPECT does not end the test, so this keeps one fault from being reported
            // again for the remaining rounds.
            if (HasFailure()) {
                return;
            }
        }
    }
}

}  // namespace
}  // namespace dovudu
