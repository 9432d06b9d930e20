// Index files of both layouts: the older one, whose pages follow the definitions, and the new one, whose pages begin
// on 4 KB bounds of the file.

#include <fmt/format.h>
#include <gmock/gmock.h>

#include "engine/storage/cipher.h"
#include "engine/storage/table/index_file_base.h"
#include "tests/support/engine/child_process.h"
#include "tests/support/engine/tables.h"

namespace dovudu {
namespace {

using namespace testing_support;
using testing::IsEmpty;

std::string Code(int number) {
    return fmt::format("k{:05}", number);
}

// A code and a quantity, keyed by each, on pages of 1 KB so that a few hundred rows take many of them; encrypted with
// `password`, unless it is empty.
TableStructure Codes(std::vector<TDOVUDUFieldDefinition> more = {}, const std::string& password = "") {
    std::vector<TDOVUDUFieldDefinition> fields{FieldOf("Code", DataType::String, 20),
                                               FieldOf("Qty", DataType::Integer)};
    fields.insert(fields.end(), more.begin(), more.end());
    TableStructure structure = StructureOf(std::move(fields), IndexOn("", {1}), {IndexOn("ByQty", {2})});
    structure.settings.indexPageSize = 1024;
    structure.settings.encrypted = !password.empty();
    structure.settings.password = password;
    return structure;
}

// The header of an index file, deciphered with `password` unless it is empty.
HeaderBytes HeaderOf(const std::string& index, const std::string& password) {
    HeaderBytes header;
    std::copy_n(index.begin(), header.size(), header.begin());
    if (!password.empty()) {
        TDOVUDUPassword(password).Decrypt(header);
    }
    return header;
}

void AppendCodes(TDOVUDUCursor& cursor, int first, int end, int step) {
    for (int number = first; number < end; number += step) {
        AppendRows(cursor, {{Code(number), std::to_string(number % 7)}});
    }
}

// The codes that the cursor finds among 0 to `end`, each through the primary index, and those that the quantity
// index holds, counted.
std::vector<int> FoundCodes(TDOVUDUCursor& cursor, int end) {
    cursor.SetIndexPos(kPrimaryIndexPos);
    std::vector<int> found;
    for (int number = 0; number < end; ++number) {
        if (cursor.Find({RecordOf(cursor, {Code(number)})})) {
            found.push_back(number);
        }
    }
    cursor.SetIndexName("ByQty");
    EXPECT_EQ(std::ssize(ColumnOf(cursor, 1)), std::ssize(found));
    return found;
}

std::vector<int> Every(int first, int end, int step) {
    std::vector<int> numbers;
    for (int number = first; number < end; number += step) {
        numbers.push_back(number);
    }
    return numbers;
}

// What version an index file has, and whether its size is where its pages begin and whole pages of 1 KB after it.
struct IndexLayout {
    int version = 0;
    bool wholePages = false;
    bool operator==(const IndexLayout&) const = default;
};
IndexLayout LayoutOf(const TempFolder& folder, const std::string& table, const std::string& password = "") {
    const std::string index = ReadFile(folder.File(table + ".idx"));
    const int version = HeaderOf(index, password)[8];
    const std::int64_t pages = std::ssize(index) - IndexPagesStart(version);
    return {version, pages >= 0 && pages % 1024 == 0};
}
constexpr IndexLayout kOlder{kCurrentVersion, true};
constexpr IndexLayout kNew{kAlignedIndexVersion, true};

// Gives the table the index file that the version before would have written: the same header, definitions and pages,
// with the pages straight after the definitions.
void PutInOlderLayout(const TempFolder& folder, const std::string& table, const std::string& password = "") {
    std::string index = ReadFile(folder.File(table + ".idx"));
    HeaderBytes header = HeaderOf(index, password);
    ASSERT_EQ(header[8], kAlignedIndexVersion);
    ASSERT_EQ(index.find_first_not_of('\0', kIndexFileHeaderSize), std::size_t{kAlignedIndexPagesStart});
    index.erase(kIndexFileHeaderSize, kAlignedIndexPagesStart - kIndexFileHeaderSize);
    header[8] = kCurrentVersion;
    if (!password.empty()) {
        TDOVUDUPassword(password).Encrypt(header);
    }
    std::ranges::copy(header, index.begin());
    WriteFile(folder.File(table + ".idx"), index);
}

class IndexLayoutTest : public TableTest {
protected:
    // "Codes" in the older layout, of the even codes below 400.
    void MakeOlderCodes(const std::string& password = "") {
        AppendCodes(*user.Create("Codes", Codes({}, password)), 0, 400, 2);
        PutInOlderLayout(folder, "Codes", password);
    }
};

TEST_F(IndexLayoutTest, ANewTablesPagesBeginOnA4KBBound) {
    for (const int pageSize : {1024, 4096, 16384}) {
        TableStructure structure = Codes();
        structure.settings.indexPageSize = pageSize;
        AppendCodes(*user.Create("Codes", structure), 0, 2000, 1);
        const std::string index = ReadFile(folder.File("Codes.idx"));
        EXPECT_EQ(index.at(8), kAlignedIndexVersion);
        EXPECT_EQ(kAlignedIndexPagesStart % 4096, 0);
        EXPECT_EQ((std::ssize(index) - kAlignedIndexPagesStart) % pageSize, 0) << pageSize;
        EXPECT_GT(std::ssize(index), kAlignedIndexPagesStart + 2 * pageSize) << pageSize;
        // Page 1 begins there, and only zeros lie between it and the definitions.
        EXPECT_EQ(index.find_first_not_of('\0', kIndexFileHeaderSize), std::size_t{kAlignedIndexPagesStart});
        EXPECT_THAT(FaultsOf(*user.Closed("Codes")), IsEmpty());
        user.Closed("Codes")->DeleteTable();
    }
}

TEST_F(IndexLayoutTest, AnOlderTableOpensTakesWritesAndVerifiesInItsOwnLayout) {
    MakeOlderCodes();
    EXPECT_EQ(LayoutOf(folder, "Codes"), kOlder);
    {
        const CursorPtr codes = user.Open("Codes");
        EXPECT_EQ(FoundCodes(*codes, 400), Every(0, 400, 2));
        // Enough to split pages of both indexes, and to free some.
        AppendCodes(*codes, 1, 400, 2);
        codes->SetIndexPos(kPrimaryIndexPos);
        for (int number = 0; number < 400; number += 3) {
            ASSERT_TRUE(codes->Find({RecordOf(*codes, {Code(number)})}));
            DeleteCurrentRow(*codes);
        }
    }
    std::vector<int> kept;
    std::ranges::copy_if(Every(0, 400, 1), std::back_inserter(kept), [](int number) { return number % 3 != 0; });
    EXPECT_EQ(LayoutOf(folder, "Codes"), kOlder);
    EXPECT_THAT(FaultsOf(*user.Closed("Codes")), IsEmpty());
    const CursorPtr codes = user.Open("Codes");
    EXPECT_EQ(FoundCodes(*codes, 400), kept);
    EXPECT_TRUE(IndexesAreSound(*codes));
}

TEST_F(IndexLayoutTest, RebuildsAndRestructuresOfAnOlderTableMakeTheNewLayout) {
    TableStructure withIndex = Codes();
    withIndex.secondaryIndexes.push_back(IndexOn("ByBoth", {2, 1}));
    TableStructure encryptedWithIndex = Codes({}, "secret");
    encryptedWithIndex.secondaryIndexes.push_back(IndexOn("ByBoth", {2, 1}));
    const TableStructure withField = Codes({FieldOf("Note", DataType::String, 10)});
    const struct {
        const char* what;
        std::function<void()> change;
        std::vector<int> codes;
        std::string password;
    } cases[] = {
        {"a repair that rebuilds the indexes",
         [&] { EXPECT_THAT(FaultsOf(*user.Closed("Codes"), {.forceIndexRebuild = true}), IsEmpty()); },
         Every(0, 400, 2)},
        {"an alteration that adds an index", [&] { user.Closed("Codes")->AlterTable(withIndex, {}, true); },
         Every(0, 400, 2)},
        {"an encrypted table's alteration that adds an index",
         [&] { user.Closed("Codes")->AlterTable(encryptedWithIndex, {}, true); }, Every(0, 400, 2), "secret"},
        {"an alteration that adds a field", [&] { user.Closed("Codes")->AlterTable(withField, {}, true); },
         Every(0, 400, 2)},
        {"emptying", [&] { user.Open("Codes", {.exclusive = true})->EmptyTable(); }, {}},
    };
    for (const auto& [what, change, codes, password] : cases) {
        MakeOlderCodes(password);
        change();
        EXPECT_EQ(LayoutOf(folder, "Codes", password), kNew) << what;
        EXPECT_THAT(FaultsOf(*user.Closed("Codes")), IsEmpty()) << what;
        {
            const CursorPtr table = user.Open("Codes");
            EXPECT_EQ(FoundCodes(*table, 400), codes) << what;
            AppendCodes(*table, 1, 100, 2);
        }
        EXPECT_THAT(FaultsOf(*user.Closed("Codes")), IsEmpty()) << what;
        user.Closed("Codes")->DeleteTable();
    }
}

TEST(TwoProcesses, EachSeesTheOthersCommitsToTablesOfBothLayouts) {
    const TempFolder folder;
    ChildProcess other([&](const ChildProcess::Line& parent) {
        parent.Await();
        TableUser user(folder.Path());
        for (const char* name : {"Older", "New"}) {
            const CursorPtr theirs = user.Open(name);
            if (FoundCodes(*theirs, 800) != Every(0, 400, 1)) {
                return 1;
            }
            AppendCodes(*theirs, 400, 800, 1);
        }
        parent.Signal();
        return 0;
    });
    TableUser user(folder.Path());
    for (const char* name : {"Older", "New"}) {
        AppendCodes(*user.Create(name, Codes()), 0, 400, 2);
    }
    PutInOlderLayout(folder, "Older");
    const CursorPtr older = user.Open("Older");
    const CursorPtr fresh = user.Open("New");
    for (TDOVUDUCursor* mine : {older.get(), fresh.get()}) {
        AppendCodes(*mine, 1, 400, 2);
    }
    other.Signal();
    ASSERT_TRUE(other.Await());
    for (TDOVUDUCursor* mine : {older.get(), fresh.get()}) {
        EXPECT_EQ(FoundCodes(*mine, 800), Every(0, 800, 1));
    }
    EXPECT_EQ(other.Finish(), 0);
    EXPECT_EQ(LayoutOf(folder, "Older"), kOlder);
    EXPECT_EQ(LayoutOf(folder, "New"), kNew);
}

}  // namespace
}  // namespace dovudu
