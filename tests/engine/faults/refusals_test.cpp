// Refusals of a damaged table name the table and which of its files is damaged, and say what mends it where anything
// does; verifying or repairing a file that cannot be read never finds it sound.

#include <fmt/format.h>

#include <filesystem>

#include "engine/remote/client/factories.h"
#include "engine/sql/statement_manager.h"
#include "engine/storage/format/file_headers.h"
#include "engine/storage/format/index_definition.h"
#include "engine/storage/table/index_file_base.h"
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
        {"a BLOB file's version", ".blb", 8, "\x02", DOVUDU_HEADERCORRUPT, "(its BLOB file) - REPAIR TABLE x mends it"},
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

// A BLOB file has no version of its own but its table's: another version byte is damage, which a repair mends.
TEST_F(Refusals, ABlobFileWhoseVersionByteIsDamagedIsRepairedWithEveryMemo) {
    const std::vector<Row> rows{{"1", std::string(700, 'a')}, {"2", std::string(900, 'b')}};
    for (const char version : {'\0', '\2', '\5', '\7', '\xFF'}) {
        SCOPED_TRACE(static_cast<int>(static_cast<Byte>(version)));
        Make();
        Patch(".blb", 8, std::string(1, version));
        TableUser session(folder.Path());
        const std::string message = Refusal(session, {"SELECT * FROM x"});
        EXPECT_TRUE(message.starts_with("DOVUDU Engine Error # 8961 ")) << message;
        EXPECT_TRUE(message.ends_with("'x' (its BLOB file) - REPAIR TABLE x mends it")) << message;
        EXPECT_THAT(FaultsOf(*session.Closed("x")), testing::ElementsAre("Invalid BLOB file version in header"));
        EXPECT_EQ(ReadFile(FileOf(".blb"))[8], version);
        EXPECT_EQ(Refusal(session, {"REPAIR TABLE x"}), "");
        EXPECT_EQ(AllRows(*session.Open("x")), rows);
        EXPECT_THAT(FaultsOf(*session.Closed("x")), testing::IsEmpty());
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

// A page that cannot be one, met by a read through the index, refuses the read rather than answering short or leaving
// rows out of an UPDATE or DELETE; the advised repair builds the index again from the rows, every one of them there.
TEST_F(Refusals, AnIndexPageThatCannotBeOneIsRefusedAndRepaired) {
    constexpr int kRows = 400;
    constexpr int kPageSize = 1024;  // a few pages under one root
    std::vector<Row> rows;
    for (int id = 1; id <= kRows; ++id) {
        rows.push_back({std::to_string(id), fmt::format("name {:03}", id)});
    }
    {
        TableUser maker(folder.Path());
        TableStructure structure =
            StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Name", DataType::String, 20)}, IndexOn("", {1}));
        structure.settings.indexPageSize = kPageSize;
        AppendRows(*maker.Create("x", structure), rows);
    }
    const std::string data = ReadFile(FileOf(".dat"));
    const std::string index = ReadFile(FileOf(".idx"));
    const auto int32At = [&](std::size_t at) { return ReadLE<std::int32_t>(index.data() + at); };
    const auto page = [](std::int32_t number) { return kAlignedIndexPagesStart + std::size_t(number - 1) * kPageSize; };
    const auto int32 = [](std::int32_t value) {
        std::string bytes(4, '\0');
        WriteLE<std::int32_t>(bytes.data(), value);
        return bytes;
    };
    const std::int32_t root = int32At(34 + 4 * kPrimaryIndexPos);
    const int keySize = ReadLE<std::uint16_t>(index.data() + kFileHeaderSize + 61);
    const std::size_t branchEntry = keySize + 8;  // the key, the child and the count of keys below it
    const std::size_t leafEntry = keySize + 4;    // the key and the record
    const auto child = [&](int entry) { return int32At(page(root) + kPageHeaderSize + entry * branchEntry + keySize); };
    ASSERT_EQ(static_cast<Byte>(index[8]), kAlignedIndexVersion);
    ASSERT_GE(ReadLE<std::uint16_t>(index.data() + page(root) + 1), 3);
    const std::int32_t first = child(0), second = child(1), third = child(2);
    const auto keysOf = [&](std::int32_t number) { return ReadLE<std::uint16_t>(index.data() + page(number) + 1); };
    const auto count = [](int keys) {
        std::string bytes(2, '\0');
        WriteLE<std::uint16_t>(bytes.data(), static_cast<std::uint16_t>(keys));
        return bytes;
    };
    // The rows are in the order of their keys: the second leaf holds these.
    const int secondFirstId = keysOf(first) + 1;
    const int secondLastId = keysOf(first) + keysOf(second);

    // Which of the reads must meet the damage: the walk in the index's order, and the statements by a key.
    enum Meets { kWalk = 1, kByKey = 2 };
    const struct {
        const char* what;
        std::size_t at;
        std::string bytes;
        int id;  // the key that the statements name
        int meets;
    } damages[] = {
        {"the root set to 0", 34 + 4 * kPrimaryIndexPos, int32(0), secondLastId, kWalk | kByKey},
        {"a sibling link of 0 where a page follows", page(second) + 7, int32(0), secondLastId, kWalk},
        {"a sibling link that passes over a page", page(first) + 7, int32(third), secondLastId, kWalk},
        {"a key count too large", page(second) + 1, count(keysOf(second) + 1), secondLastId, kWalk | kByKey},
        {"a key count too small", page(second) + 1, count(keysOf(second) - 1), secondLastId, kWalk | kByKey},
        {"a key that names no record", page(second) + kPageHeaderSize + 3 * leafEntry + keySize, int32(0),
         secondFirstId + 3, kWalk | kByKey},
    };
    for (const auto& damage : damages) {
        WriteFile(FileOf(".dat"), data);
        WriteFile(FileOf(".idx"), index);
        Patch(".idx", damage.at, damage.bytes);
        TableUser session(folder.Path());
        // Each read is refused, as the index file's damage with the advice to repair, or answers in full; one that
        // meets the damage is refused. True for a whole answer.
        const auto refused = [&](const std::string& message) {
            return message.starts_with("DOVUDU Engine Error # 8965 ") &&
                   message.ends_with("'x' (its index file) - REPAIR TABLE x mends it");
        };
        std::vector<Row> kept = rows;
        const auto check = [&](bool mustRefuse, const std::string& read, const std::function<int()>& answer,
                               int whole) {
            std::string outcome;
            try {
                const int got = answer();
                if (got == whole && !mustRefuse) {
                    return true;
                }
                outcome = fmt::format("answered {} of {}", got, whole);
            } catch (const EDOVUDUEngineError& error) {
                if (refused(error.what())) {
                    return false;
                }
                outcome = error.what();
            }
            ADD_FAILURE() << damage.what << ", " << read << ": " << outcome;
            return false;
        };
        check(
            damage.meets & kWalk, "a read in the index's order",
            [&] { return static_cast<int>(AllRows(*session.Open("x")).size()); }, kRows);
        const auto run = [&](const std::string& sql) {
            const auto statement = NewStatement(session.Database());
            statement->PrepareStatement(sql);
            const StatementResult result = statement->ExecuteStatement();
            return result.cursor ? static_cast<int>(AllRows(*result.cursor).size()) : result.rowsAffected;
        };
        for (const char* sql : {"SELECT * FROM x WHERE Id = {}", "UPDATE x SET Name = Name WHERE Id = {}",
                                "DELETE FROM x WHERE Id = {}"}) {
            const std::string statement = fmt::format(fmt::runtime(sql), damage.id);
            if (check(
                    damage.meets & kByKey, statement, [&] { return run(statement); }, 1) &&
                statement.starts_with("DELETE")) {
                std::erase(kept, rows[damage.id - 1]);
            }
        }
        EXPECT_EQ(Refusal(session, {"REPAIR TABLE x"}), "") << damage.what;
        EXPECT_EQ(AllRows(*session.Open("x")), kept) << damage.what;
    }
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
