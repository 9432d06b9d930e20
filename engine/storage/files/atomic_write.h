#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/base/os.h"
#include "engine/storage/files/engine_file.h"
#include "engine/storage/files/journal.h"

namespace dovudu {

// Marks that tell whoever next locks a commit's tables that its journal is live (engine/storage/locks/journal_marks.h).
class JournalMarks {
public:
    // Before the journal is written.
    virtual void Set() = 0;
    // Once it is retired, or was never written; nothing where nothing was set.
    virtual void Clear() noexcept = 0;
    // The journals, a bit each (CommitJournal::RetirementBit), that named one of the tables and were retired without a
    // sync, since the last commit of it that went to the disk. While the journal is live.
    virtual std::uint64_t Retirements() = 0;
    // Before Clear: for a journal retired without a sync; for a commit that went to the disk, after those journals.
    virtual void AddRetirements(std::uint64_t bits) = 0;
    virtual void ClearRetirements() = 0;
    // Whether every table of the commit has its marks: one had alone has none, and its journal is retired with a sync.
    virtual bool EveryTable() const = 0;

protected:
    ~JournalMarks() = default;
};

// A group of writes, to any number of files, that happen all or not at all. The writes are gathered, and made by
// Complete(); until it succeeds, what they overwrote is put back when the group goes. Signals that would end the
// process wait meanwhile. The caller keeps other sessions out of the files until then.
//
// With a journal, what the files of tables hold where the writes go is in it before the first of them is made, so
// that a writer that dies halfway leaves its tables to be put back by the next; see journal.h. The `marks` of its
// tables are set while the journal is live, and stay set where it stays live. So does the byte of a commit under way in
// the header of each data file that goes into the journal (kCommitUnderWayOffset), which sessions of another lock file
// than the writer's see: set before the journal is written, cleared once it is retired or its writes are put back.
class AtomicWrite {
public:
    explicit AtomicWrite(CommitJournal* journal = nullptr, JournalMarks* marks = nullptr)
        : journal_(journal), marks_(marks) {}
    ~AtomicWrite();

    // The writes to the table's files that follow, until the next call, go into the journal. The header of the
    // data file is the one that tells later whether a commit whose journal was damaged had begun.
    void BeginTable(std::string_view tableName, const TDOVUDUEngineFile& dataFile);

    // A caller that knows what the file holds there gives it as `present`, which saves reading it.
    void Write(TDOVUDUEngineFile& file, std::int64_t offset, ConstByteSpan bytes, ConstByteSpan present = {});
    // Once every write is made, and on the disk, the file is cut to `size`: the blocks past it are no longer used.
    // The cut is on the disk too before the journal is retired, and the journal's retiring with it: a journal found
    // live then is one whose commit stands, and recovery finishes the cut.
    void CutAfterwards(TDOVUDUEngineFile& file, std::int64_t size);
    // Called by Complete once the journal is written, right before the first write: a look that raises leaves every
    // file as it was. The looks are kept until then.
    void BeforeWriting(std::function<void()> look) { looks_.push_back(std::move(look)); }
    // A file of the table that the commit may not write. Where the commit goes to the disk over what earlier commits
    // of its tables that asked no flush wrote, it is synced with the files written, before those commits' retirings
    // count.
    void SyncBeside(TDOVUDUEngineFile& file);
    // With `toDisk`, waits until every file written is on the disk.
    void Complete(bool toDisk);

private:
    struct Change {
        TDOVUDUEngineFile* file;
        std::int64_t offset;
        Bytes bytes;
        Bytes old;              // shorter than `bytes` where the file ended
        int journalFile;        // -1 for a file that the journal leaves out
        bool header;            // of a table's data file
        bool underWay = false;  // it writes the byte of a commit under way set
    };

    // How far into a file the changes reach. A table writes its files from the front to the end, so a write that
    // begins there needs no look at the changes before it.
    struct Reach {
        const TDOVUDUEngineFile* file;
        std::int64_t end;
    };

    int JournalFileOf(TDOVUDUEngineFile& file, std::int64_t oldSize);
    Reach* ReachOf(const TDOVUDUEngineFile& file);
    bool OverlapsPending(const TDOVUDUEngineFile& file, std::int64_t offset, std::size_t size);
    static std::uint32_t AfterSum(const Change& change);
    Bytes JournalOfChanges(bool toDisk) const;
    void WriteAndFlushFiles(bool withEarlier);
    void MarkUnderWay();
    void ClearUnderWay() noexcept;
    void FlushFiles();
    std::vector<FileName> WrittenFiles() const;

    TerminationHold hold_;
    CommitJournal* journal_;
    JournalMarks* marks_;
    std::string_view table_;
    const TDOVUDUEngineFile* dataFile_ = nullptr;
    std::vector<JournalFile> journalFiles_;
    std::vector<const TDOVUDUEngineFile*> journaled_;
    std::vector<TDOVUDUEngineFile*> dataFiles_;  // of the journal's tables
    std::vector<TDOVUDUEngineFile*> underWay_;   // whose byte of a commit under way this write set
    std::vector<Change> changes_;
    std::vector<TDOVUDUEngineFile*> beside_;
    std::vector<Reach> reaches_;
    std::vector<std::pair<TDOVUDUEngineFile*, std::int64_t>> cuts_;
    std::vector<std::function<void()>> looks_;
    std::size_t made_ = 0;  // of the changes
    bool journalLive_ = false;
    bool flushing_ = false;
    bool cutting_ = false;  // the writes stand, and the journal must stay live until the cuts are made
};

}  // namespace dovudu
