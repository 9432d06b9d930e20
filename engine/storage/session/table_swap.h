#pragma once

// Giving a table new files, another name or none, alone and whole, and durable whatever the session's setting. New
// files are finished beside the table under names of the swap's own (`<table>~<number>`, swap_record.h) and brought to
// the disk; then they take its names by renamings that a record in the folder, `<table>.swp` (swap_record.h), writes
// down first. Deleting and renaming a table are such renamings too (local_database_manager.h).
//
// 1. The new files and the record are on the disk before the first renaming, and the folder is synced after the
//    last: only then is the swap over. A failure before that gives the files their old names back.
// 2. The table's own files go first, its data file first of them; then the new files take their names, the data
//    file last. So the name has no data file exactly while a swap is halfway: a session that finds a data file needs
//    no look at a record, and one that misses it looks. A renaming holds both names, and has the same record under
//    both; the data file takes a name of the swap's own first, and the new name last.
// 3. Whoever swaps holds the record open alone from before its first renaming until after its last; whoever makes,
//    deletes or renames a table holds it (HoldName) from before it looks at the name until it is done. So a record
//    that someone else can open is a dead change's, settled by the next to look at the name (swap_settling.cpp), who
//    first refuses a write-protected one (DOVUDU_OSEACCES, naming it). Where the data file is missing and the record's
//    first renaming moved it, the renamings made are its first ones (a folder's changes reach the disk in their
//    order): the rest are made, then the folder synced. Any other record, but for damage (5), is left over and
//    renames nothing. Then the swap's files that it names are deleted (where a tear lost the names, every file of a
//    swap's name of the table), the same record under a renaming's other name, and the record.
// 4. While a swap is halfway the table is in use: an open waits as long as the session waits for a lock, and is then
//    refused with DOVUDU_OSEACCES; its name is taken, so no table of that name is made (DOVUDU_TABLEEXISTS). Deleting,
//    renaming and making a table wait as long for a change that holds the name, and then find the name as that change
//    left it, or are refused: a deletion or renaming as a use (DOVUDU_OSEACCES), a making or a renaming onto the name
//    as existing (DOVUDU_TABLEEXISTS). While a table is being made it is not there yet (DOVUDU_OSENOENT) for an open,
//    a deletion or a renaming. No table is made or renamed under a name of a swap's own (IsSwapTableName).
// 5. A record that does not hold together, that moves any file but its table's own and its swap's, or whose renamings
//    made are not the first ones of it, is damage: nothing of it is done, and the table does not open, with
//    DOVUDU_HEADERCORRUPT naming the record, until a person has looked.
// 6. From its making, before the table is read to be copied, until its end, the swap has the table's data file open
//    alone, and renames it through that open: every open of a table starts with its data file, so nobody else opens
//    the old table meanwhile, whether or not they had it open before, and nobody writes its files. Whoever had it open
//    keeps the swap from starting (DOVUDU_OSEACCES), and whoever opens it after the swap finds the new files. While
//    it has the data file it holds its record too, so that an open that finds the data file had alone waits for the
//    swap as in 4, and so do a CREATE, DROP or RENAME of the name. Before any file of the new table is made, the
//    record names them all, on the disk, so that whoever clears it after a kill or a loss of power deletes them.

#include <array>
#include <chrono>
#include <functional>
#include <optional>
#include <span>
#include <string>

#include "engine/storage/session/local_database_manager.h"
#include "engine/storage/session/swap_record.h"

namespace dovudu {

class Renaming;

// A table's files, the data file first.
inline constexpr std::array kFileKinds{&TableFiles::data, &TableFiles::index, &TableFiles::blob};

// The file's name without its folder, as a record names it.
std::string NameOf(const FileName& file);
// The file of the table's folder of that name, as a record names it.
FileName FileInFolder(const LocalDatabaseManager& database, const std::string& name, const std::string& tableName);
// Deletes whichever of the files are there.
void DiscardTableFiles(const TableFiles& files) noexcept;
// How long a change of a table's files waits for another session's use of the table, and a look at its name for
// the change: as long as that session would wait for it, for a lock.
std::chrono::steady_clock::time_point SwapWaitEnd(const LocalDatabaseManager& database);

// A name for the files that a change gives the table's for a moment, none of which is there, nor the data file of
// another swap's new table. The caller holds the table's name (HoldName), so no other change of its names runs
// meanwhile. No name is reserved in the folder, so a kill leaves nothing of it but what its record names.
std::string FreeSwapName(LocalDatabaseManager& database, const std::string& table);

// Makes one renaming of a plan; Renaming::Rename of the two files where none is given.
using RenameStep = std::function<void(Renaming& renaming, const FileName& from, const FileName& to)>;
// Runs a recorded renaming: the plan's renamings, in order, then a sync of the folder; then `beforeDiscards`, the
// deletion of the files that the plan discards, and the removal of the records. The records are held by the caller,
// alone, and hold the plan, on the disk. A failure gives every name back that it can, and removes the records then;
// where a name cannot be given back, `halfway` is set and the records stay, for the next who looks at a name to make
// the rest (SettleSwap).
void RunRenamings(LocalDatabaseManager& database, const SwapPlan& plan, std::span<TDOVUDUEngineFile* const> records,
                  const RenameStep& rename, bool& halfway, const std::function<void()>& beforeDiscards = {});

class TableSwap {
public:
    // Settles the journals that name the table (LocalDatabaseManager::SettleJournalsOf). `heldData` is the table's
    // data file where the caller has it open alone already, and hands it on; otherwise the swap opens it alone,
    // waiting for other users as long as for a lock. A table without one has nothing to hold.
    TableSwap(LocalDatabaseManager& database, std::string tableName, const TDOVUDUEngineFile* heldData = nullptr);
    // Removes the new files unless they have been put in place, and the record, unless a failure left the table
    // halfway: the next who opens it finishes the swap.
    ~TableSwap();
    TableSwap(const TableSwap&) = delete;
    TableSwap& operator=(const TableSwap&) = delete;

    // Under this name the new table is to be made, and closed before the swap.
    const std::string& NewTableName() const { return newTableName_; }
    const TableFiles& NewFiles() const { return newFiles_; }

    // Brings the new files to the disk, and the record of the renamings, side by side. The old files, if there are
    // any, are to take the extensions `keepOldAs`, in place of earlier files of those names; with none they are
    // deleted after the swap. The caller may have the old table open until Swap, which is then over in a moment.
    void Plan(const FileExtensions* keepOldAs);
    // A failure leaves the old table in place.
    void Swap();

private:
    LocalDatabaseManager& database_;
    std::string tableName_;
    std::string newTableName_;
    TableFiles newFiles_;
    std::optional<SwapPlan> plan_;
    TableFiles oldFiles_;
    TDOVUDUEngineFile heldData_;
    TDOVUDUEngineFile record_;
    bool swapped_ = false;
    bool halfway_ = false;
};

// Appended to the data file's name while a table is made beside it, under a hold of its name (HoldName).
inline constexpr std::string_view kMadeBesideExtension = ".new";

// The file of the table's record, which names the table in errors.
FileName SwapRecordOf(const LocalDatabaseManager& database, const std::string& tableName);

// What a look at a table's record found: none, a swap that runs, or one that had died and is now finished, or a
// record left over that is now removed.
enum class SwapState { None, Running, Settled };
SwapState SettleSwap(LocalDatabaseManager& database, const std::string& tableName);
// What a name has: a table, whose data file is there; a swap, deletion or renaming halfway, which left the name without
// one beside its record, whether it runs or had died; a table being made beside it (kMadeBesideExtension); a damaged
// record, which keeps the name until a person has looked; or none. A record left over, of a swap that died before it
// moved anything or after it was done, is no table's: with `settle` it is cleared, as a swap that died halfway is
// finished (SettleSwap), before the name is looked at again; without, the record is not opened, and a dead swap
// counts as halfway.
enum class NameState { None, Table, Halfway, BeingMade, Damaged };
NameState StateOfName(LocalDatabaseManager& database, const std::string& tableName, bool settle);
// Before a table's files are deleted, renamed or replaced, or its name taken: waits for a swap of them that runs as
// long as for a lock, then raises DOVUDU_OSEACCES.
void SettleSwapBeforeChange(LocalDatabaseManager& database, const std::string& tableName);
// Holds the table's name, by its record held open alone, once a swap that died under it is settled: while it is held,
// nobody else makes, replaces, deletes or renames a table of that name. Waits for another who holds it as long as for
// a lock, then raises `busy`; DOVUDU_HEADERCORRUPT for a damaged record.
void HoldName(LocalDatabaseManager& database, const std::string& tableName, TDOVUDUEngineFile& hold, int busy);
// Runs `open`, which opens the table, and again where the data file was missing while a swap was halfway, or had
// alone by a swap that runs: at once after finishing one that died, and after waiting for one that runs, up to the
// session's lock retries. A table that is being made is not there yet (DOVUDU_OSENOENT).
void OpenBesideSwaps(LocalDatabaseManager& database, const std::string& tableName, const std::function<void()>& open);

}  // namespace dovudu
