/*
 * Damages the files of the Stock table byte by byte and checks what verification reports, what a
 * repair mends and which data survives. A typical test keeps a copy of the files from Files(),
 * overwrites some bytes, expects Faults() to name the damage without writing, then repairs and
 * expects Faults() to be empty. Tests that run several cases put the copy back first, so that one
 * case's damage does not reach the next. The offsets depend on the table which the fixture builds,
 * so a change to its fields or rows moves them.
 */
#include "stock_table.h"

namespace dovudu {
namespace {

using testing::Contains;
using testing::StartsWith;

// Places in the files of "Stock". The long note has blocks 1 to 3, "banded" block 4.
constexpr int kRecordLength = 64;
// Counted from the start of a record, like the note offset below; the first character of Name
// stands here.
constexpr int kNameOffset = 31;
constexpr int kNoteBlockOffset = 50;
// Records count from 1 and follow the header and the four field definitions. The table has four
// records with the deleted one, so Record(5) is the end of the file.
constexpr int Record(int number) {
    return kFileHeaderSize + 4 * kFieldDefinitionSize + (number - 1) * kRecordLength;
}
// Blocks count from 1 and start right behind the header, so Block(2) is one block size past it.
constexpr int Block(int number) {
    return kFileHeaderSize + (number - 1) * kDefaultBlobBlockSize;
}

class RepairTest : public StockTableTest {
protected:
    // Overwrites without changing the file's length, unless the offset is the end of the file:
    // there the bytes are appended. Files() returns a temporary map, which lives until WriteFile
    // has returned.
    void Patch(const std::string& file, std::size_t offset, std::string_view bytes) {
        WriteFile(folder.File(file), Files().at(file).replace(offset, bytes.size(), bytes));
    }
    // Passing options, even default ones, makes this a repair that writes; Faults() passes none
    // and only verifies.
    Row Repair(RepairOptions options = {}) { return FaultsOf(*user.Closed("Stock"), options); }

    // Writes back the files in the map but removes none that have appeared since. The template
    // parameter hides the member function Files() in here.
    template <typename Files>
    void PutBack(const Files& files) {
        for (const auto& [name, content] : files) {
            WriteFile(folder.File(name), content);
        }
    }

    // Verification finds `faults`, and writes nothing.
    template <typename Matcher>
    void ExpectFoundAndUnchanged(const Matcher& faults) {
        // The copy is taken after the damage and before verification, so any byte that
        // verification writes shows up. The parameter `faults` hides the fixture's file system of
        // the same name.
        const auto damaged = Files();
        EXPECT_THAT(Faults(), faults);
        EXPECT_TRUE(Files() == damaged);
    }

    // A repair makes the index file again: every row back, the table sound, and where the definition of ByName was
    // kept, its order and its unique key.
    void ExpectIndexFileMadeAgain(bool keepsByName) {
        EXPECT_THAT(Repair(), Contains("Invalid index file header, error fixed and index file recreated"));
        EXPECT_EQ(Rows(), rows);
        EXPECT_THAT(Faults(), IsEmpty());
        const CursorPtr stock = user.Open("Stock");
        EXPECT_TRUE(IndexesAreSound(*stock));
        // IndexCount leaves out the primary index, so ByName alone makes 1.
        EXPECT_EQ(stock->IndexCount(), keepsByName ? 1 : 0);
        if (keepsByName) {
            stock->SetIndexPos(1);
            EXPECT_THAT(ColumnOf(*stock, kName), ElementsAre("Agate", "Onyx", "Slate"));
            // Onyx is already the name of record 3, so the append must fail if ByName was rebuilt
            // as a unique index.
            EXPECT_EQ(EngineErrorOf([&] { AppendRows(*stock, {{"", "Onyx", "1", ""}}); }), DOVUDU_KEYVIOL);
        }
    }
};

TEST_F(RepairTest, ASoundTableGoesThroughEveryStep) {
    // Log lines and finished steps go into one list, so their order relative to each other is
    // tested too.
    Row heard;
    const CursorPtr cursor = user.Closed("Stock");
    cursor->Events().OnLog = [&](const std::string& line) { heard.push_back(line); };
    cursor->Events().OnSteppedProgress = [&](const std::string& step, int percent) {
        // A step reports many percentages; only the last one counts it as done.
        if (percent == 100) {
            heard.push_back(step);
        }
    };
    EXPECT_TRUE(cursor->RepairTable({.verifyOnly = true}));
    EXPECT_THAT(heard, ElementsAre(StartsWith("Verification of table Stock started at "), "Verifying headers",
                                   "Verifying record, index, and BLOB data", "Verifying index data",
                                   StartsWith("Verification of table Stock completed at ")));
    // Repairing a sound table, even with a forced index rebuild, must report nothing and leave the
    // rows alone.
    EXPECT_THAT(Repair(), IsEmpty());
    EXPECT_THAT(Repair({.forceIndexRebuild = true}), IsEmpty());
    EXPECT_EQ(Rows(), rows);
}

TEST_F(RepairTest, EachKindOfDamageIsReportedAndThenMended) {
    const std::string first = " for physical record # 1 (logical record ID of 1)";
    const std::string second = " for physical record # 2 (logical record ID of 2)";
    const Row notes{longNote, "banded", ""};
    // What the notes become when the damage cannot be undone. The second record loses its whole
    // note if its first block cannot be found.
    const Row secondLost{longNote, "", ""};
    // The long note has 1211 characters, stored as 494 + 494 + 223. Damage to the pointer in block
    // 2 cuts off block 3, so the first 988 characters stay.
    const Row firstCut{longNote.substr(0, 2 * 494), "banded", ""};
    // Each case patches `bytes` at `offset` and expects `fault` from verification, and the same
    // text with `outcome` appended from the repair. The string views with an explicit length hold
    // a zero byte, at which a plain literal would end. Several values are wrong only in relation
    // to this table: a total of 4 counts the deleted record, and 0x63 as a block number is 99,
    // past the four blocks there are, while 1 leads back into the long note.
    const struct {
        std::string file;
        int offset;
        std::string_view bytes;
        std::string fault;
        Row notesAfter;
        std::string outcome = ", error fixed";
    } cases[] = {
        {"Stock.dat", 25, "\x09", "Invalid next free record pointer", notes},
        {"Stock.dat", 29, "\x40", "Physical record count not correct", notes},
        {"Stock.dat", 33, "\x01", "Invalid next available record ID of 1", notes},
        {"Stock.dat", 37, "\x02", "Invalid next available auto-increment value of 2", notes},
        {"Stock.dat", 41, "\x04", "Invalid total record count of 4", notes},
        {"Stock.dat", 45, "\x48", "Invalid physical record length in table header", notes},
        {"Stock.dat", 49, {"\0", 1}, "Invalid BLOB field count in table header", notes},
        {"Stock.dat", 512 + 172, "\x20", "Invalid field offset for field Id in table header", notes},
        {"Stock.dat", 512 + 2, "\x50", "Invalid field name (too long) for field Id in table header", notes},
        {"Stock.dat", Record(5), "half", "Physical records not aligned on even record size boundaries", notes},
        {"Stock.dat", Record(2) + kRecordIdOffset, "\x01", "Record ID 1 for physical record # 2 is invalid", notes},
        // One of its values is not as it was written: the row stays, with a new checksum.
        {"Stock.dat", Record(2) + kNameOffset, "E",
         "Checksum" + second + " is invalid and the data is most likely corrupted", notes},
        {"Stock.dat", Record(2) + kNoteBlockOffset, "\x63", "Invalid BLOB offset into BLOB file" + second, secondLost},
        {"Stock.dat", Record(2) + kNoteBlockOffset, "\x01", "Invalid BLOB offset in BLOB file" + second, secondLost},
        {"Stock.blb", Block(2) + 4, "\x63", "Invalid intra-block pointer in BLOB file" + first, firstCut},
        {"Stock.blb", Block(2) + 4, "\x01", "Recursive intra-block pointer in BLOB file" + first, firstCut},
        {"Stock.blb", Block(2) + 4, {"\0", 1}, "BLOB size mismatch in BLOB file" + first, firstCut},
        {"Stock.blb", Block(2) + 8, "\x01", "Invalid block size in BLOB file" + first, notes},
        {"Stock.idx", 32, "\x01", "Physical index page count not correct", notes},
        {"Stock.idx", 25, "\x63", "Invalid free index page pointer", notes},
        {"Stock.idx", 512 + 768, "\x50", "Invalid index name (too long) for index ByName", notes},
        {"Stock.idx", 162 + 4 * kTextIndexPos, "\x02", "Invalid or corrupt text indexing parameters in index", notes},
    };
    const auto sound = Files();
    for (const auto& [file, offset, bytes, fault, notesAfter, outcome] : cases) {
        SCOPED_TRACE(fault);
        // The previous case ended with a repair and two appended rows, so every case starts from
        // the sound files again.
        PutBack(sound);
        Patch(file, offset, bytes);
        ExpectFoundAndUnchanged(Contains(fault));

        EXPECT_THAT(Repair(), Contains(fault + outcome));
        EXPECT_THAT(Faults(), IsEmpty());
        EXPECT_EQ(Column(kNote), notesAfter);
        // A repaired table must also take new records: one note fills several blocks and the other
        // one, so wrong free pointers, counters or next IDs would show in the verification that
        // follows.
        AppendRows(*user.Open("Stock"), {{"", "Jade", "1", longNote}, {"", "Jet", "1", "black"}});
        EXPECT_THAT(Faults(), IsEmpty());
    }
}

TEST_F(RepairTest, ARebuildDeletesTheLaterOfTwoRecordsWithOneKey) {
    // Written whole, with its digest: the values but for the note's.
    std::string record = Files().at("Stock.dat").substr(Record(2), kRecordLength);
    // Agate and Slate both have five characters, so no other byte of the record moves. Slate is
    // now the name of records 1 and 2, which the unique ByName forbids.
    record.replace(kNameOffset, 5, "Slate");
    std::string hashed = record;
    // Works on a copy: bytes 49 to 57 belong to the note and are zeroed for the digest alone,
    // while the record that is written keeps them.
    std::fill_n(hashed.begin() + kNoteBlockOffset - 1, 9, '\0');
    // The digest starts behind the record prefix. With a stale one the repair would also report a
    // checksum, and the exact list expected below would not match.
    const MD5Digest hash = MD5Buffer(AsBytes(hashed).subspan(kRecordPrefixSize));
    record.replace(kRecordHashOffset, hash.size(), reinterpret_cast<const char*>(hash.data()), hash.size());
    Patch("Stock.dat", Record(2), record);
    EXPECT_THAT(Faults(), Contains("Indexes do not match record data and are invalid"));
    EXPECT_THAT(Repair(), ElementsAre("Indexes do not match record data and are invalid, starting to fix indexes",
                                      "Error rebuilding index keys for physical record # 2 (logical record ID of 2), "
                                      "error fixed but physical record deleted",
                                      "Invalid indexes fixed"));
    // Record 1 is rebuilt first and keeps the key, so record 2 is the one that goes.
    EXPECT_THAT(Column(kId), ElementsAre("1", "3"));
    EXPECT_THAT(Faults(), IsEmpty());
}

TEST_F(RepairTest, DeletedRecordsAreRecoveredOnRequest) {
    EXPECT_THAT(Repair({.recoverDeletedRecords = true}),
                Contains("Record count adjusted to reflect undeleted records"));
    // Gone was the fourth record and returns behind the other three.
    EXPECT_THAT(Column(kName), ElementsAre("Slate", "Agate", "Onyx", "Gone"));
    EXPECT_THAT(Faults(), IsEmpty());
}

TEST_F(RepairTest, ALostIndexFileCostsNoRecord) {
    std::filesystem::remove(folder.File("Stock.idx"));
    Repair();
    EXPECT_EQ(Rows(), rows);
    EXPECT_THAT(Faults(), IsEmpty());
}

// Opening refuses such a file; verification and repair take the definitions that follow the header and rebuild the
// indexes from the records.
TEST_F(RepairTest, AnIndexFileWhoseHeaderCannotBeReadIsMadeAgain) {
    const struct {
        std::string header;
        int openError;
    } cases[] = {
        {std::string(kFileHeaderSize, '\0'), DOVUDU_OLDVERSION},
        {std::string(kFileHeaderSize, 'j'), DOVUDU_BADSIGNATURE},
    };
    const auto sound = Files();
    for (const auto& [header, openError] : cases) {
        SCOPED_TRACE(openError);
        PutBack(sound);
        // Only the header is overwritten. The definitions behind it stay whole, which is why
        // ByName is expected to survive.
        Patch("Stock.idx", 0, header);
        EXPECT_EQ(EngineErrorOf([&] { user.Open("Stock"); }), openError);
        ExpectFoundAndUnchanged(
            ElementsAre("Invalid index file header", "Indexes do not match record data and are invalid"));
        ExpectIndexFileMadeAgain(true);
    }
}

// An ordinary open takes an index file too short to hold its definitions for lost, and makes it again with the primary
// index alone. Verification and repair take it for damage: the verification reports it and writes nothing, and the
// repair keeps the definitions that are left.
TEST_F(RepairTest, AnIndexFileCutShortIsDamageToVerificationAndRepair) {
    // The first two lengths end before any definition, so ByName is lost. The third ends right
    // behind the two definitions, primary and ByName, and the last lacks a single byte; both keep
    // it.
    const struct {
        std::size_t length;
        bool keepsByName;
    } cases[] = {
        {0, false},
        {100, false},
        {kFileHeaderSize + 2 * kIndexDefinitionSize, true},
        {kIndexFileHeaderSize - 1, true},
    };
    const auto sound = Files();
    for (const auto& [length, keepsByName] : cases) {
        SCOPED_TRACE(length);
        PutBack(sound);
        WriteFile(folder.File("Stock.idx"), sound.at("Stock.idx").substr(0, length));
        ExpectFoundAndUnchanged(Contains("Invalid index file header"));
        ExpectIndexFileMadeAgain(keepsByName);
    }
}

TEST_F(RepairTest, AFailingDiskIsNotTakenForDamage) {
    // Fails the first disk call, then the second, and so on, until a pass ends without reaching
    // its nth call. The loop condition reads Failed() after Disarm(), so disarming must not clear
    // it.
    for (int nth = 1; nth == 1 || faults.Failed(); ++nth) {
        faults.FailCall(FaultyFileSystem::kRead | FaultyFileSystem::kWrite | FaultyFileSystem::kFlush, nth);
        // The error is not looked at: what counts is that a second, undisturbed repair finds every
        // row still there.
        EngineErrorOf([&] { user.Closed("Stock")->RepairTable({.forceIndexRebuild = true}); });
        faults.Disarm();
        user.Closed("Stock")->RepairTable({});
        ASSERT_EQ(Rows(), rows) << "call " << nth;
    }
}

}  // namespace
}  // namespace dovudu
