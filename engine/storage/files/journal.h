#pragma once

// The journal of a commit: a file in the database folder that holds, while a commit writes its tables, the bytes it
// overwrites. docs/file-formats.md describes it: journal_format.cpp writes and reads those bytes, in the frame of
// framing.h; journal_file.cpp keeps a session's journal and reads those that others left; journal_judgement.cpp judges
// a left one by what its tables show, and puts it back.
//
// 1. A journal is written, and synced where the commit goes to the disk, before any block of a table changes.
// 2. It is live from then until the commit has written all its tables, and synced them where it goes to the disk; only
//    then is it retired.
// 3. Its writer holds the write locks of all the tables it names while it is live, and has the file open alone.
//    So a live journal whose tables someone else has locked, or which someone else can open, is a commit that died.
//    Nobody else has a journal alone, even for a moment: a session that looks for one to take opens each shared, and
//    has it alone only once it reads as retired (CommitJournal::TakeFile).
//    Meanwhile each of those tables is marked in the lock file (engine/storage/locks/journal_marks.h): whoever takes
//    a lock of a table and finds its mark set learns there that a writer died, whether or not it wrote the table.
//    Each data file's header has the byte of a commit under way set too, from before the journal is written, for
//    sessions that lock another lock file (TDOVUDUTableManager::SettleCommitUnderWay).
// 4. A synced commit whose every piece is as it wrote it is whole, and stays: it stands even where the retiring of its
//    journal never reached the disk. Otherwise every table of it is put back as it was, after the journals of later
//    commits of its tables, and never over a later commit that stands, whose retiring reached the disk only after
//    the files that this one wrote to its tables. That is safe because nobody writes a table while a journal of it
//    can be found live, but over one retired without a sync, which a loss of power may bring back.
// 5. Putting it back again changes nothing, so one who dies while doing so leaves the work to the next.
// 6. A journal that reads whole may hold nothing that no commit writes: a name that leads out of the folder, a piece
//    beyond any file that a table can have, or beyond what the commit could have written (the length a file had
//    before it, and what it added to a file that it made longer), or one that holds fewer bytes than it writes but
//    where its file ended, at the length it had before. One that does is damaged: nothing of it is put back, no session
//    takes it, and the tables it names do not open while it is there. No length or count in it makes room for more
//    than the journal holds, or than the file holds where a piece was written. A file that ends before the reach that
//    the journal gives from before the commit lost the growth of an earlier commit that did not go to the disk, and
//    what this one overwrote there is left out (PutJournalBack).
// 7. A journal that does not read whole (JournalRead::unchecked) is judged by what its tables show. Of a commit that
//    did not go to the disk, a loss of power may leave any part, as of any write that no sync made safe, and takes the
//    commit with it, or a part of it (docs/locking.md): it is retired. Of one that went to the disk, cut short or with
//    its checksum holding once one flipped bit is put right, it was written whole and damaged on the disk after its
//    sync where its tables show that its commit had begun writing them (rule 1): a data file's header as the commit
//    wrote it, or torn as its own (CommitBegan), or a file longer than the commit found it. Such a journal is kept and
//    refused as a damaged one; but where one bit put right gives a commit of which every piece is as it wrote it, the
//    commit stands, needs nothing of it, and it is retired. Where they show nothing it is a write that never finished,
//    and is retired; a write of a journal cut short never reads as another one (CommitJournal::Begin). One whose
//    checksum fails in more than one bit, with its length all there, is passed over: a write of it over an older one,
//    cut short or left in part by the power, is that too, and may hold the older one's pieces, which the tables show
//    as written.
// 8. A journal is judged once, with what every one of its tables shows: while one of them cannot be had, nothing of it
//    is put back. A structure change of a table (optimising, altering, emptying, verifying, repairing, making,
//    renaming, replacing or deleting it) first settles every live journal that names it, and does not run while one
//    stays live. A table made, or renamed, while a journal that names it is left is another one: nothing of the
//    journal goes into that table.

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/storage/files/engine_file.h"

namespace dovudu {

inline constexpr std::string_view kJournalExtension = ".jnl";

// A file that a commit changes, by its name in the database folder, and the table whose lock covers it.
struct JournalFile {
    std::string name;
    std::string table;
    std::int64_t oldSize = -1;  // where the commit makes the file longer, its length before
    bool dataFile = false;      // its header, at 0, is the table's
    std::int64_t lengthBefore =
        -1;  // how far it reached before the commit, as its pieces show, where the journal gives it
};

// Bytes a commit overwrites, fewer than it writes where the file ended, and the CRC-32 of what it writes there.
struct JournalImage {
    std::uint16_t file;
    std::int64_t offset;
    std::uint32_t length;
    Bytes before;
    std::uint32_t afterSum;
};

// The same, as a commit gives it, without copying.
struct JournalPiece {
    std::uint16_t file;
    std::int64_t offset;
    std::uint32_t length;
    ConstByteSpan before;
    std::uint32_t afterSum;
};

struct JournalContent {
    std::vector<JournalFile> files;
    std::vector<JournalImage> images;
    // The commit goes to the disk, and every piece has its sum; else only the headers of the data files have one.
    bool synced = false;

    bool Names(std::string_view table) const;
    std::vector<std::string> Tables() const;
};

// What a journal's file holds: a commit; none for a retired journal, and for a write of one that never finished, which
// nobody acts on; or damage. One that ends before its length, or whose checksum holds once one bit is put right, is
// `unchecked`: as far as it reads, it may be a write that never finished, or a journal damaged on the disk after its
// sync. Only its tables tell which (CommitBegan).
struct JournalRead {
    std::optional<JournalContent> content;
    std::optional<JournalContent> unchecked;
    bool damaged = false;
    // The unchecked one is all there, with one bit put right.
    bool oneBit = false;
    // The tables that a damaged journal names, as far as they can be read.
    std::vector<std::string> tables;

    // Whether it is damaged, and the table among its tables or its tables unknown.
    bool Holds(std::string_view table) const;
};

// The file's bytes from its start.
Bytes EncodeJournal(std::span<const JournalFile> files, std::span<const JournalPiece> pieces, bool synced);
Bytes EncodeJournal(const JournalContent& content);
JournalRead DecodeJournal(ConstByteSpan bytes);

// A session's journal: one file, taken at its first commit and used again by each. It stays when the session ends,
// its retiring brought to the disk.
class CommitJournal {
public:
    CommitJournal(std::string folder, bool inMemory) : folder_(std::move(folder)), inMemory_(inMemory) {}
    ~CommitJournal();
    CommitJournal(const CommitJournal&) = delete;
    CommitJournal& operator=(const CommitJournal&) = delete;

    const std::string& Folder() const { return folder_; }
    // The name of its file without the extension; empty before the first commit.
    const std::string& Root() const { return root_; }

    // Makes the journal live: `bytes` as EncodeJournal gives them. With `toDisk`, returns when it is on the disk;
    // without, nothing is synced.
    void Begin(ConstByteSpan bytes, bool toDisk);
    // With `toDisk`, and for a commit that went to the disk, the retiring is synced: a later commit of its tables that
    // asks no flush syncs nothing, and the power could leave it half written beside this journal live. So it is where
    // another machine's system may hold the file. Side by side with it go the other journals that `retired` names
    // (RetirementBit) whose retiring may not be on the disk yet: a session's that is open, or one that went without
    // saying that its retiring is there. The caller has brought every file of their commits' tables to the disk first.
    // Answers whether it was synced; where not, the journal's bit goes into the retirement marks of its tables, for the
    // next commit of them that goes to the disk, and the files `written` are kept, to reach the disk before the
    // retiring does. A file that a large commit left large is cut back.
    bool Retire(bool toDisk, std::uint64_t retired = 0, std::vector<FileName> written = {});
    // The retiring of the journal last begun may not be on the disk, nor the files of the commits since the last one
    // whose retiring is.
    bool RetiredUnsynced() const { return retiredUnsynced_; }
    const std::vector<FileName>& UnsyncedFiles() const { return unsyncedFiles_; }
    bool OnThisMachine() const { return onThisMachine_; }
    // For a journal that could not be put back here: it stays live, for whoever next locks its tables, and the next
    // commit takes a new file.
    void Abandon() noexcept;
    // The journal's bit in the tables' retirement marks (engine/storage/locks/journal_marks.h); a bit may stand for
    // more than one journal. Once the first commit has taken the file.
    std::uint64_t RetirementBit() const { return RetirementBitOf(root_); }
    static std::uint64_t RetirementBitOf(std::string_view root);

private:
    FileName NameOf(const std::string& root) const;
    void TakeFile();
    void SyncRetirements(std::uint64_t retired);
    void SyncUnsyncedFiles();

    std::string folder_;
    bool inMemory_;
    std::string root_;
    TDOVUDUEngineFile file_;
    std::int64_t size_ = 0;                // the file's, or larger
    bool synced_ = false;                  // the journal last begun went to the disk
    bool retiredUnsynced_ = false;         // the retiring of the journal last begun may not be on the disk
    bool onThisMachine_ = true;            // no other machine's system holds what is written to the file
    std::vector<FileName> unsyncedFiles_;  // written by the commits retired without a sync
};

// The header of a retired journal whose session has gone with its retiring on the disk: whoever syncs the journals
// that retirement marks name passes it over.
inline constexpr std::uint32_t kJournalClosed = 1;

// The size to which a retired journal is cut back. Commits that need no more reuse the blocks of the file.
inline constexpr std::int64_t kJournalKept = std::int64_t{1} << 20;
// The least length of a journal's file once a journal is written to it; it is made twice as long as a journal that
// outgrows it, up to kJournalKept.
inline constexpr std::int64_t kJournalRoom = std::int64_t{64} << 10;

JournalRead ReadJournal(TDOVUDUEngineFile& file);

// A journal that its writer has left, as far as it can be read: a live writer has it open alone.
struct LeftJournal : JournalRead {
    bool opened = false;
};
LeftJournal ReadLeftJournal(const FileName& name);

// The update stamp of the table's data file before the commit, where the journal holds its header.
std::optional<std::uint32_t> StampBefore(const JournalContent& content, std::string_view table);

// A journal that a writer left, by the name of its file without the extension, and the stamp that `table` had before
// its commit where it gives one.
struct LeftJournalOf {
    std::string root;
    std::optional<std::uint32_t> stamp;
};

// The journals of the folder but `own` that a writer left with `table` among their tables, or damaged and naming it
// (JournalRead::Holds), as far as they can be read now. Those of commits one after another come latest first, by the
// update stamp that the table's header had before each: a loss of power may leave several live, of commits that asked
// no flush, and each holds what the one before it wrote (rule 4; engine/storage/session/journal_recovery.cpp, rule 5).
std::vector<LeftJournalOf> LeftJournalsOf(const std::string& folder, bool inMemory, std::string_view table,
                                          std::string_view own);

// One of a journal's files, to put it back into: none while it cannot be had; `gone` when there is no such file.
struct JournalTarget {
    TDOVUDUEngineFile* file = nullptr;
    bool gone = false;
    bool blobs = false;  // the table's BLOB file, which an emptying leaves with its header alone
};
using JournalFileOpener = std::function<JournalTarget(const JournalFile&)>;

// Puts the journal `name` back into its files, unless the commit is whole. Answers whether it was judged, so that the
// journal may be retired: while a file of one of its tables cannot be had, nothing of it is. Syncs what it writes, and
// writes nothing beyond where a file ends now, or ended before the commit. One that holds bytes from beyond the end of
// a file, and does not give the file's length before the commit, is damaged, and nothing of it is written.
bool PutJournalBack(const FileName& name, const JournalContent& content, const JournalFileOpener& open);

// Whether the commit of an unchecked journal of a synced commit had begun writing its tables, so that the journal was
// synced before and is damage: the header of a data file is as the commit wrote it, or torn as its own, or a file that
// it was to make longer is longer. `Whole` where the journal is `allThere` (one bit put right) and every piece of it is
// as the commit wrote it: the commit stands, and needs nothing of the journal. Unknown while a table cannot be had.
enum class JournalBegun { No, Yes, Whole, Unknown };
JournalBegun CommitBegan(const JournalContent& unchecked, bool allThere, const JournalFileOpener& open);

// Whether a later commit of one of the journal's tables stands over its commit: the table's update stamp is beyond the
// one that the commit wrote. Unknown while a table cannot be had.
enum class LaterCommit { No, Stands, Unknown };
LaterCommit LaterCommitOf(const JournalContent& content, const JournalFileOpener& open);

// Retires a journal that was put back; it stays for a session to take.
void RetireLeftJournal(const FileName& name);

// Raises the error that reports a damaged journal.
[[noreturn]] void RaiseDamagedJournal(const FileName& name);

}  // namespace dovudu
