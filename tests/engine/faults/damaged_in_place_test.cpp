// A table's files damaged in place, a byte at a time: in a record's value, in the data file's field definitions, in
// the index file's definitions and in a record's status byte. REPAIR TABLE deletes no row whose record holds one, and
// changes nothing where what is damaged is the description of the records itself.

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <filesystem>

#include "engine/base/bytes.h"
#include "engine/remote/client/factories.h"
#include "engine/sql/statement_manager.h"
#include "engine/storage/format/file_headers.h"
#include "engine/storage/format/index_definition.h"
#include "tests/support/engine/tables.h"

namespace dovudu {
namespace {

using namespace testing_support;

// Id, Name, Price, Day, Paid and, with a memo, Note.
constexpr int kName = 2;
constexpr int kPrice = 3;
constexpr int kDay = 4;
constexpr int kPaid = 5;

// Tests go through Make, a Patch of one byte, one or more calls of Run, and Drop. The offsets are
// worked out from the data file's own header, so they hold only while the header bytes they read
// are undamaged.
class DamagedInPlace : public TableTest {
public:
    void Make(bool memo) {
        std::vector<TDOVUDUFieldDefinition> fields{
            FieldOf("Id", DataType::Integer), FieldOf("Name", DataType::String, 20), FieldOf("Price", DataType::Float),
            FieldOf("Day", DataType::Date), FieldOf("Paid", DataType::Boolean)};
        if (memo) {
            fields.push_back(FieldOf("Note", DataType::Blob, 0, SubType::Memo));
        }
        // The maker and its cursor are gone when Make returns, so the files are patched while this
        // session does not hold them open.
        TableUser maker(folder.Path());
        const CursorPtr x =
            maker.Create("x", StructureOf(std::move(fields), IndexOn("", {1}), {IndexOn("ByName", {kName})}));
        rows_.clear();
        for (int id = 1; id <= 5; ++id) {
            // Rows 2 and 4 share a name, which the index ByName allows.
            Row row{std::to_string(id), id == 4 ? "tile 2" : fmt::format("tile {}", id), fmt::format("{}.5", id),
                    fmt::format("2026-03-0{}", id), id % 2 == 0 ? "True" : "False"};
            if (memo) {
                // The memos are 300 to 1,500 characters long, growing with the Id.
                row.push_back(std::string(300 * id, 'n'));
            }
            rows_.push_back(row);
        }
        AppendRows(*x, rows_);
    }

    std::string FileOf(const char* extension) { return folder.File(std::string("x") + extension); }
    // Hands the byte itself to `change`, which may set it or count it down. An offset past the end
    // of the file makes at() throw, so a wrong one cannot pass for damage.
    void Patch(const char* extension, std::size_t at, const std::function<void(char&)>& change) {
        std::string bytes = ReadFile(FileOf(extension));
        change(bytes.at(at));
        WriteFile(FileOf(extension), bytes);
    }
    std::string Data() { return ReadFile(FileOf(".dat")); }
    std::size_t FieldCount() { return ReadLE<std::uint16_t>(Data().data() + 47); }
    // Fields count from 1: the definition of field 1 begins right after the file header.
    std::size_t Definition(int field) { return kFileHeaderSize + kFieldDefinitionSize * std::size_t(field - 1); }
    // Records also count from 1 and follow the last field definition; the 16 bits at offset 45 are
    // the size of one. Record(3) is thus two record sizes past the first. As Make appends to a new
    // table, record n holds Id n.
    std::size_t Record(int number) {
        return kFileHeaderSize + kFieldDefinitionSize * FieldCount() +
               std::size_t(number - 1) * ReadLE<std::uint16_t>(Data().data() + 45);
    }
    // Where a field's null flag lies in record `number`; its value follows.
    std::size_t Field(int number, int field) {
        // The 16 bits at offset 172 of a field's definition say where in the record the field
        // lies.
        return Record(number) + ReadLE<std::uint16_t>(Data().data() + Definition(field) + 172);
    }
    // A missing file counts as an empty string, so a table without a memo can be compared in the
    // same way as one with it.
    std::vector<std::string> Files() {
        std::vector<std::string> files;
        for (const char* extension : {".dat", ".idx", ".blb"}) {
            files.push_back(std::filesystem::exists(FileOf(extension)) ? ReadFile(FileOf(extension)) : "");
        }
        return files;
    }
    // Every line of a run but the first and the last, and whether it found the table sound.
    std::pair<std::vector<std::string>, bool> Run(RepairOptions options) {
        std::vector<std::string> lines;
        const CursorPtr x = user.Closed("x");
        x->Events().OnLog = [&](const std::string& line) { lines.push_back(line); };
        const bool sound = x->RepairTable(options);
        // The run must have logged at least two lines, since the first and the last are cut off.
        // What is left is empty when a run had nothing to tell, which the tests compare with an
        // empty list.
        return {std::vector(lines.begin() + 1, lines.end() - 1), sound};
    }
    // Reads through SQL and lets an engine error pass to the caller, which is how the tests see
    // that damage is noticed.
    std::vector<Row> Selected() {
        const auto statement = NewStatement(user.Database());
        statement->PrepareStatement("SELECT * FROM x");
        return AllRows(*statement->ExecuteStatement().cursor);
    }
    void Drop() {
        for (const char* extension : {".dat", ".idx", ".blb"}) {
            // Removing a file that does not exist is no error, so this also serves a table without
            // a blob file.
            std::filesystem::remove(FileOf(extension));
        }
    }

    std::vector<Row> rows_;
};

bool Has(const std::vector<std::string>& lines, std::string_view part) {
    return std::ranges::any_of(lines, [&](const std::string& line) { return line.find(part) != std::string::npos; });
}

// Goes from the refused read to a verification, a repair and a second verification, and at last
// compares the rows. Verification comes first because the repair removes what it is to find.
TEST_F(DamagedInPlace, ARecordWithOneValueDamagedKeepsItsRowWithANewChecksum) {
    const struct {
        const char* what;
        int field;
        std::size_t byte;  // after the null flag, or the flag itself at 0
        char value;
        std::string key;  // of record 3, as the log names it
    } damages[] = {
        {"a character of a string", kName, 3, 'X', "Id = 3"}, {"a byte of the key", 1, 1, 'g', "Id = 103"},
        {"a byte of a float", kPrice, 8, '\x41', "Id = 3"},   {"a byte of a date", kDay, 1, '\x05', "Id = 3"},
        {"a null flag cleared", kPaid, 0, '\0', "Id = 3"},
    };
    for (const bool memo : {false, true}) {
        for (const auto& damage : damages) {
            const std::string at = fmt::format("{}{}", damage.what, memo ? ", with a memo" : "");
            Make(memo);
            // Field reads the offsets from the file before Patch writes to it.
            Patch(".dat", Field(3, damage.field) + damage.byte, [&](char& byte) { byte = damage.value; });
            try {
                // Selected runs while the failure's message is still being put together. When it
                // throws, as expected, the failure is not recorded; only a read that succeeds
                // reports one.
                ADD_FAILURE() << at << ": read " << Selected().size() << " rows";
            } catch (const EDOVUDUEngineError& error) {
                EXPECT_EQ(error.ErrorCode(), DOVUDU_FILECORRUPT) << at;
                EXPECT_TRUE(std::string_view(error.what()).ends_with("REPAIR TABLE x mends it")) << error.what();
            }
            const auto [found, sound] = Run({.verifyOnly = true});
            EXPECT_FALSE(sound) << at;
            EXPECT_TRUE(Has(found,
                            "Checksum for physical record # 3 (logical record ID of 3) is invalid and the data "
                            "is most likely corrupted"))
                << at;

            const auto [mended, _] = Run({});
            EXPECT_TRUE(Has(mended,
                            "Checksum for physical record # 3 (logical record ID of 3) is invalid and the "
                            "data is most likely corrupted, error fixed"))
                << at << ": " << fmt::format("{}", fmt::join(mended, " | "));
            EXPECT_TRUE(Has(mended, "Physical record # 3 keeps the row of key " + damage.key))
                << at << fmt::format("{}", fmt::join(mended, " | "));
            EXPECT_FALSE(Has(mended, "deleted")) << at;
            // No line between the first and the last means that the repair left nothing to
            // complain of.
            EXPECT_EQ(Run({.verifyOnly = true}).first, std::vector<std::string>{}) << at;

            std::vector<Row> read = Selected();
            // Five rows show that the damaged one was kept and not deleted.
            ASSERT_EQ(read.size(), 5u) << at;
            // The damaged row has a changed value, so it is left out of the comparison under
            // either key, 3 or 103. The other four must be exactly as written.
            std::erase_if(read, [&](const Row& row) { return row[0] == "3" || row[0] == "103"; });
            std::vector<Row> others = rows_;
            others.erase(others.begin() + 2);
            EXPECT_EQ(read, others) << at;
            Drop();
        }
    }
}

TEST_F(DamagedInPlace, ADamagedHeaderIsToldAndNothingChanged) {
    const struct {
        const char* what;
        bool memo;
        std::function<void(DamagedInPlace&)> damage;
    } damages[] = {
        {"a field's type", false,
         [](DamagedInPlace& t) {
             // Offset 164 of a definition holds the field's type and 166 its size; Name was made
             // with a size of 20, which the next two cases turn into 28 and 21.
             t.Patch(".dat", t.Definition(kName) + 164, [](char& byte) { byte = char(DataType::Integer); });
         }},
        {"a field's size", false,
         [](DamagedInPlace& t) { t.Patch(".dat", t.Definition(kName) + 166, [](char& byte) { byte = 28; }); }},
        {"the size of a field before a memo", true,
         [](DamagedInPlace& t) { t.Patch(".dat", t.Definition(kName) + 166, [](char& byte) { byte = 21; }); }},
        {"the field count", false, [](DamagedInPlace& t) { t.Patch(".dat", 47, [](char& byte) { --byte; }); }},
        {"a hidden flag", true,
         [](DamagedInPlace& t) { t.Patch(".dat", t.Definition(kPrice) + 485, [](char& byte) { byte = 1; }); }},
    };
    for (const auto& damage : damages) {
        Make(damage.memo);
        damage.damage(*this);
        // Taken after the damage: a repair that cannot help must leave even the damaged bytes as
        // they are.
        const std::vector<std::string> before = Files();
        for (const bool verifyOnly : {true, false}) {
            const auto [lines, sound] = Run({.verifyOnly = verifyOnly});
            EXPECT_FALSE(sound) << damage.what;
            // The repairing run has to add that the error cannot be fixed, while the verifying one
            // only says where the cure lies.
            EXPECT_TRUE(Has(lines, verifyOnly ? ": the table must be restored from a backup"
                                              : ": the table must be restored from a backup, error cannot be fixed"))
                << damage.what << ": " << fmt::format("{}", fmt::join(lines, " | "));
            EXPECT_FALSE(Has(lines, "error fixed")) << damage.what;
            // Compared inside EXPECT_TRUE so that a failure does not print whole files.
            EXPECT_TRUE(Files() == before) << damage.what << (verifyOnly ? ", verified" : ", repaired");
        }
        Drop();
    }
}

// The rows were written under the index file's definitions. Where a definition's key size shows that its unique flag
// is what is damaged, the flag is mended and the index built again from the rows; where a key field is damaged, no
// row is deleted for sharing a key under it, and the index file must come from a backup.
TEST_F(DamagedInPlace, ADamagedIndexDefinitionDeletesNoRow) {
    // The index file has its definitions right after the header, with ByName in the place after
    // the primary index.
    const std::size_t primary = kFileHeaderSize + kPrimaryIndexPos * kIndexDefinitionSize;
    const std::size_t byName = kFileHeaderSize + (kPrimaryIndexPos + 1) * kIndexDefinitionSize;
    const struct {
        const char* what;
        std::size_t at;
        char value;
        const char* says;
        bool mended;
    } damages[] = {
        {"a secondary index made unique", byName + 128, 1, "Invalid unique flag for index ByName, error fixed", true},
        {"the primary key's field number", primary + 259, kPaid,
         "the index file must be restored from a backup, error cannot be fixed and no record deleted", false},
    };
    for (const auto& damage : damages) {
        Make(false);
        const std::string index = ReadFile(FileOf(".idx"));
        // Only the bytes from the first record on are kept for comparison, so the header and the
        // field definitions are left out of it.
        const std::string records = Data().substr(Record(1));
        Patch(".idx", damage.at, [&](char& byte) { byte = damage.value; });
        const auto [lines, sound] = Run({});
        EXPECT_FALSE(sound) << damage.what;
        EXPECT_FALSE(Has(lines, "physical record deleted")) << damage.what;
        EXPECT_TRUE(Has(lines, damage.says)) << damage.what << ": " << fmt::format("{}", fmt::join(lines, " | "));
        EXPECT_EQ(Data().substr(Record(1)), records) << damage.what;
        if (!damage.mended) {
            // With the index file as it was, the table is whole again.
            WriteFile(FileOf(".idx"), index);
        }
        EXPECT_EQ(Selected(), rows_) << damage.what;
        EXPECT_EQ(Run({.verifyOnly = true}).first, std::vector<std::string>{}) << damage.what;
        Drop();
    }
}

TEST_F(DamagedInPlace, AStatusByteOtherThanActiveOrDeletedIsDamage) {
    for (const int status : {2, 3, 7, 128, 255}) {
        Make(false);
        {
            // Deleted through the engine, in a block that closes the cursor before the file is
            // patched.
            const CursorPtr x = user.Open("x");
            x->SetToRecordNumber(2);
            DeleteCurrentRow(*x);
        }
        // Record 2 was deleted and record 4 is live, and both get the same bad status. The repair
        // has to tell them apart without it: 4 must come back and 2 must stay deleted.
        for (const int number : {2, 4}) {
            // 128 and 255 may turn negative as a char, but the byte in the file is the same, and
            // the log is expected to show them as 128 and 255.
            Patch(".dat", Record(number), [&](char& byte) { byte = static_cast<char>(status); });
        }
        try {
            // As above, the failure is recorded only if the read does not throw.
            ADD_FAILURE() << status << ": read " << fmt::format("{}", fmt::join(Selected(), ", "));
        } catch (const EDOVUDUEngineError& error) {
            EXPECT_EQ(error.ErrorCode(), DOVUDU_FILECORRUPT) << status;
            EXPECT_TRUE(std::string_view(error.what()).ends_with("REPAIR TABLE x mends it")) << error.what();
        }
        const auto [lines, sound] = Run({});
        EXPECT_FALSE(sound) << status;
        EXPECT_TRUE(Has(lines, fmt::format("Record status {} for physical record # 4 (logical record ID of 4) is "
                                           "invalid, error fixed",
                                           status)))
            << status << ": " << fmt::format("{}", fmt::join(lines, " | "));
        EXPECT_TRUE(Has(lines, fmt::format("Record status {} for physical record # 2 (logical record ID of 2) is "
                                           "invalid, error fixed and record kept deleted",
                                           status)))
            << status;
        std::vector<Row> kept = rows_;
        // Leaves Ids 1, 3, 4 and 5, with row 4 still holding the name it shared with the deleted
        // row.
        kept.erase(kept.begin() + 1);
        EXPECT_EQ(Selected(), kept) << status;
        EXPECT_EQ(Run({.verifyOnly = true}).first, std::vector<std::string>{}) << status;
        Drop();
    }
}

}  // namespace
}  // namespace dovudu
