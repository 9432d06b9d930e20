// Damaged tables, backups and streams. The tables lie in the in-memory database, which is quicker than a disk.

#include <fmt/format.h>

#include "engine/base/paths.h"
#include "fuzzer.h"
#include "sample_table.h"
#include "tests/support/engine/legacy_table.h"

namespace dovudu {
namespace {

using namespace testing_support;

using Contents = std::array<std::string, 3>;

// Puts a filled table T in the in-memory database and copies its three files out and back as whole
// strings. The derived fuzz targets rely on the base constructor having run, as their own member
// initialisers already read T through Stored.
class SampleInMemory : public FuzzTarget {
protected:
    SampleInMemory() { FillSample(*Create()); }

    CursorPtr Create() { return user.Create("T", SampleStructure(), {.exclusive = true}); }

    // The order data, index, blob is also the order of the strings in a Contents, which Stored and
    // Store both go by.
    std::array<FileName, 3> Names() {
        const TableFiles files = user.Database().FilesOf("T", EngineManager().settings.extensions);
        return {files.data, files.index, files.blob};
    }
    Contents Stored() {
        Contents contents;
        std::ranges::transform(Names(), contents.begin(), [](const FileName& name) {
            TDOVUDUEngineFile file(name, FileAccess::Shared);
            Bytes bytes(file.GetSize());
            file.Read(bytes);
            return std::string(AsText(bytes));
        });
        return contents;
    }
    // Writes the three strings over the table's files, stepping through them beside Names. No
    // cursor of a try may still hold T here.
    void Store(const Contents& contents) {
        for (auto content = contents.begin(); const FileName& name : Names()) {
            TDOVUDUEngineFile(name, FileAccess::CreateAlways).Write(AsBytes(*content++));
        }
    }

    TableUser user{".", std::string(kMemoryDatabase)};
};

// Each try first stores a complete set of files, so the damage of one try does not add to that of
// the next.
class DamagedTable : public SampleInMemory {
public:
    void Try(Dice& dice) override {
        const bool legacy = dice.OneIn(12);
        Contents contents = legacy ? dice.Pick(legacy_) : sound_;
        // Below(5) / 2 gives 0, 0, 1, 1, 2: the data and the index file are each damaged in two
        // tries of five, the blob file in one.
        std::string& file = contents[dice.Below(5) / 2];
        file = dice.DamageBytes(std::move(file));
        Store(contents);
        // Files of an older version only go through UpgradeTable; those of the current one are
        // repaired, optimized or worked on by Use.
        Attempt([&] { legacy ? user.Closed("T")->UpgradeTable() : Use(dice); });
    }

private:
    static std::vector<Contents> LegacyTables() {
        std::vector<Contents> tables;
        for (int version = 2; version < kCurrentVersion; ++version) {
            const auto [data, index, blobs] = MakeLegacyTable(version);
            tables.push_back({data, index, blobs});
        }
        return tables;
    }

    // Three draws of sixteen work on the whole table through a closed cursor and return; the other
    // thirteen open it and take two steps.
    void Use(Dice& dice) {
        switch (dice.Below(16)) {
            case 0: return Repair();
            case 1: return void(user.Closed("T")->RepairTable({.verifyOnly = true}));
            case 2: return void(user.Closed("T")->OptimizeTable("ByName", true));
        }
        const CursorPtr table = user.Open("T", {.exclusive = dice.OneIn(2)});
        table->SetIndexPos(dice.Below(table->IndexCount() + 1));
        // Each step has an Attempt of its own, so the second also runs on a cursor that a failed
        // first step has left behind. The blobs are freed outside it, after either outcome.
        for (int steps = 2; steps > 0; --steps) {
            Attempt([&] { Step(*table, dice); });
            table->FreeAllBlobs(true);
        }
    }

    // Reads one of the records 1 to 10 into a buffer that the range, append and delete cases then
    // work with. Draws 6 and 7 both fall to the default, so a delete comes twice as often as any
    // other case.
    static void Step(TDOVUDUCursor& table, Dice& dice) {
        Bytes record(table.RecordSize());
        table.SetToRecordNumber(1 + dice.Below(10));
        table.GetCurrentRecord(record);
        switch (dice.Below(8)) {
            case 0: AllRows(table); break;
            case 1:
                for (table.SetToEnd(); table.GetPriorRecord(record) == ReadResult::Ok;) {
                    table.RecordNumber();
                }
                break;
            case 2:
                table.ActivateFilter(table.AddFilter({.expression = dice.Pick(SampleConditions())}));
                table.RecordCount();
                break;
            case 3:
                table.SetRange({record, 1}, {});
                table.Locate(std::array{2}, record);
                break;
            case 4:
                table.CloneCurrentRecord(record);
                table.PutField(2, record, std::nullopt);
                table.AppendRecord(record);
                break;
            case 5: EditCurrentRow(table, 11, std::string(dice.Below(150), 'n')); break;
            default: table.DeleteRecord(record);
        }
    }

    // A repair that neither raises nor says that it cannot help leaves a sound table.
    void Repair() {
        // Both runs below add to this one log, so gaveUp sees the lines of every run so far.
        std::string log;
        const auto run = [&](RepairOptions options) {
            const CursorPtr table = user.Closed("T");
            table->Events().OnLog = [&](const std::string& line) { log += line + '\n'; };
            return table->RepairTable(options);
        };
        const auto gaveUp = [&] {
            return log.find("cannot be fixed") != log.npos || log.find("Unexpected") != log.npos;
        };
        // The order matters: a first run that finds the table sound ends the check, and one that
        // says it cannot help is excused. Only after a repair that claims success does the
        // verifying run decide.
        if (!run({}) && !gaveUp() && !run({.verifyOnly = true})) {
            throw std::logic_error("Still damaged after its repair:\n" + log);
        }
    }

    const Contents sound_ = Stored();
    const std::vector<Contents> legacy_ = LegacyTables();
};

class DamagedBackup : public SampleInMemory {
public:
    void Try(Dice& dice) override {
        // One try in four damages the backup made with compression 0, the others the one made with
        // 6.
        WriteFile(kName, dice.DamageBytes(backups_[dice.OneIn(4) ? 0 : 1]));
        user.Database().BackupInfo(kName);
        bool restored = false;
        // The backups hold T alone, so one try in eight asks for a table that is not in them.
        Attempt([&] { restored = user.Database().Restore(kName, {dice.OneIn(8) ? "Other" : "T"}); });
        // After a successful restore T may hold whatever the damaged backup gave it, so the sound
        // files are put back for the next try. After a failed one they must still match byte for
        // byte, and nothing needs storing.
        if (restored) {
            Attempt([&] { user.Open("T"); });
            Store(sound_);
        } else if (Stored() != sound_) {
            throw std::logic_error("A failed restore has changed the table");
        }
    }

private:
    static constexpr const char* kName = "all.bkp";

    std::string Backup(int compression) {
        user.Database().Backup(kName, "Friday", compression, {"T"});
        return ReadFile(kName);
    }

    const Contents sound_ = Stored();
    // Both backups go through the same file name, so Backup reads each one back before the next is
    // written. They are declared after sound_ and hold the same undamaged table.
    const std::string backups_[2] = {Backup(0), Backup(6)};
};

class DamagedStream : public SampleInMemory {
public:
    DamagedStream() {
        const CursorPtr table = user.Open("T");
        // The filter is set before the cache is asked for, to narrow it to Ids 4 and 5. One is
        // then edited, the other deleted and a row added, so the stream of changes has one of each
        // kind.
        table->ActivateFilter(table->AddFilter({.expression = "Id IN (4, 5)"}));
        TDOVUDUCursor& cache = table->GetCachedUpdatesCursor();
        cache.SetToRecordNumber(1);
        EditCurrentRow(cache, 11, "slate");
        cache.SetToRecordNumber(2);
        DeleteCurrentRow(cache);
        AppendRows(cache, {SampleRow(16)});
        for (const StreamMode mode : {StreamMode::Records, StreamMode::CacheFill, StreamMode::CachedChanges}) {
            streams_.emplace_back(mode, AsText(cache.SaveToStream(mode)));
        }
        // The cache's records are to be new ones for the table.
        for (auto& [mode, stream] : std::span(streams_).first(2)) {
            // Turns "Tile 4" into "Mile 4", which the search below depends on. The pattern there
            // is a flag, the Id 4 in four bytes, another flag and "Mile"; its length of 10 is
            // given because it contains zero bytes. Writing 40 at offset 1 makes the Id 40. The
            // third stream, of changes, keeps its Id.
            stream[stream.find("Tile 4")] = 'M';
            stream[stream.find(std::string("\1\4\0\0\0\1Mile", 10)) + 1] = 40;
        }
    }

    void Try(Dice& dice) override {
        const auto& [mode, stream] = dice.Pick(streams_);
        if (!table_) {
            table_ = user.Open("T");
        }
        // The load and the read after it happen inside a transaction that is rolled back, so the
        // cursor kept in table_ can serve every try without the table being made again.
        user.Database().StartTransaction();
        Attempt([&] { table_->LoadFromStream(AsBytes(dice.DamageBytes(stream)), mode); });
        Attempt([&] {
            table_->SetToEnd();
            table_->GetPriorRecord({});
            CurrentRow(*table_);
        });
        user.Database().RollbackTransaction();
    }

private:
    std::vector<std::pair<StreamMode, std::string>> streams_;
    CursorPtr table_;
};

TEST(Damaged, Tables) {
    Fuzz<DamagedTable>(3000);
}

TEST(Damaged, Backups) {
    Fuzz<DamagedBackup>(2000);
}

TEST(Damaged, Streams) {
    Fuzz<DamagedStream>(3000);
}

}  // namespace
}  // namespace dovudu
