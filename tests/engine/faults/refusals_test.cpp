// Refusals of a damaged table name the table and which of its files is damaged, and say what mends it where anything
// does; verifying or repairing a file that cannot be read never finds it sound.

#include <fmt/format.h>

#include <filesystem>

#include "engine/remote/client/factories.h"
#include "engine/sql/statement_manager.h"
#include "engine/storage/format/file_headers.h"
#include "engine/storage/format/index_definition.h"
#include "tests/support/engine/tables.h"

namespace dovudu {
namespace {

using namespace testing_support;

constexpr std::string_view kExtensions[] = {".dat", ".idx", ".blb"};

class Refusals : public TableTest {
public:
    void Make() {
        TableUser maker(folder.Path());
        const CursorPtr x = maker.Create(
            "x", StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Note", DataType::Blob, 0, SubType::Memo)},
                             IndexOn("", {1})));
        AppendRows(*x, {{"1", std::string(700, 'a')}, {"2", std::string(900, 'b')}});
    }
    std::string FileOf(std::string_view extension) { return folder.File("x" + std::string(extension)); }
    void Patch(std::string_view extension, std::size_t at, std::string_view bytes) {
        std::string content = ReadFile(FileOf(extension));
        content.replace(at, bytes.size(), bytes);
        WriteFile(FileOf(extension), content);
    }
    // The message of the first statement refused, or empty.
    std::string Refusal(TableUser& session, std::initializer_list<const char*> statements) {
        for (const char* sql : statements) {
            try {
                const auto statement = NewStatement(session.Database());
                statement->PrepareStatement(sql);
                const StatementResult result = statement->ExecuteStatement();
                if (result.cursor) {
                    AllRows(*result.cursor);
                }
            } catch (const EDOVUDUEngineError& error) {
                return error.what();
            }
        }
        return "";
    }
    // Whether a verification, and then a repair, each find the table sound; a run refused counts as not sound.
    std::pair<bool, bool> Sound(TableUser& session) {
        std::pair<bool, bool> sound;
        for (bool* found : {&sound.first, &sound.second}) {
            try {
                *found = session.Closed("x")->RepairTable({.verifyOnly = found == &sound.first});
            } catch (const EDOVUDUEngineError&) {
                *found = false;
            }
        }
        return sound;
    }
    void Drop() {
        for (const std::string_view extension : kExtensions) {
            std::filesystem::remove(FileOf(extension));
        }
    }
};

TEST_F(Refusals, NameTheTableAndItsFileAndNoRunOnAnUnreadableFileFindsItSound) {
    const struct {
        const char* what;
        std::string_view file;
        std::size_t at;
        std::string_view bytes;
        int code;
        std::string_view says;  // in the file's words
    } damages[] = {
        {"a data file's field count beyond any table's", ".dat", 47, "\x01\x04", DOVUDU_HEADERCORRUPT,
         "(its data file)"},
        {"an index file's version", ".idx", 8, "\x02", DOVUDU_OLDVERSION, "(its index file)"},
        {"a BLOB file's version", ".blb", 8, "\x02", DOVUDU_OLDVERSION, "(its BLOB file)"},
        {"a BLOB file's signature", ".blb", 9, "\xEE\xEE", DOVUDU_BADSIGNATURE, "(its BLOB file)"},
        {"a memo field's compression", ".dat", kFileHeaderSize + kFieldDefinitionSize + 479, "\x06", DOVUDU_UNCOMPRESS,
         "Error uncompressing data in the table 'x' (its BLOB file)"},
        {"the data file's locale", ".dat", 189, "\x77\x77", DOVUDU_CANNOTLOADLDDRV, "(its data file)"},
        {"the data file's encrypted flag", ".dat", 172, "\x01", DOVUDU_NOTSUFFTABLERIGHTS,
         "(its data file): its header says that it is encrypted and holds no password's digest"},
    };
    for (const auto& damage : damages) {
        Make();
        Patch(damage.file, damage.at, damage.bytes);
        TableUser session(folder.Path());
        const std::string message = Refusal(session, {"SELECT * FROM x", "UPDATE x SET Id = Id + 10"});
        EXPECT_TRUE(message.starts_with(fmt::format("DOVUDU Engine Error # {} ", damage.code)))
            << damage.what << ": " << message;
        EXPECT_NE(message.find("'x'"), std::string::npos) << damage.what << ": " << message;
        EXPECT_NE(message.find(damage.says), std::string::npos) << damage.what << ": " << message;
        const auto [verified, repaired] = Sound(session);
        EXPECT_FALSE(verified) << damage.what;
        EXPECT_FALSE(repaired) << damage.what;
        if (damage.code == DOVUDU_UNCOMPRESS) {
            // No repair can tell the damaged byte, and it gives up no value for it.
            Patch(".dat", damage.at, std::string_view("\0", 1));
            EXPECT_EQ(AllRows(*session.Open("x")),
                      (std::vector<Row>{{"1", std::string(700, 'a')}, {"2", std::string(900, 'b')}}));
        }
        Drop();
    }
}

TEST_F(Refusals, DropTableRemovesATableWhoseDataFileWasCut) {
    for (const std::uintmax_t size : {0, 100}) {
        Make();
        std::filesystem::resize_file(FileOf(".dat"), size);
        TableUser session(folder.Path());
        const std::string message = Refusal(session, {"SELECT * FROM x"});
        EXPECT_TRUE(message.starts_with("DOVUDU Engine Error # 9217 ")) << message;
        EXPECT_NE(message.find("'x' (its data file)"), std::string::npos) << message;
        EXPECT_EQ(Refusal(session, {"DROP TABLE x"}), "") << size;
        for (const std::string_view extension : kExtensions) {
            EXPECT_FALSE(std::filesystem::exists(FileOf(extension))) << size << ": " << extension;
        }
        EXPECT_EQ(Refusal(session, {"CREATE TABLE x (Id INTEGER)", "SELECT * FROM x"}), "") << size;
        Drop();
    }
}

// A session that keeps the table open and has not yet read the pages that a cut from outside took away.
TEST_F(Refusals, AnIndexFileCutUnderAnOpenTableIsToldAsItsDamage) {
    {
        TableUser maker(folder.Path());
        const CursorPtr x =
            maker.Create("x", StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Name", DataType::String, 60)},
                                          IndexOn("", {1}), {IndexOn("ByName", {2})}));
        std::vector<Row> rows;
        for (int id = 1; id <= 3000; ++id) {
            rows.push_back({std::to_string(id), fmt::format("name {:05}", 3001 - id)});
        }
        AppendRows(*x, rows);
    }
    const CursorPtr x = user.Open("x");
    x->SetToRecordNumber(1);
    std::filesystem::resize_file(FileOf(".idx"), 4096);
    try {
        x->SetIndexName("ByName");
        const std::size_t read = AllRows(*x).size();
        ADD_FAILURE() << "read " << read << " rows";
    } catch (const EDOVUDUEngineError& error) {
        EXPECT_EQ(error.ErrorCode(), DOVUDU_INDEXCORRUPT) << error.what();
        EXPECT_EQ(error.Context().cause, kIndexFileCutShort) << error.what();
        EXPECT_NE(std::string_view(error.what()).find("'x' (its index file) - REPAIR TABLE x mends it"),
                  std::string::npos)
            << error.what();
    }
}

// An index whose root page was lost from the header, in a table that has rows: read through, it answers no row.
TEST_F(Refusals, AnIndexWithoutARootInATableWithRowsIsRefused) {
    Make();
    Patch(".idx", 34 + 4 * kPrimaryIndexPos, std::string_view("\0\0\0\0", 4));
    TableUser session(folder.Path());
    try {
        ADD_FAILURE() << "read " << AllRows(*session.Open("x")).size() << " rows";
    } catch (const EDOVUDUEngineError& error) {
        EXPECT_EQ(error.ErrorCode(), DOVUDU_INDEXCORRUPT) << error.what();
        EXPECT_TRUE(std::string_view(error.what()).ends_with("'x' (its index file) - REPAIR TABLE x mends it"))
            << error.what();
    }
    for (const char* sql : {"SELECT * FROM x WHERE Id = 1", "SELECT * FROM x WHERE Id > 0"}) {
        const std::string message = Refusal(session, {sql});
        EXPECT_TRUE(message.starts_with("DOVUDU Engine Error # 8965 ")) << sql << ": " << message;
    }
    EXPECT_EQ(Refusal(session, {"REPAIR TABLE x"}), "");
    EXPECT_EQ(AllRows(*session.Open("x")).size(), 2u);
}

// A folder copied with links shares each of its files with the folder it came from; a journal with a second name is
// refused, and the refusal says what mends it.
TEST_F(Refusals, AJournalWithASecondNameSaysWhatMendsIt) {
    Make();
    TempFolder copy;
    for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
        // The lock file's own refusal says that removing it mends it.
        if (entry.path().extension() != ".lck") {
            std::filesystem::create_hard_link(entry.path(), copy.File(entry.path().filename().string()));
        }
    }
    ASSERT_TRUE(std::ranges::any_of(std::filesystem::directory_iterator(copy.Path()),
                                    [](const auto& entry) { return entry.path().extension() == ".jnl"; }));
    TableUser session(copy.Path());
    try {
        AppendRows(*session.Open("x"), {{"3", "c"}});
        ADD_FAILURE() << "written";
    } catch (const EDOVUDUEngineError& error) {
        EXPECT_EQ(error.ErrorCode(), DOVUDU_OSEACCES) << error.what();
        EXPECT_NE(std::string_view(error.what()).find(".jnl'"), std::string::npos) << error.what();
        EXPECT_NE(std::string_view(error.what())
                      .find("a folder copied with links (cp -al) is mended by a copy without "
                            "them"),
                  std::string::npos)
            << error.what();
    }
}

}  // namespace
}  // namespace dovudu
