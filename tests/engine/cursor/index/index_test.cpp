/*
 * Exercises a table's indexes from the bytes of one page up to whole trees built, edited,
 * deferred, damaged and repaired. A test makes its tables through the fixture, changes them
 * through a cursor or directly through a page, B-tree or index file, and then compares rows read
 * in index order, stored keys or engine error codes with results worked out apart from the index.
 * IndexesAreSound is the usual closing check after a change. Small pages make a few hundred rows
 * spread over many of them. Where a test reads, removes or rewrites files itself, the cursor on
 * them is released first, and random choices come from fixed seeds.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <cstring>
#include <numeric>
#include <random>
#include <set>

#include "engine/cursor/text/text_index.h"
#include "tests/support/engine/tables.h"

namespace dovudu {
namespace {

using namespace testing_support;
using testing::ElementsAre;
using testing::HasSubstr;

constexpr CursorMode kExclusive{.exclusive = true};

// Supplies two starting tables, both opened exclusively: one with a single string key for tests of
// page and tree shape, and a small one with a blob field for tests of index definitions.
class IndexTest : public TableTest {
protected:
    // The string is the whole primary key, so `length` sets the key size: the tests below show two
    // bytes more than the text, a leading 1 and a closing zero. A length of 4 gives keys of 6
    // bytes, and 200 gives 202.
    CursorPtr CreateCodes(int length, KeyCompression compression, int pageSize = 1024) {
        TableStructure structure = StructureOf({FieldOf("Code", DataType::String, length)}, IndexOn("", {1}));
        structure.primaryIndex.keyCompressionType = compression;
        structure.settings.indexPageSize = pageSize;
        return user.Create("Codes", structure, kExclusive);
    }

    // Three records, of which the first and the last share a name.
    CursorPtr CreatePeople() {
        // No primary index is defined here, so the table has an automatic one and reads back in
        // the order of appending: 3, 1, 2. Tests rely on that order to tell whether a primary
        // index was really added or removed.
        CursorPtr people =
            user.Create("People",
                        StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Name", DataType::String, 10),
                                     FieldOf("Note", DataType::Blob, 0, SubType::Memo)},
                                    {}, {IndexOn("ById", {1})}),
                        kExclusive);
        AppendRows(*people, {{"3", "Bo", "first"}, {"1", "Al"}, {"2", "Bo", "again"}});
        return people;
    }
};

TEST_F(IndexTest, AFullyCompressedLeafHasItsStoredForm) {
    const CursorPtr codes = CreateCodes(4, KeyCompression::Full);
    TDOVUDUPage page(codes->IndexFile());
    page.Reset(kPrimaryIndexPos, PageType::Leaf);
    // Both keys go in at position 0, the greater one first, so the second insertion puts a new
    // neighbour before a key already stored, and that key must be compressed again against it.
    page.InsertKey(0, Bytes{1, 'A', 'C', 'D', 0, 0}.data(), 7);
    page.InsertKey(0, Bytes{1, 'A', 'B', 0, 0, 0}.data(), 3);
    Bytes block(1024);
    page.Write(block);
    // The first 13 bytes are the page's header: its type, the key count of 2, and at offset 11 the
    // 17 bytes that the entries take. Each entry is a count of bytes shared with the key before, a
    // count of bytes stored, those bytes and a record number of four bytes. The first shares 0 and
    // stores 1, A, B for record 3; the second shares 2 and stores C, D for record 7. Trailing
    // zeros of a key are not stored.
    EXPECT_THAT(ConstByteSpan(block).first(30),
                testing::ElementsAreArray<Byte>({2, 2,   0,   0, 0, 0, 0, 0, 0, 0,   0,   17, 0, 0, 3,
                                                 1, 'A', 'B', 3, 0, 0, 0, 2, 2, 'C', 'D', 7,  0, 0, 0}));

    // More shared bytes than a key has, more keys than a page holds, no such page type.
    for (const auto& [offset, value] : {std::pair{22, 7}, {2, 200}, {0, 9}}) {
        // Each damage is made to a fresh copy, so that one fault alone must raise the error.
        // Offset 22 is the second entry's count of shared bytes, and 7 is more than the 6 bytes of
        // a key; offset 2 is the high byte of the key count.
        Bytes damaged = block;
        damaged[offset] = static_cast<Byte>(value);
        EXPECT_EQ(EngineErrorOf([&] { page.Read(damaged, kPrimaryIndexPos); }), DOVUDU_INDEXCORRUPT) << offset;
    }
}

TEST_F(IndexTest, TheLongestKeysStayShallowInFallingOrderAndAllTheirPagesAreUsedAgain) {
    // A key takes 337 bytes. Three of them with record numbers of four bytes need 1023, which
    // leaves no room for a header in a page of 1 KB, so a leaf holds two at the most and splits
    // come constantly.
    const CursorPtr codes = CreateCodes(335, KeyCompression::None);
    const auto fill = [&] {
        // The codes 1400 down to 1001 all have four digits, so their order as text is their order
        // as numbers, and each new key falls before those already in the tree.
        for (int code = 1400; code > 1000; --code) {
            AppendRows(*codes, {{std::to_string(code)}});
        }
    };
    fill();
    ASSERT_TRUE(IndexesAreSound(*codes));
    const int pages = codes->IndexFile().BlocksUsed();

    // Deleting a third of the way along empties pages inside the tree and not just at its ends.
    // The position stays in range down to the last row: 134 of 400, and 1 of 1.
    while (codes->RecordCount() > 0) {
        codes->SetToRecordNumber(1 + codes->RecordCount() / 3);
        DeleteCurrentRow(*codes);
    }
    EXPECT_EQ(codes->Tree(kPrimaryIndexPos).DumpIndex(), "");
    fill();
    // The same keys in the same order need as many pages as before, so an equal count shows that
    // the second fill took the freed pages and did not lengthen the file.
    EXPECT_EQ(codes->IndexFile().BlocksUsed(), pages);
}

// Deleting from a compressed leaf can make it larger, because the key after the deleted one loses
// the bytes it shared. The tree must then split a page during a removal.
TEST_F(IndexTest, RemovingAKeyCanOverflowACompressedLeaf) {
    const CursorPtr codes = CreateCodes(200, KeyCompression::Full);
    BTree tree = codes->Tree(kPrimaryIndexPos);
    // The second key of each pair shares the zeros that the first does not store.
    const auto key = [](int first, int last) {
        Bytes bytes(202);
        bytes.front() = static_cast<Byte>(first);
        bytes.back() = static_cast<Byte>(last);
        return bytes;
    };
    // Each entry takes 7 bytes here: two counts, one stored byte and a record number of four. The
    // key ending in 0 stores just its first byte; the one ending in 1 shares 201 bytes with it and
    // stores just its last. Forty entries make the 280 bytes expected below, all on one leaf.
    for (int first = 1; first <= 20; ++first) {
        tree.AddIndexKey(key(first, 0).data(), 1);
        tree.AddIndexKey(key(first, 1).data(), 1);
    }
    ASSERT_EQ(tree.GetIndexSpaceStats().external.pages, 1);
    EXPECT_THAT(tree.DumpIndex(), HasSubstr("Key Count: 40\r\nTotal Page Size: 280\r\n"));
    // With its partner gone, a key ending in 1 shares nothing with the key before it, whose first
    // byte differs, and must store all 202 bytes. Its entry grows from 7 bytes to 208, so the 20
    // that are left need 4160 bytes, far more than one page.
    for (int first = 1; first <= 20; ++first) {
        tree.RemoveIndexKey(key(first, 0).data());
    }
    EXPECT_TRUE(tree.Verify(20, 1));
    // Zero means that nothing was raised: the pages left by the removals can be written. After
    // that, removing a key that is no longer there is reported as corruption and not passed over.
    EXPECT_EQ(EngineErrorOf([&] { codes->FlushBuffers(); }), 0);
    EXPECT_EQ(EngineErrorOf([&] { tree.RemoveIndexKey(key(1, 0).data()); }), DOVUDU_INDEXCORRUPT);
}

TEST_F(IndexTest, ManyRecordsAtOnceBuildTheTreeBottomUp) {
    const CursorPtr codes = CreateCodes(60, KeyCompression::Duplicate);
    Row expected;
    Bytes records;
    for (int i = 0; i < 5000; ++i) {
        // 5003 is prime and does not divide 7919, so the 5000 codes are distinct, yet arrive in
        // scattered order. The batch is thus valid for a unique key but never already sorted.
        expected.push_back(std::to_string(i * 7919 % 5003));
        std::ranges::copy(RecordOf(*codes, {expected.back()}), std::back_inserter(records));
    }
    // The first record is repeated at the end of the batch, so the clash involves the very last
    // one. The whole batch must be refused, which the record count of 0 confirms, and the same
    // records must then be accepted without the repeat.
    Bytes twice = records;
    twice.insert(twice.end(), records.begin(), records.begin() + codes->RecordSize());
    EXPECT_EQ(EngineErrorOf([&] { codes->AppendRecords(twice); }), DOVUDU_KEYVIOL);
    EXPECT_EQ(codes->RecordCount(), 0);

    codes->AppendRecords(records);
    // Sorted as text, as the index orders string keys: "10" comes before "2".
    std::ranges::sort(expected);
    EXPECT_EQ(ColumnOf(*codes, 1), expected);
    EXPECT_TRUE(IndexesAreSound(*codes));
}

// A large index is sorted in parts on several threads and merged: it must come out as one sort's, equal keys in the
// order of their records.
TEST_F(IndexTest, ALargeIndexBuiltAtOnceKeepsEqualKeysInTheOrderOfTheirRecords) {
    const CursorPtr items =
        user.Create("Items",
                    StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Code", DataType::String, 6)},
                                IndexOn("", {1}), {IndexOn("ByCode", {2})}),
                    kExclusive);
    // 4001 is prime, so the records spread evenly and each code is shared by 37 or 38 of them,
    // which gives runs of equal keys for the merge to keep in order. The largest product, 150,000
    // * 7919, is below the limit of a 32-bit int; a larger count has to keep to that too.
    constexpr int kRecords = 150'000;
    std::vector<std::pair<std::string, int>> expected;
    Bytes records;
    for (int id = 1; id <= kRecords; ++id) {
        expected.emplace_back(fmt::format("C{:04}", id * 7919 % 4001), id);
        std::ranges::copy(RecordOf(*items, {std::to_string(id), expected.back().first}), std::back_inserter(records));
    }
    items->AppendRecords(records);
    // Pairs compare by code and then by id, and ids rise with the order of appending, so this sort
    // gives equal codes in the order of their records.
    std::ranges::sort(expected);
    Row ids;
    for (const auto& [code, id] : expected) {
        ids.push_back(std::to_string(id));
    }
    items->SetIndexName("ByCode");
    EXPECT_EQ(ColumnOf(*items, 1), ids);
    EXPECT_TRUE(IndexesAreSound(*items));
}

// A bound of 8 to 16 bytes is compared as two numbers, its first eight bytes and its last eight. Codes that differ only
// in the first byte, in the bytes that the two share, or in the last ones must still fall and be found in the order of
// their bytes, by whole keys and by prefixes.
TEST_F(IndexTest, KeysOfEightToSixteenBytesKeepTheOrderOfTheirBytes) {
    // The keys have 8, 9, 12 and 16 bytes. The first eight bytes and the last eight then overlap
    // wholly, by seven bytes, by four and not at all.
    for (const int length : {6, 7, 10, 14}) {
        const std::string name = "Codes" + std::to_string(length);
        TableStructure structure = StructureOf({FieldOf("Code", DataType::String, length)}, IndexOn("", {1}));
        structure.settings.indexPageSize = 1024;
        const CursorPtr codes = user.Create(name, structure, kExclusive);
        const KeyLayout& keys = codes->Tree(kPrimaryIndexPos).Keys();
        ASSERT_TRUE(keys.Bytewise());

        std::set<int> positions;
        // A key has one byte before the text, so character 6 is the last of the key's first eight
        // bytes and character 7 the first one after them. Positions beyond a short code are drawn
        // back to its last character, and the set drops repeats: length 6 leaves 0, 4 and 5.
        for (const int position : {0, 6, 7, length - 2, length - 1}) {
            positions.insert(std::min(position, length - 1));
        }
        std::vector<Row> rows;
        // The digits of `variant` in base 3 choose a, b or c at each position, and 243 is 3 to the
        // fifth, enough for five positions. With three positions only 27 codes differ, so the
        // repeats are removed after sorting, as the primary key would refuse them.
        for (int variant = 0; variant < 243; ++variant) {
            std::string code(length, 'b');
            int digits = variant;
            for (const int position : positions) {
                code[position] = static_cast<char>('a' + digits % 3);
                digits /= 3;
            }
            rows.push_back({code});
        }
        std::ranges::sort(rows);
        rows.erase(std::ranges::unique(rows).begin(), rows.end());
        // Taken before the shuffle: the rows are in order and of one length, so these keys are in
        // byte order, which the search by partition_point below depends on.
        std::vector<Bytes> sorted;
        for (const Row& row : rows) {
            sorted.push_back(keys.KeyOf(RecordOf(*codes, row)));
        }
        std::shuffle(rows.begin(), rows.end(), std::mt19937(length));
        AppendRows(*codes, rows);
        ASSERT_TRUE(IndexesAreSound(*codes)) << length;

        const BTree tree = codes->Tree(kPrimaryIndexPos);
        for (const Bytes& key : sorted) {
            for (const std::size_t size : {std::size_t{8}, key.size()}) {
                for (const bool inclusive : {true, false}) {
                    // True for keys that the seek must pass over. An inclusive bound stops at the
                    // first key whose leading `size` bytes are not less than the bound; an
                    // exclusive one also passes over those that equal it. With a prefix of 8 bytes
                    // that may be a whole group of keys.
                    const auto below = [&](const Bytes& other) {
                        const int order = std::memcmp(other.data(), key.data(), size);
                        return inclusive ? order < 0 : order <= 0;
                    };
                    const auto expected = std::ranges::partition_point(sorted, below);
                    const LeafEntry found = tree.Seek({ConstByteSpan(key).first(size), inclusive});
                    // An exclusive seek from the greatest key or prefix finds nothing, and the
                    // entry must then convert to false.
                    ASSERT_EQ(static_cast<bool>(found), expected != sorted.end()) << length;
                    if (found) {
                        EXPECT_TRUE(std::equal(expected->begin(), expected->end(), found.Key())) << length;
                    }
                }
            }
        }
    }
}

TEST_F(IndexTest, DamagedPagesRaiseAndNeverLoop) {
    CursorPtr codes = CreateCodes(30, KeyCompression::Full);
    for (int code = 0; code < 600; ++code) {
        AppendRows(*codes, {{std::to_string(code * 37)}});
    }
    // Closes the table, so that the two files read next are complete and can be rewritten freely.
    codes.reset();
    const std::string index = ReadFile(folder.File("Codes.idx"));
    const std::string data = ReadFile(folder.File("Codes.dat"));
    std::mt19937 random(3);
    int noticed = 0;
    for (int round = 0; round < 300; ++round) {
        std::string damaged = index;
        // Even rounds hit one of the 13 header bytes of a page, odd ones a byte among its first
        // 300, where entries lie too. The new values are below 12, so they often look plausible as
        // a type or a count; one may also equal the old byte and damage nothing.
        const std::size_t page = random() % ((index.size() - kAlignedIndexPagesStart) / 1024);
        damaged[kAlignedIndexPagesStart + page * 1024 + random() % (round % 2 == 0 ? 13 : 300)] =
            static_cast<char>(random() % 12);
        WriteFile(folder.File("Codes.idx"), damaged);
        // The data file is put back as well, since the round before may have deleted rows from it.
        WriteFile(folder.File("Codes.dat"), data);
        // Adds 1 when any step raised an engine error. The steps read the last block, delete from
        // the front until 580 of the 600 rows are left, and read the remainder; a round may pass
        // unnoticed, but it must end.
        noticed += 0 != EngineErrorOf([&] {
                       codes = user.Open("Codes");
                       codes->ReadLastRecordBlock(1000);
                       for (codes->SetToRecordNumber(1); codes->RecordCount() > 580;) {
                           DeleteCurrentRow(*codes);
                       }
                       AllRows(*codes);
                   });
        // Releases the table before the next round overwrites its files; after an error the cursor
        // may still be open.
        codes.reset();
    }
    EXPECT_GT(noticed, 50);
}

TEST_F(IndexTest, AUniqueIndexRemovesDuplicatesFromTheTableAndFromEveryIndex) {
    const CursorPtr people = CreatePeople();
    Row asked;
    // The handler leaves both flags as it gets them, and the build goes on. One entry in `asked`
    // means one question for the one lost row: of the two records named Bo, the later, with Id 2,
    // goes.
    people->Events().OnDataLost = [&](int, const std::string& index, bool&, bool&) { asked.push_back(index); };
    people->AddPrimaryIndex(IndexOn("", {2}));
    EXPECT_THAT(asked, ElementsAre("Primary"));
    EXPECT_THAT(AllRows(*people), ElementsAre(Row{"1", "Al", ""}, Row{"3", "Bo", "first"}));
    EXPECT_TRUE(IndexesAreSound(*people));
    EXPECT_EQ(EngineErrorOf([&] { people->AddPrimaryIndex(IndexOn("", {1})); }), DOVUDU_PRIMARYKEYREDEFINE);
}

// A new key of the primary index is refused by the descent that would place it. Nothing of the refused record stays:
// not in either index, not in the count, and the deleted record's slot is taken by the next new one.
TEST_F(IndexTest, ADuplicatePrimaryKeyIsRefusedAndLeavesEverythingAsItWas) {
    struct Case {
        const char* name;
        CursorMode mode;
        bool transaction;
    };
    for (const Case& each :
         {Case{"exclusive", kExclusive, false}, Case{"shared", {}, false}, Case{"in a transaction", {}, true}}) {
        SCOPED_TRACE(each.name);
        TableStructure structure =
            StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Name", DataType::String, 40)}, IndexOn("", {1}),
                        {IndexOn("ByName", {2})});
        structure.settings.indexPageSize = 1024;  // three levels
        // Names the tables Items1, Items0 and Items2, so that the three cases can share one
        // folder.
        const CursorPtr items = user.Create(
            fmt::format("Items{}", static_cast<int>(each.transaction) * 2 + static_cast<int>(each.mode.exclusive)),
            structure, each.mode);
        std::vector<int> ids(600);
        std::iota(ids.begin(), ids.end(), 1);
        std::ranges::shuffle(ids, std::mt19937(7));
        // The ids are the even numbers from 2 to 1200, which leaves odd ones free for new rows at
        // both ends and between.
        for (const int id : ids) {
            AppendRows(*items, {{std::to_string(id * 2), fmt::format("N{:04}", id)}});
        }
        items->SetToBegin();
        items->GetNextRecord({});
        DeleteCurrentRow(*items);  // Id 2: its slot is the next free one
        if (each.transaction) {
            user.Database().StartTransaction();
        }
        // The least id left, the greatest, and three from inside, so that the refusal happens at
        // both edges of the tree and in different leaves.
        for (const int id : {4, 1200, 600, 602, 1000}) {
            EXPECT_EQ(EngineErrorOf([&] {
                          AppendRows(*items, {{std::to_string(id), "Refused"}});
                      }),
                      DOVUDU_KEYVIOL)
                << id;
        }
        EXPECT_EQ(items->RecordCount(), 599);
        EXPECT_TRUE(IndexesAreSound(*items));
        // Id 2 is free again after the deletion, 1201 goes past the old end and 1 before the old
        // start. In a transaction these follow five refusals, which must not have spoilt it, and
        // 599 + 3 rows are counted after the commit.
        AppendRows(*items, {{"2", "Again"}, {"1201", "Last"}, {"1", "First"}});
        if (each.transaction) {
            user.Database().CommitTransaction();
        }
        EXPECT_EQ(items->RecordCount(), 602);
        EXPECT_TRUE(IndexesAreSound(*items));
        items->SetIndexName("ByName");
        const Row names = ColumnOf(*items, 2);
        EXPECT_EQ(std::ranges::count(names, "Refused"), 0);
        EXPECT_EQ(names.front(), "Again");
        items->SetIndexName("");
        const Row first = AllRows(*items).front();
        EXPECT_EQ(first, (Row{"1", "First"}));
    }
}

// An edit leaves alone the keys whose fields keep their bytes, and changes each of the others.
TEST_F(IndexTest, AnEditChangesTheKeysOfExactlyTheIndexesWhoseFieldsItChanges) {
    TDOVUDUIndexDefinition byName = IndexOn("ByName", {2});
    // With case ignored, changing Bo to BO alters the field's bytes but not the order of its key,
    // a case that a plain comparison of fields would treat differently.
    byName.keyCaseInsensitive = true;
    const CursorPtr items =
        user.Create("Items",
                    StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Name", DataType::String, 10),
                                 FieldOf("Price", DataType::Bcd), FieldOf("Code", DataType::String, 4)},
                                IndexOn("", {1}), {byName, IndexOn("ByPrice", {3, 2}), IndexOn("ByCode", {4}, true)}),
                    kExclusive);
    AppendRows(*items, {{"1", "Bo", "2.5", "A"}, {"2", "Al", "1", "B"}});

    struct Edit {
        int field;
        std::string value;
    };
    // Some edits repeat the value already there, some clear it, and a change of name touches both
    // ByName and ByPrice, which has the name as its second field.
    for (const auto& [field, value] :
         {Edit{4, "C"}, Edit{4, "C"}, Edit{2, "BO"}, Edit{2, "Cy"}, Edit{2, ""}, Edit{3, "2.5"}, Edit{3, "7.25"},
          Edit{3, ""}, Edit{1, "0"}, Edit{1, ""}, Edit{1, "9"}}) {
        // The same row is edited each time because it stays first by Id: 1, then 0, then blank.
        // The last edit gives it 9 and moves it behind row 2.
        items->SetToBegin();
        items->GetNextRecord({});
        EditCurrentRow(*items, field, value);
        EXPECT_TRUE(IndexesAreSound(*items)) << "field " << field << " set to '" << value << "'";
    }
    EXPECT_THAT(AllRows(*items), ElementsAre(Row{"2", "Al", "1", "B"}, Row{"9", "", "", "C"}));

    items->SetToBegin();
    items->GetNextRecord({});
    // Row 2 is now first, and the other row holds the code C, so the unique ByCode must refuse the
    // edit and leave the keys of the row as they were.
    EXPECT_EQ(EngineErrorOf([&] { EditCurrentRow(*items, 4, "C"); }), DOVUDU_KEYVIOL);
    EXPECT_TRUE(IndexesAreSound(*items));
}

TEST_F(IndexTest, AStoppedOrFailedBuildLeavesTheTableAsItWas) {
    const CursorPtr people = CreatePeople();
    AppendRows(*people, {{"4", "Al"}});
    int asked = 0;
    // Two names occur twice, so the handler is asked twice: it agrees to the first loss and
    // refuses the second. The build stops there without raising, and the row already given up must
    // still be in the table.
    people->Events().OnDataLost = [&](int, const std::string&, bool& proceed, bool&) { proceed = ++asked == 1; };
    people->AddPrimaryIndex(IndexOn("", {2}));
    people->Events().OnProgress = [](int) { throw EAbort(); };
    EXPECT_THROW(people->AddSecondaryIndex(IndexOn("ByName", {2}, true), true), EAbort);

    // Neither attempt may leave a trace: the automatic primary index is still in use, ById is the
    // one secondary index, and the four rows are in the order of appending.
    EXPECT_TRUE(people->AutoPrimaryIndex());
    EXPECT_EQ(people->IndexCount(), 1);
    EXPECT_THAT(ColumnOf(*people, 1), ElementsAre("3", "1", "2", "4"));
    EXPECT_TRUE(IndexesAreSound(*people));
}

TEST_F(IndexTest, IndexesAreAddedCheckedAndDeleted) {
    CursorPtr people = CreatePeople();
    // A blank name, one that starts with a digit, one that equals ById once case and the trailing
    // space are ignored, a key on a blob field, and a key of no fields.
    const std::pair<TDOVUDUIndexDefinition, int> refused[] = {{IndexOn("", {2}), DOVUDU_INDEXNAMEREQUIRED},
                                                              {IndexOn("2nd", {2}), DOVUDU_INVALIDINDEXNAME},
                                                              {IndexOn("BYID ", {2}), DOVUDU_INDEXEXISTS},
                                                              {IndexOn("ByNote", {3}), DOVUDU_SEARCHCOLREQD},
                                                              {IndexOn("ByNothing", {}), DOVUDU_INVALIDKEY}};
    for (const auto& [index, error] : refused) {
        EXPECT_EQ(EngineErrorOf([&] { people->AddSecondaryIndex(index); }), error) << index.indexName;
    }
    // ById already takes one place, so counting from 2 fills the table exactly to its limit and
    // the next index is refused.
    for (int i = 2; i <= kMaxSecondaryIndexes; ++i) {
        people->AddSecondaryIndex(IndexOn(fmt::format("Name{}", i), {2, -1}));
    }
    EXPECT_EQ(EngineErrorOf([&] { people->AddSecondaryIndex(IndexOn("More", {2})); }), DOVUDU_INDEXLIMIT);

    people->DeleteIndex("byid");
    // Opening the table anew shows that the definitions were stored and not just changed in
    // memory.
    people.reset();
    people = user.Open("People", kExclusive);
    people->SetIndexName("Name30");
    // Name30 was at position 30, and deleting ById at position 1 moved it down by one. A position
    // kept from before a deletion is therefore stale. The key {2, -1} puts names in rising order
    // and ids in falling order within a name, hence 1, 3, 2.
    EXPECT_EQ(people->IndexPos(), 29);
    EXPECT_THAT(ColumnOf(*people, 1), ElementsAre("1", "3", "2"));
    people->AddPrimaryIndex(IndexOn("", {1}));
    people->DeleteAllIndexes();
    EXPECT_EQ(people->IndexCount(), 0);
    // Without the primary index the rows are back in the order of appending.
    EXPECT_THAT(ColumnOf(*people, 1), ElementsAre("3", "1", "2"));
    EXPECT_TRUE(IndexesAreSound(*people));
}

// While an index is deferred, writes leave its keys out and every read through it raises; built, it holds the keys of
// every row as an index kept all along would, each unique key checked.
TEST_F(IndexTest, ADeferredIndexIsRefusedUntilItIsBuiltFromTheRows) {
    const CursorPtr items =
        user.Create("Items", StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Name", DataType::String, 10),
                                          FieldOf("Code", DataType::String, 4)},
                                         IndexOn("", {1}), {IndexOn("ByName", {2}), IndexOn("ByCode", {3}, true)}));
    AppendRows(*items, {{"1", "Cy", "A"}, {"2", "Al", "B"}});
    EXPECT_EQ(EngineErrorOf([&] { items->DeferIndex("ByNothing"); }), DOVUDU_INVALIDINDEXNAME);
    // The empty name means the primary index, which cannot be deferred.
    EXPECT_THROW(items->DeferIndex(""), std::logic_error);
    items->DeferIndex("ByName");
    items->DeferIndex("ByCode");
    for (int id = 3; id <= 300; ++id) {
        // Names fall as ids rise, from N397 for row 3 to N100 for row 300, so the build has to
        // sort them.
        AppendRows(*items, {{std::to_string(id), fmt::format("N{:03}", 400 - id), fmt::format("C{}", id)}});
    }
    items->SetToBegin();
    items->GetNextRecord({});
    // Neither the edit nor the deletion may look for this row's old keys in the deferred indexes;
    // "Zed" must not turn up in the index built later.
    EditCurrentRow(*items, 2, "Zed");
    DeleteCurrentRow(*items);
    AppendRows(*items, {{"301", "Bo", "B"}});  // its code is the second row's, which no key stops
    EXPECT_THROW(
        {
            items->SetIndexName("ByName");
            AllRows(*items);
        },
        std::logic_error);
    items->SetIndexName("");
    EXPECT_THAT(ColumnOf(*items, 1).size(), 300U);

    user.Database().StartTransaction();
    // A build is refused inside a transaction, which is then rolled back so that the builds below
    // can run.
    EXPECT_THROW(items->BuildDeferredIndexes(1), std::logic_error);
    user.Database().RollbackTransaction();
    // One index at a time: the unique one refuses, and stays deferred.
    EXPECT_EQ(items->BuildDeferredIndexes(1), 1);
    // The return value is the number of indexes still deferred. ByName was built first and left 1;
    // now ByCode meets B in rows 2 and 301 and raises.
    EXPECT_EQ(EngineErrorOf([&] { items->BuildDeferredIndexes(1); }), DOVUDU_KEYVIOL);
    EXPECT_THROW(
        {
            items->SetIndexName("ByCode");
            AllRows(*items);
        },
        std::logic_error);
    items->SetIndexName("");
    items->SetToEnd();
    items->GetPriorRecord({});
    // The last row by Id is 301. Its new code D removes the clash, so the build succeeds, and a
    // further call with nothing deferred also returns 0.
    EditCurrentRow(*items, 3, "D");
    EXPECT_EQ(items->BuildDeferredIndexes(1 << 20), 0);
    EXPECT_EQ(items->BuildDeferredIndexes(1 << 20), 0);

    EXPECT_TRUE(IndexesAreSound(*items));
    items->SetIndexName("ByName");
    const Row names = ColumnOf(*items, 2);
    ASSERT_EQ(names.size(), 300U);
    EXPECT_EQ(names.front(), "Al");
    EXPECT_EQ(names[1], "Bo");
    EXPECT_EQ(names[2], "N100");
    EXPECT_EQ(names.back(), "N397");
    // Another session reads what the build wrote.
    const CursorPtr reader = other.Open("Items");
    reader->SetIndexName("ByCode");
    EXPECT_EQ(ColumnOf(*reader, 3).front(), "B");
    AppendRows(*items, {{"302", "Al", "E"}});
    EXPECT_EQ(EngineErrorOf([&] { AppendRows(*items, {{"303", "Al", "E"}}); }), DOVUDU_KEYVIOL);
    EXPECT_TRUE(IndexesAreSound(*items));
}

// A full-text index deferred and then built holds the keys that one kept by every write holds, whether it keeps words
// or pieces, under a locale that holds some of them equal (an accented letter and its plain one), over rows added,
// edited and deleted while it was deferred, and whatever the budget that the keys are sorted in.
TEST_F(IndexTest, ADeferredFullTextIndexIsBuiltWithTheKeysOfOneKeptAlong) {
    // Field numbers as index definitions count them, from 1.
    enum Field { kId = 1, kName, kCode, kNote };
    // Collects each key of the full-text index with its record number, in index order, so that two
    // indexes can be compared entry by entry. Returning true from the callback continues the walk.
    const auto keysOf = [](TDOVUDULocalCursor& table) {
        std::vector<std::pair<Bytes, std::int32_t>> keys;
        table.ForEachIndexKey(kTextIndexPos, {}, [&](ConstByteSpan key, std::int32_t number) {
            keys.emplace_back(Bytes(key.begin(), key.end()), number);
            return true;
        });
        return keys;
    };
    // The records that hold each word by the index, or hold each piece.
    const auto found = [](TDOVUDULocalCursor& table, std::string_view word) {
        std::vector<std::int32_t> records;
        if (table.GetIndexDefinition(kTextIndexPos).keyPieces) {
            // The range begins and ends at the key of the piece, so just the entries for that
            // piece in Code are visited. An index of words is searched through TextIndex in Note
            // instead.
            const Bytes key = TextIndex::WordKey(kCode, word);
            table.ForEachIndexKey(kTextIndexPos, {{key}, {key}}, [&](ConstByteSpan, std::int32_t number) {
                records.push_back(number);
                return true;
            });
            return records;
        }
        const std::optional<IndexMatches> matches =
            TextIndex(table, table.IndexFile()).Search(kNote, word, table.Table().Data().BlocksUsed());
        // Record numbers run up to the blocks in use and not the count of rows, since deleted rows
        // leave gaps. A search without a result gives an empty list.
        for (std::int32_t number = 1; matches && number <= table.Table().Data().BlocksUsed(); ++number) {
            if (matches->records.BitSet(number)) {
                records.push_back(number);
            }
        }
        return records;
    };

    struct Case {
        bool pieces;
        int localeId;
        std::int64_t budget;
    };
    for (const auto& [pieces, localeId, budget] :
         {Case{false, 0, 1 << 20}, Case{false, 1033, 64}, Case{true, 0, 1 << 20}, Case{true, 1033, 1}}) {
        SCOPED_TRACE(fmt::format("pieces {}, locale {}, budget {}", pieces, localeId, budget));
        TableStructure structure =
            StructureOf({FieldOf("Id", DataType::Integer), FieldOf("Name", DataType::String, 20),
                         FieldOf("Code", DataType::String, 12), FieldOf("Note", DataType::Blob, 0, SubType::Memo)},
                        IndexOn("", {kId}), {IndexOn("ByName", {kName})});
        structure.settings = {.localeId = localeId, .indexPageSize = 1024, .blobBlockSize = 64};
        structure.textIndex = pieces ? IndexOn("", {kName, kCode}) : IndexOn("", {kName, kNote});
        structure.textIndex.keyPieces = pieces;
        const std::string suffix = fmt::format("{}{}", pieces ? "Pieces" : "Words", localeId);
        const CursorPtr kept = user.Create("Kept" + suffix, structure, kExclusive);
        const CursorPtr built = user.Create("Built" + suffix, structure, kExclusive);
        const auto both = [&](const std::function<void(TDOVUDULocalCursor&)>& change) {
            change(*kept);
            change(*built);
        };
        // The text literal is broken after \xC9 because a hexadecimal escape takes in every hex
        // digit that follows, and the c of "cru" is one. Names and notes repeat with periods of 7
        // and 11, so words are shared by many rows.
        const auto row = [](int id) {
            return Row{std::to_string(id),
                       fmt::format("Ecru \xC9"
                                   "cru {} oak",
                                   id % 7),
                       fmt::format("SI-{}", 1000 + id * 37), fmt::format("jute n{} sisal", id % 11)};
        };
        both([&](TDOVUDULocalCursor& table) { AppendRows(table, {row(1), row(2), row(3)}); });
        // Deferred when three rows are already indexed, so the build must also cover rows older
        // than the deferral, among them row 1, which is edited, and row 2, which is deleted.
        built->DeferTextIndex();
        built->DeferIndex("ByName");
        both([&](TDOVUDULocalCursor& table) {
            for (int id = 4; id <= 400; ++id) {
                AppendRows(table, {row(id)});
            }
            table.SetToBegin();
            table.GetNextRecord({});
            EditCurrentRow(table, kName,
                           "Slate \xC9"
                           "crus");
            EditCurrentRow(table, pieces ? kCode : kNote, "PO-77 slate");
            table.GetNextRecord({});
            DeleteCurrentRow(table);
            table.SetToEnd();
            table.GetPriorRecord({});
            EditCurrentRow(table, kName, "Oakum");
        });
        EXPECT_THROW(found(*built, pieces ? "SI-" : "jute"), std::logic_error);

        // ByName is built by the first call, which leaves the full-text index as the 1 still
        // deferred; searching it must go on raising until the second call.
        EXPECT_EQ(built->BuildDeferredIndexes(budget), 1) << "the full-text index is built last";
        EXPECT_THROW(found(*built, pieces ? "SI-" : "jute"), std::logic_error);
        EXPECT_EQ(built->BuildDeferredIndexes(budget), 0);
        EXPECT_EQ(built->BuildDeferredIndexes(budget), 0);

        EXPECT_EQ(keysOf(*built), keysOf(*kept));
        // Guards against an empty comparison: two indexes without keys would be equal too.
        EXPECT_GT(keysOf(*built).size(), 1200U);
        for (const std::string_view word : {"SI-", "-10", "PO-", "slate", "ecru",
                                            "\xE9"
                                            "crus",
                                            "oakum", "n3", "jute"}) {
            // Words that are absent in one of the two kinds of index are asked for as well; the
            // built index must then agree with the kept one on finding nothing.
            EXPECT_EQ(found(*built, word), found(*kept, word)) << word;
        }
        EXPECT_TRUE(built->Tree(kTextIndexPos).Verify(-1, built->Table().Data().BlocksUsed()));
        EXPECT_TRUE(IndexesAreSound(*built));
        // Built, it is kept by every write again.
        both([&](TDOVUDULocalCursor& table) {
            AppendRows(table, {row(401)});
            table.SetToBegin();
            table.GetNextRecord({});
            DeleteCurrentRow(table);
        });
        EXPECT_EQ(keysOf(*built), keysOf(*kept));
    }
}

TEST_F(IndexTest, AMissingIndexFileIsMadeAnew) {
    // The returned cursor is dropped at once, which closes the table before its index file is
    // removed.
    CreatePeople();
    std::filesystem::remove(folder.File("People.idx"));
    EXPECT_THAT(ColumnOf(*user.Open("People"), 1), ElementsAre("3", "1", "2"));
    // A second session must find the file that the first one made, with its indexes complete.
    EXPECT_TRUE(IndexesAreSound(*other.Open("People")));
}

TEST_F(IndexTest, DamagedDefinitionsAreReportedAndRepaired) {
    const CursorPtr people = CreatePeople();
    people->AddSecondaryIndex(IndexOn("ByName", {2}));
    TDOVUDUIndexFile& file = people->IndexFile();
    // The table has three fields, so field 9 does not exist. It is the only key field of ById, and
    // its removal leaves an index without a key, which is why the repair drops the whole index and
    // logs three lines for it.
    file.EditIndexDefinition(1).keyFields[0] = 9;
    file.EditIndexDefinition(2).indexName = " ";
    file.EditIndexDefinition(2).keySize = 3;
    EXPECT_EQ(EngineErrorOf([&] { file.CheckHeader(); }), DOVUDU_HEADERCORRUPT);

    Row log;
    // False says that faults were found. ByName keeps its fields and so can be saved: it gets a
    // name made from its position, 2, and its key size is worked out again. The second repair
    // returns true, as nothing is left to mend.
    EXPECT_FALSE(file.RepairHeader([&](const std::string& line) { log.push_back(line); }, false));
    EXPECT_THAT(log, ElementsAre("Invalid field number 9 in index ById, error fixed and field removed from index",
                                 "Invalid key size of 0 for index ById, error fixed and index removed",
                                 "Invalid key field count of 1 for index ById, error fixed",
                                 "Invalid index name (blank) for index  , error fixed",
                                 "Invalid key size of 3 for index Repaired_Index2, error fixed"));
    EXPECT_EQ(file.IndexCount(), 1);
    EXPECT_TRUE(file.RepairHeader({}, true));
}

}  // namespace
}  // namespace dovudu
