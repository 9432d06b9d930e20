// Record rules, edits and locks between sessions, triggers, and BLOB values.

#include <gmock/gmock.h>

#include <numeric>

#include "engine/base/md5.h"
#include "engine/base/values/date_time.h"
#include "engine/cursor/records/record_rules.h"
#include "tests/support/engine/tables.h"

namespace dovudu {
namespace {

using namespace testing_support;
using testing::ElementsAre;

// Field numbers as the cursor methods take them, counted from 1; the vectors in a TableStructure
// and a Row count from 0, so the note is at [2] there.
constexpr int kName = 2;
constexpr int kNote = 3;

// Two sessions share the table Items, which starts with one record: Id 1, Name "Slate" and a note
// of 1503 characters. Both cursors stand on that record when a test begins. ByName is unique,
// which is what tests use to provoke a refused write.
class WritingTest : public TableTest {
protected:
    WritingTest() {
        TableStructure structure =
            StructureOf({FieldOf("Id", DataType::Integer, 0, SubType::AutoInc), FieldOf("Name", DataType::String, 8),
                         FieldOf("Note", DataType::Blob, 0, SubType::Memo), FieldOf("Packed", DataType::Blob)},
                        IndexOn("", {1}), {IndexOn("ByName", {kName}, true)});
        structure.fields[3].compression = 9;
        mine = user.Create("Items", structure);
        AppendRows(*mine, {{"", "Slate", longText}});
        theirs = other.Open("Items");
        theirs->GetNextRecord({});
    }

    static Bytes Current(TDOVUDUCursor& cursor) {
        Bytes record(cursor.RecordSize());
        cursor.GetCurrentRecord(record);
        return record;
    }
    // Reads the record, then reads it again with a lock. The first read is needed because the
    // locking read compares the buffer it is given with the stored record and raises
    // DOVUDU_KEYORRECDELETED if they differ.
    static Bytes BeginEdit(TDOVUDUCursor& cursor) {
        Bytes record = Current(cursor);
        cursor.GetCurrentRecord(record, true);
        return record;
    }
    // Opens the table through a user of its own, so the result shows what has reached the table
    // rather than what either cursor holds. Values come in primary key order.
    Row Stored(int field) { return ColumnOf(*TableUser(folder.Path()).Open("Items"), field); }

    const std::string longText = std::string(1500, 'x') + "end";
    // As members of the derived class, the cursors are destroyed before the sessions and the
    // folder held by the base class.
    CursorPtr mine;
    CursorPtr theirs;
};

TEST_F(WritingTest, DefaultsAndBoundsFollowTheFieldType) {
    // The clock stands at 01:00 on 5 March 2024, 3'600'000 ms after midnight, so the expected
    // dates and times are fixed. The guard below restores the real clock even if the test throws.
    SetTimeStampSource([] { return MakeTimeStamp(*TryEncodeDate({2024, 3, 5}), 3'600'000); });
    const ScopeExit realClock([] { SetTimeStampSource(nullptr); });
    struct Case {
        DataType type;
        std::string defaultValue, shown, minimum, maximum, tooLow, tooHigh;
    };
    const Case cases[] = {
        {DataType::String, "Carpet  ", "Carpet", "B", "D", "", "Da"},
        {DataType::Date, "current_date", "2024-03-05", "2024-01-01", "CURRENT_DATE", "2023-12-31", "2024-03-06"},
        {DataType::Time, "CURRENT_TIME", "01:00", "00:30", "02:00", "00:29", "02:01"},
        {DataType::TimeStamp, "CURRENT_DATE", "2024-03-05", "2024-03-05", "2024-03-05 10:00", "2024-03-04 23:00",
         "2024-03-05 10:01"},
        {DataType::SmallInt, "-2", "-2", "-5", "5", "-6", "6"},
        {DataType::LargeInt, "5000000000", "5000000000", "0", "5000000001", "-1", "5000000002"},
        {DataType::Float, "1.5", "1.5", "0.5", "2", "0.4", "2.1"},
        {DataType::Bcd, "1.25", "1.25", "1.2", "1.3", "1.19", "1.31"},
    };
    // A row without values takes the default; the lower bound is then tried by an append and the
    // upper one by an edit, so both ways of writing are checked. Bounds themselves are allowed
    // values, and keywords work there too: with CURRENT_DATE as maximum, 2024-03-05 passes and
    // 2024-03-06 is refused.
    for (const Case& each : cases) {
        SCOPED_TRACE(each.defaultValue);
        TDOVUDUFieldDefinition field = FieldOf("Value", each.type, 10);
        field.decimals = 2;
        std::tie(field.defaultValue, field.minimum, field.maximum) =
            std::tie(each.defaultValue, each.minimum, each.maximum);
        const CursorPtr table = user.Create(fmt::format("Rules{}", &each - cases), StructureOf({field}));
        AppendRows(*table, {{}});
        // Some types may show more text than the case lists, such as seconds, so the start alone
        // is compared.
        EXPECT_THAT(CurrentRow(*table)[0], testing::StartsWith(each.shown));
        EXPECT_EQ(EngineErrorOf([&] { AppendRows(*table, {{each.tooLow}}); }), DOVUDU_MINVALERR);
        EXPECT_EQ(EngineErrorOf([&] { EditCurrentRow(*table, 1, each.tooHigh); }), DOVUDU_MAXVALERR);
    }
}

// Each new record takes the defaults that vary afresh: the date of its own day and a GUID of its own.
TEST_F(WritingTest, EachNewRecordTakesTheDefaultsThatVaryAfresh) {
    // Static, so that the clock lambda can read it without a capture. It is assigned separately
    // because a static initializer would not run again if the test were repeated.
    static std::int64_t now;
    now = MakeTimeStamp(*TryEncodeDate({2024, 3, 5}), 0);
    SetTimeStampSource([] { return now; });
    const ScopeExit realClock([] { SetTimeStampSource(nullptr); });
    std::vector<TDOVUDUFieldDefinition> fields = {FieldOf("Day", DataType::Date), FieldOf("Guid", DataType::String, 38),
                                                  FieldOf("Qty", DataType::Integer)};
    fields[0].defaultValue = "CURRENT_DATE";
    fields[1].defaultValue = "CURRENT_GUID";
    fields[2].defaultValue = "12";
    const CursorPtr table = user.Create("Defaults", StructureOf(fields));
    AppendRows(*table, {{}});
    // The day changes while the table stays open. A default worked out once and kept would give
    // both rows 2024-03-05.
    now = MakeTimeStamp(*TryEncodeDate({2024, 3, 6}), 0);
    AppendRows(*table, {{}});
    const std::vector<Row> rows = AllRows(*table);
    ASSERT_EQ(rows.size(), 2U);
    EXPECT_EQ(rows[0][0], "2024-03-05");
    EXPECT_EQ(rows[1][0], "2024-03-06");
    EXPECT_NE(rows[0][1], rows[1][1]);
    EXPECT_EQ(rows[0][2], "12");
    EXPECT_EQ(rows[1][2], "12");
}

TEST_F(WritingTest, StringsAreCutTrimmedAndCased) {
    TableStructure structure =
        StructureOf({FieldOf("Code", DataType::String, 5), FieldOf("Fixed", DataType::String, 5, SubType::FixedChar)});
    structure.fields[0].charCase = CharCase::Upper;
    structure.fields[0].required = true;
    const CursorPtr table = user.Create("Strings", structure);
    // Cutting comes before trimming: " ab   cd" is cut to the five characters " ab  ", loses its
    // trailing spaces and becomes " AB". The leading space stays, and a FixedChar field keeps its
    // trailing ones.
    AppendRows(*table, {{" ab   cd", "ab  "}});
    EXPECT_EQ(CurrentRow(*table), (Row{" AB", "ab  "}));
    // Two spaces are trimmed to nothing, which a required field refuses.
    EXPECT_EQ(EngineErrorOf([&] { AppendRows(*table, {{"  "}}); }), DOVUDU_REQDERR);
}

TEST_F(WritingTest, AutoIncrementFollowsTheHighestValueAndWraps) {
    AppendRows(*theirs, {{"7", "a"}, {"3", "b"}});
    // 7 is the highest value although 3 was added later, so the next one is 8.
    AppendRows(*mine, {{"", "c"}});
    EXPECT_EQ(user.Session().sessionLastAutoInc, 8);
    DeleteCurrentRow(*mine);
    mine->SetToRecordNumber(1);
    DeleteCurrentRow(*mine);
    // After the largest 32-bit value, numbering starts again at 1 and goes on to 2, although
    // 2147483647 is still stored. Record 1 was deleted above so that the restarted count does not
    // meet an existing key.
    AppendRows(*mine, {{"2147483647", "d"}, {"", "e"}, {"", "f"}});
    EXPECT_THAT(Stored(1), ElementsAre("1", "2", "3", "7", "2147483647"));
}

TEST_F(WritingTest, ARefusedEditChangesNothingAndCanBePostedAgain) {
    AppendRows(*mine, {{"", "Onyx"}});
    Bytes record = BeginEdit(*mine);
    PutText(*mine, kName, record, "Slate");
    PutText(*mine, kNote, record, "kept");
    // The unique index already holds "Slate". The refusal must leave the record locked and the
    // buffer usable, so that changing the name is enough to post it again, with the note still in
    // it.
    EXPECT_THAT([&] { mine->ModifyRecord(record); },
                testing::ThrowsMessage<EDOVUDUEngineError>(testing::HasSubstr("index 'ByName' of the table 'Items'")));
    EXPECT_TRUE(mine->RecordIsLocked());
    PutText(*mine, kName, record, "Agate");
    mine->ModifyRecord(record);
    EXPECT_FALSE(mine->RecordIsLocked());
    EXPECT_THAT(Stored(kNote), ElementsAre(longText, "kept"));
    // Keys left behind by the refused attempt would show here.
    EXPECT_TRUE(IndexesAreSound(*theirs));
}

TEST_F(WritingTest, APessimisticEditKeepsOthersOutAndNoticesWhatTheyDidBefore) {
    Bytes stale = BeginEdit(*mine);
    // While one session holds the record lock, another can neither edit nor delete the record, nor
    // lock the table around it.
    EXPECT_EQ(EngineErrorOf([&] { BeginEdit(*theirs); }), DOVUDU_RECLOCKFAILED);
    EXPECT_EQ(EngineErrorOf([&] { DeleteCurrentRow(*theirs); }), DOVUDU_RECLOCKFAILED);
    EXPECT_EQ(EngineErrorOf([&] { theirs->LockTable(); }), DOVUDU_LOCKED);
    mine->CancelRecord();

    EditCurrentRow(*theirs, kName, "Onyx");
    // The buffer dates from before the other session's edit. Locking with it and deleting by it
    // are both refused, and neither refusal may leave a lock behind.
    EXPECT_EQ(EngineErrorOf([&] { mine->GetCurrentRecord(stale, true); }), DOVUDU_KEYORRECDELETED);
    EXPECT_EQ(EngineErrorOf([&] { mine->DeleteRecord(stale); }), DOVUDU_KEYORRECDELETED);
    EXPECT_FALSE(mine->RecordIsLocked());
    EXPECT_EQ(CurrentRow(*mine)[1], "Onyx");

    // The table lock works the other way round too: it keeps other sessions from adding records.
    theirs->LockTable();
    EXPECT_EQ(EngineErrorOf([&] { AppendRows(*mine, {{"", "Agate"}}); }), DOVUDU_RECLOCKFAILED);
}

TEST_F(WritingTest, AnOptimisticEditNeverOverwritesAnotherSessionsWork) {
    // With this protocol beginning an edit does not keep others out, so the other session can
    // write in between.
    user.Session().SetSettings({.lockProtocol = lpOptimistic});
    Bytes record = BeginEdit(*mine);
    EditCurrentRow(*theirs, kNote, "theirs");
    PutText(*mine, kName, record, "Onyx");
    // This edit touched the name alone, so it goes through and must leave the other session's note
    // in place.
    mine->ModifyRecord(record);
    EXPECT_THAT(Stored(kNote), ElementsAre("theirs"));

    // Another record with the same values, in the same slot.
    record = BeginEdit(*mine);
    theirs->Refresh();
    DeleteCurrentRow(*theirs);
    EXPECT_EQ(EngineErrorOf([&] { DeleteCurrentRow(*theirs); }), DOVUDU_NOCURRREC);
    // The new record has the same Id and Name as the deleted one, so comparing those values would
    // not tell them apart; the edit must still be refused.
    AppendRows(*theirs, {{"1", "Onyx"}});
    EXPECT_EQ(EngineErrorOf([&] { mine->ModifyRecord(record); }), DOVUDU_KEYORRECDELETED);
}

TEST_F(WritingTest, TriggersSeeBothImagesAndTheErrorEventDecides) {
    Row seen;
    EngineManager().hooks.onTrigger = [&](TriggerType type, auto&, TDOVUDUCursor& cursor, int, Byte* record,
                                          Byte* old) {
        // The hook gets bare pointers, so the length of both images comes from the cursor.
        const std::size_t size = cursor.RecordSize();
        cursor.CreateBlobCopies({old, size});
        seen.push_back(fmt::format("{} {}>{}", static_cast<int>(type), RowOf(cursor, {old, size})[2].substr(0, 3),
                                   RowOf(cursor, {record, size})[2].substr(0, 3)));
    };
    EditCurrentRow(*mine, kNote, "new");
    DeleteCurrentRow(*mine);
    // An edit fires triggers 2 and 3 with the old and new notes, a delete 4 and 5. After the
    // delete the new image has no note left.
    EXPECT_THAT(seen, ElementsAre("2 xxx>new", "3 xxx>new", "4 new>new", "5 new>"));

    AppendRows(*mine, {{"", "Slate"}});
    EngineManager().hooks.onError = [&](auto, auto&, TDOVUDUCursor& cursor, int, Byte* record, auto&, auto& response) {
        // The handler mends the record in the caller's buffer, and Retry posts that same buffer
        // again. The row is therefore stored as "Slate 2" with its note intact.
        PutText(cursor, kName, {record, static_cast<std::size_t>(cursor.RecordSize())}, "Slate 2");
        response = WriteErrorResponse::Retry;
    };
    AppendRows(*mine, {{"", "Slate", "note"}});
    EXPECT_EQ(CurrentRow(*mine), (Row{"3", "Slate 2", "note", ""}));
    EngineManager().hooks.onError = [](auto, auto&, auto&, int, Byte*, auto&, auto& response) {
        response = WriteErrorResponse::Abort;
    };
    // Abort ends the write with EAbort instead of the engine error.
    EXPECT_THROW(AppendRows(*mine, {{"", "Slate"}}), EAbort);
}

TEST_F(WritingTest, AnOpenBlobIsSharedAndStaysReadableAfterItsCompressedWrite) {
    Bytes record = BeginEdit(*mine);
    const Bytes closed = record;
    EXPECT_EQ(mine->OpenBlob(kNote, record, BlobMode::Read), 1503);
    // A second open shares the first, so two calls of FreeBlob are needed. After one of them the
    // value can still be read, and the write in between had no effect because the BLOB was opened
    // for reading.
    mine->OpenBlob(kNote, record, BlobMode::Read);
    mine->PutBlob(kNote, record, 0, AsBytes("ignored"));
    mine->FreeBlob(kNote, record);
    EXPECT_EQ(AsText(mine->GetBlob(kNote, record)), longText);
    mine->FreeBlob(kNote, record);
    // An open BLOB leaves its mark in the record buffer; the last FreeBlob has to restore the
    // buffer byte for byte. One more call then finds no handle.
    EXPECT_EQ(record, closed);
    EXPECT_EQ(EngineErrorOf([&] { mine->FreeBlob(kNote, record); }), DOVUDU_INVALIDBLOBHANDLE);

    const int blocks = mine->Table().Blobs().BlocksUsed();
    EXPECT_EQ(mine->OpenBlob(4, record, BlobMode::Write), 0);
    mine->PutBlob(4, record, 0, AsBytes(longText + "cut"));
    // 1506 characters were written, and the cut brings them back to the 1503 of longText.
    mine->TruncateBlob(4, record, 1503);
    mine->ModifyRecord(record);
    EXPECT_EQ(AsText(mine->GetBlob(4, record)), longText);
    // Compression packs the 1503 characters, nearly all the same, into a single block.
    EXPECT_EQ(mine->Table().Blobs().BlocksUsed(), blocks + 1);
    EXPECT_THAT(Stored(4), ElementsAre(longText));
}

TEST_F(WritingTest, AChainIsReusedAndAStaleReaderGetsTheNewValue) {
    const Bytes asRead = Current(*theirs);
    const std::int64_t size = mine->GetTableSize();
    EditCurrentRow(*mine, kNote, "short");
    // The buffer was read before the edit, yet it leads to the new note, because the shorter value
    // was written into the same chain.
    EXPECT_EQ(RowOf(*theirs, asRead)[2], "short");

    Bytes copy(mine->RecordSize());
    // The copy must carry the note itself, since the row it came from is deleted before the copy
    // is appended. The appended row gets a new Id, 2.
    mine->CloneCurrentRecord(copy);
    DeleteCurrentRow(*mine);
    mine->AppendRecord(copy);
    EXPECT_EQ(CurrentRow(*mine), (Row{"2", "Slate", "short", ""}));
    EditCurrentRow(*mine, kNote, longText);
    // The freed record and BLOB blocks are taken up again, so going back to the long note brings
    // the table to its starting size.
    EXPECT_EQ(mine->GetTableSize(), size);
    theirs->Refresh();
    EXPECT_EQ(EngineErrorOf([&] { RowOf(*theirs, asRead); }), DOVUDU_KEYORRECDELETED);
}

TEST_F(WritingTest, ABrokenChainRaises) {
    const Bytes record = Current(*mine);
    // The long note runs through block 2. A next number of 0 ends the chain before 1503 characters
    // are read, 1 leads back to an earlier block, and 99 points past the blocks in use.
    for (const auto& [next, error] :
         {std::pair{0, DOVUDU_ENDOFBLOB}, {1, DOVUDU_MEMOCORRUPT}, {99, DOVUDU_MEMOCORRUPT}}) {
        mine->Table().Blobs().GetBlock(2)->EditHeader().nextNumber = next;
        EXPECT_EQ(EngineErrorOf([&] { RowOf(*mine, record); }), error);
    }
}

TEST_F(WritingTest, NothingIsChangedOrDeletedBeyondEitherEnd) {
    // The two positions lie before the first record and after the last, so there is no current
    // record in either case.
    for (const auto toEnd : {&TDOVUDUCursor::SetToBegin, &TDOVUDUCursor::SetToEnd}) {
        (*mine.*toEnd)();
        EXPECT_EQ(EngineErrorOf([&] { EditCurrentRow(*mine, kName, "Flint"); }), DOVUDU_NOCURRREC);
        EXPECT_EQ(EngineErrorOf([&] { mine->DeleteRecord({}); }), DOVUDU_NOCURRREC);
    }
    EXPECT_THAT(Stored(kName), ElementsAre("Slate"));
}

TEST_F(WritingTest, CachedUpdatesReachTheTableOnlyWhenApplied) {
    AppendRows(*mine, {{"", "Onyx"}, {"", "Agate"}});
    TDOVUDUCursor& cache = mine->GetCachedUpdatesCursor();
    cache.SetToRecordNumber(1);
    EditCurrentRow(cache, kName, "Flint");
    // Steps to Onyx. Deleting it makes Agate the current row, and that is the one renamed to Jade.
    cache.GetNextRecord({});
    DeleteCurrentRow(cache);
    EditCurrentRow(cache, kName, "Jade");
    // A row added and deleted again within the cache must leave nothing to apply.
    AppendRows(cache, {{"", "Gone"}});
    DeleteCurrentRow(cache);
    AppendRows(cache, {{"", "Basalt", "new"}});
    EXPECT_THAT(Stored(kName), ElementsAre("Slate", "Onyx", "Agate"));

    theirs->Refresh();
    theirs->SetToRecordNumber(3);
    // Changes the row that the cache renamed to Jade, so that update no longer matches what it was
    // based on.
    EditCurrentRow(*theirs, kName, "Theirs");
    std::vector<int> errors;
    // The handler is set on the cursor that receives the updates. Skip passes over the failed
    // update and lets the rest go on.
    mine->Events().OnCacheError = [&](const CacheFailure& failure) {
        errors.push_back(ConvertExceptionToCode(failure.error));
        return CacheResponse::Skip;
    };
    cache.ApplyCachedUpdatesToCursor(*mine);
    EXPECT_THAT(errors, ElementsAre(DOVUDU_KEYORRECDELETED));
    EXPECT_THAT(Stored(kName), ElementsAre("Flint", "Theirs", "Basalt"));
    EXPECT_THAT(Stored(kNote), ElementsAre(longText, "", "new"));
    // Once applied, the cached view shows the table as it now stands: the skipped Jade has given
    // way to "Theirs".
    EXPECT_THAT(ColumnOf(mine->GetCachedUpdatesCursor(), kName), ElementsAre("Flint", "Theirs", "Basalt"));
}

// A row of a table with BLOB or hidden fields is hashed as though those fields, and any bytes between fields, were
// zeros; the other fields count however they lie among them.
TEST(RecordHash, CountsOnlyThePlainFieldsWhereAskedTo) {
    constexpr int p = kRecordPrefixSize;
    const auto field = [](DataType type, int offset, int size, bool hidden = false) {
        TDOVUDUFieldDefinition definition;
        std::tie(definition.dataType, definition.offset, definition.dataSize, definition.hidden) =
            std::tie(type, offset, size, hidden);
        return definition;
    };
    // Each field takes one byte more than its data size, so a 4-byte integer at p ends before p +
    // 5. The third layout leaves p + 5 to p + 8 unused and has a field that ends on the last byte
    // of the record.
    const std::vector<TDOVUDUFieldDefinition> layouts[] = {
        {field(DataType::Integer, p, 4), field(DataType::Blob, p + 5, 10), field(DataType::String, p + 16, 8)},
        {field(DataType::Blob, p, 10), field(DataType::Integer, p + 11, 4), field(DataType::Integer, p + 16, 4, true)},
        {field(DataType::Integer, p, 4), field(DataType::Integer, p + 9, 4), field(DataType::Blob, p + 14, 10),
         field(DataType::Integer, p + 25, 4)},
    };
    for (const auto& fields : layouts) {
        SCOPED_TRACE(&fields - layouts);
        Bytes record(p + 30);
        // Running values make neighbouring bytes differ, so hashing a wrong range changes the
        // result.
        std::iota(record.begin(), record.end(), Byte{1});
        Bytes plain(record.size());
        for (const TDOVUDUFieldDefinition& each : fields) {
            if (!each.IsBlob() && !each.hidden) {
                // The extra byte is the one in front of the data, which counts as part of the
                // field.
                std::copy_n(&record[each.offset], 1 + each.dataSize, &plain[each.offset]);
            }
        }
        EXPECT_EQ(CalcRecordHash(fields, record, true), MD5Buffer(ConstByteSpan(plain).subspan(p)));
        // Without the restriction, every byte after the prefix counts, gaps and BLOB fields
        // included.
        EXPECT_EQ(CalcRecordHash(fields, record, false), MD5Buffer(ConstByteSpan(record).subspan(p)));
    }
}

}  // namespace
}  // namespace dovudu
