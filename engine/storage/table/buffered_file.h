#pragma once

// The base of a table's three files: a header, definitions, then blocks of one size behind a write-back cache.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <vector>

#include "engine/base/events.h"
#include "engine/storage/engine_manager.h"
#include "engine/storage/files/engine_file.h"
#include "engine/storage/format/file_headers.h"
#include "engine/storage/table/buffer_cache.h"

namespace dovudu {

class AtomicWrite;
class RepairLog;
class TDOVUDUPassword;
class TDOVUDUTableManager;

// Thrown by a request for a block when it finds that another session has changed the table. The table's caches have
// been dropped, its headers read again and its read lock is held: the caller starts its step afresh.
// It is no error, and cannot happen while the caller holds the table's read, write, transaction or table lock.
struct TableChanged {};

enum class ReadDirection { None, Forward, Backward };

// How many blocks to read at once, beginning with the one asked for, should that not be cached.
struct ReadAhead {
    int count = 1;
    ReadDirection direction = ReadDirection::None;
    // The caller reads on in order, further than the cache holds: a miss forward that reads a run of the file takes
    // the rest of the run into the cache, which grows for it while such misses go on.
    bool wholeRun = false;
    // The caller reads none of the blocks past these, as at the end of a range: no more are taken into the cache, and
    // more of the file is read only where such misses go on through it in order.
    bool ends = false;
};

struct CacheStatistics {
    std::int64_t cacheHits = 0;
    std::int64_t cacheMisses = 0;
    std::int64_t reads = 0;      // runs of blocks taken into the cache
    std::int64_t fileReads = 0;  // of them, those that the file was asked for
    std::int64_t writes = 0;
    std::int64_t bytesRead = 0;
};

// What the three files of a table have in common: a header, definitions, then blocks of one size, numbered from 1,
// behind a write-back cache. Nothing reaches the file until the table manager flushes or commits.
class TDOVUDUBufferedFile {
public:
    virtual ~TDOVUDUBufferedFile() = default;

    TDOVUDUEngineFile& File() { return file_; }
    bool IsOpen() const { return file_.IsOpen(); }

    // Raises DOVUDU_OLDVERSION, DOVUDU_BADSIGNATURE or DOVUDU_HEADERCORRUPT for a file that is not what it should be.
    void OpenFile(FileName name, FileAccess access);
    // For a repair, before the file is opened: a file whose version is its table's (VersionIsTheTables) and whose
    // version byte alone is damaged opens as of the version it must have, which stands until the header is written,
    // as a header made by OpenReplacingHeader does; VersionDamaged() says so until then. Any other open refuses such a
    // file as damaged.
    void MendVersion(bool mend) { mendsVersion_ = mend; }
    bool VersionDamaged() const { return versionDamaged_; }
    // For a repair: as OpenFile, but a header that fails so is replaced by one that MakeHeader builds, which stands
    // until it is written, however often the header is read again meanwhile. So is the header of a file `cutShort` of
    // its definitions, whose missing part reads as zeros. True when it was replaced.
    bool OpenReplacingHeader(FileName name, FileAccess access, bool cutShort = false);
    // Makes the file, or empties the one that File() has open. Fill in the header, then call InitializeBuffers.
    void CreateFile(FileName name);
    void CloseFile() noexcept;
    // Empties the cache and sizes it for the present header.
    void InitializeBuffers();
    // Caches up to `limit` of the file's blocks rather than the engine's setting, until it is closed; none, the
    // engine's setting again. A smaller limit lets every clean block go at once.
    void SetCacheLimit(std::optional<CacheLimit> limit);

    std::int32_t BlocksUsed() const { return common_.nextEnding - 1; }
    int BlockSize() const { return layout_.blockSize; }
    // Counts appended blocks that are still only in the cache.
    std::int64_t GetFileSize() const { return OffsetOf(common_.nextEnding); }
    // How the file stands at its name, by one look at the folder's entry. Replaced: the name no longer leads to this
    // file, which another program removed or put another file in place of, as a copy, sync or restore tool in the
    // folder may, so that what is written here reaches a file that nobody opens again. CutShort: the file ends before
    // the blocks that its header counted when the file was last read or written here, since someone cut it meanwhile,
    // and a write into it would leave the blocks it lacks as zeros.
    enum class Standing { Whole, Replaced, CutShort };
    Standing StandingAtItsName() {
        const std::optional<std::int64_t> size = file_.SizeAtItsName();
        return !size ? Standing::Replaced : *size < sizeOnDisk_ ? Standing::CutShort : Standing::Whole;
    }
    // 0, which means none, is valid.
    bool CheckBlockNumber(std::int32_t number) const { return number >= 0 && number <= BlocksUsed(); }
    // The block that is taken next: the head of the free chain, else the one past the end.
    std::int32_t GetNextFreeNumber() const { return common_.nextFree != 0 ? common_.nextFree : common_.nextEnding; }
    void SetNextFreeNumber(std::int32_t number);

    // The most blocks that are worth reading ahead: three quarters of the cache, so that a scan takes in the rows of
    // an index page at one miss.
    int ReadAheadBuffers() const { return readAheadBuffers_; }
    const CacheStatistics& Statistics() const { return statistics_; }

    [[noreturn]] void CorruptError() const { file_.Raise(corruptCode_); }

    // For a walk that wants many blocks once each and keeps none: calls visit(cached, block) for each of `numbers`,
    // which rise, with the cached block or else the block as the file has it. None is taken into the cache, and blocks
    // that lie near each other in the file are read at once. Takes the read lock as a miss does, and may throw
    // TableChanged before any visit.
    using BlockVisit = std::function<void(const TDOVUDUBuffer* cached, ConstByteSpan block)>;
    void VisitBlocks(std::span<const std::int32_t> numbers, const BlockVisit& visit);

    // Raises DOVUDU_HEADERCORRUPT when the header or a definition does not fit the file.
    virtual void CheckHeader() = 0;
    // Logs each fault and, unless `verifyOnly`, mends it. True when there was none.
    virtual bool RepairHeader(const TDOVUDULogEvent& log, bool verifyOnly) = 0;

    // The blocks known to be sound are those read and found so, or written, since the file was opened: another
    // session writes whole blocks, or leaves a journal that is put back before the table is read again. Call this
    // where a journal was put back, or the file emptied.
    void ForgetSound() noexcept { sound_.clear(); }

    // For the table manager.
    bool HasChanges() const { return headerDirty_ || definitionsDirty_ || cache_.DirtyCount() > 0; }
    std::int64_t DirtyBytes() const { return static_cast<std::int64_t>(cache_.DirtyCount()) * layout_.blockSize; }
    void MarkHeaderDirty() { headerDirty_ = true; }
    // Writes the dirty blocks, the header and the definitions. They stay dirty until ChangesWritten().
    void WriteChanges(AtomicWrite& write);
    void ChangesWritten();
    void ForgetAsRead() noexcept { asRead_.clear(); }
    // Drops the cache and all unwritten changes; Reload also reads the header again, and the definitions where this
    // file changed them or `definitions` asks, as after a journal that may have changed them was put back.
    void DropBuffers() noexcept;
    void Reload(bool definitions = false);
    // Forgets every block, and takes the layout of a new file. Once the header is written, CutToBlocksUsed() gives
    // their space back.
    void Empty();
    void CutToBlocksUsed();
    // Before `count` new blocks are appended in a row.
    void ReserveAppends(std::size_t count) { cache_.Reserve(count); }

protected:
    // The most blocks that SoundTogether is given at once.
    static constexpr std::size_t kMostTogether = 16;
    bool HasCacheLimit() const { return cacheLimit_.has_value(); }
    struct Layout {
        std::int64_t headerSize = 0;  // where block 1 begins
        int blockSize = 0;
        int bufferSize = 0;  // what a block counts against the cache limit
        CacheLimit cacheLimit{};
        CacheLimit keptLimit{0, 0};  // for the blocks worth keeping, beside cacheLimit; none by default
    };

    // `header` is the derived file's.
    TDOVUDUBufferedFile(TDOVUDUTableManager& table, FileHeader& header, int corruptCode);

    TDOVUDUTableManager& Table() const { return table_; }
    void MarkDefinitionsDirty() { definitionsDirty_ = true; }

    // These give a block that is not pinned yet: pin it before asking for another. A block read ahead is looked at
    // as its file asks when it is first given, and raises CorruptError() then where it is not sound.
    TDOVUDUBuffer* FindBuffer(std::int32_t number) {
        TDOVUDUBuffer* const buffer = cache_.Find(number);
        statistics_.cacheHits += buffer != nullptr;
        if (buffer && buffer->unchecked_) {
            CheckReadAhead(*buffer);
        }
        return buffer;
    }
    // A miss takes the table's read lock, which the caller gives back when its operation ends, and may throw
    // TableChanged. A number that the file does not have raises the file's corruption error.
    TDOVUDUBuffer& GetBuffer(std::int32_t number, int definitionPos = 0, ReadAhead readAhead = {}) {
        TDOVUDUBuffer* const buffer = FindBuffer(number);
        return buffer ? *buffer : ReadBuffers(number, definitionPos, readAhead);
    }
    // A new, empty and dirty block at the end of the file. Raises DOVUDU_TABLEFULL at the engine's limits.
    TDOVUDUBuffer& AppendBuffer(int definitionPos = 0);

    void ReadHeader();
    // Reads, and deciphers, what lies between the header and block 1.
    Bytes ReadDefinitionArea(std::size_t size);
    // For repairs: cuts off a partial last block and counts the blocks, reporting each fault.
    void RepairBlockCount(RepairLog& log, const char* misalignedText, const char* countText);

private:
    struct Window {
        std::int32_t first;
        int count;
    };

    // What one write put in the file.
    struct Piece {
        std::int64_t offset;
        Bytes content;
    };

    virtual Layout CalculateLayout() const = 0;
    // The format version of a new or emptied file, and whether a file of `versionNum` opens.
    virtual int NewVersion() const { return kCurrentVersion; }
    virtual bool OpensVersion(int versionNum) const { return versionNum == kCurrentVersion; }
    // Whether the file has no version of its own but its table's, so that any other version byte is damage: it is
    // opened only beside a data file that has opened.
    virtual bool VersionIsTheTables() const { return false; }
    virtual std::unique_ptr<TDOVUDUBuffer> CreateBuffer() = 0;
    // For a block that AppendBuffer adds to the end of the file.
    virtual std::unique_ptr<TDOVUDUBuffer> CreateAppendedBuffer() { return CreateBuffer(); }
    virtual bool HeaderIsEnciphered() const { return true; }
    virtual HeaderBytes HeaderToWrite() = 0;
    virtual void TakeHeader(const HeaderBytes& bytes) = 0;
    // A header in place of one that cannot be read; by default that of a new file.
    virtual void MakeHeader();
    // Resets what the header says about the blocks, beyond the common part.
    virtual void ClearHeader() {}
    virtual void ReadDefinitions() {}
    virtual Bytes DefinitionsToWrite() const { return {}; }
    // Whether a block as the file holds it, deciphered, may be taken; asked only where ChecksBlocksRead(), of a block
    // that is not known to be sound, as it is read or, read ahead, as it is first given. A block that may not is never
    // given, nor cached once looked at, and the read that wants it raises CorruptError().
    virtual bool ChecksBlocksRead() const { return false; }
    virtual bool SoundAsRead(ConstByteSpan /*block*/) const { return true; }
    // How many blocks the file looks at together for about what one costs, up to kMostTogether: 1 where it cannot.
    virtual std::size_t BlocksLookedAtTogether() const { return 1; }
    // SoundAsRead of each of these blocks read ahead, as they are cached, in `sound`.
    virtual void SoundTogether(std::span<const TDOVUDUBuffer* const> blocks, std::span<bool> sound);
    bool KnownSound(std::int32_t number) const {
        const auto bit = static_cast<std::size_t>(number - 1);
        return bit / kSoundBits < sound_.size() && ((sound_[bit / kSoundBits] >> (bit % kSoundBits)) & 1) != 0;
    }
    void MarkSound(std::int32_t number);
    // A block read ahead is looked at only once it is wanted: a scan or a commit reads on past rows it never takes.
    // Its neighbours read ahead and not looked at yet are looked at with it where the file looks at several together.
    void CheckReadAhead(TDOVUDUBuffer& buffer);
    // Whether each block as the file holds it is sound, by number; see ForgetSound().
    static constexpr std::size_t kSoundBits = 64;
    std::vector<std::uint64_t> sound_;
    Bytes lookedAt_;  // a block read ahead, as SoundTogether looks at it

    void ReadCounted(std::int64_t offset, ByteSpan target);
    std::int64_t OffsetOf(std::int32_t number) const {
        return layout_.headerSize + std::int64_t{number - 1} * layout_.blockSize;
    }
    Window ReadWindow(std::int32_t number, ReadAhead readAhead) const;
    // The window, as far on as the run holds blocks that are not cached.
    Window WindowInRun(Window window) const;
    // The window's blocks in the run last read ahead, when it holds all of them; else none.
    ByteSpan FromRun(Window window);
    // Whether the misses that follow this one are likely to fall a little way further on in the file.
    bool GoesOn(Window window, ReadAhead readAhead) const;
    // Reads on from the window as far as the cache never would.
    void ReadRun(Window window);
    void DropRun() noexcept { runCount_ = 0; }
    // Gives the cache and the reads ahead their capacity under the limit in force.
    void SizeCache();
    ByteSpan Transfer(std::size_t size);
    TDOVUDUBuffer& ReadBuffers(std::int32_t number, int definitionPos, ReadAhead readAhead);
    struct BlockLoad {
        int definitionPos;
        bool keepAsRead;  // for the commit of a transaction on a shared table, or of a single write
        TDOVUDUPassword* password;
        bool checked;   // whether blocks are looked at: ChecksBlocksRead()
        bool together;  // whether the wanted one is too looked at as CheckReadAhead does, with its neighbours
    };
    // Null for a block that is not sound as read, which is not cached.
    TDOVUDUBuffer* LoadBuffer(std::int32_t number, ByteSpan block, const BlockLoad& how,
                              std::unique_ptr<TDOVUDUBuffer>& spare, BufferCache::Use use);
    void WriteBuffers(AtomicWrite& write);
    void WritePiece(AtomicWrite& write, std::int64_t offset, ConstByteSpan bytes, ConstByteSpan present = {});
    // The blocks of a run as the file holds them, where each was kept as read; else none.
    const Bytes* AsRead(std::int32_t number) const;
    bool IsKeptAsRead(std::int32_t number) const { return AsRead(number) != nullptr; }
    Bytes KeptAsRead(std::int32_t first, std::size_t count) const;
    void SetFileSize(std::int64_t size);

    TDOVUDUTableManager& table_;
    FileHeader& common_;
    int corruptCode_;
    TDOVUDUEngineFile file_;
    Layout layout_;
    std::optional<CacheLimit> cacheLimit_;
    BufferCache cache_;
    int readAheadBuffers_ = 1;
    std::int64_t sizeOnDisk_ = 0;  // the length that the header gives the file as it was last read or written
    bool headerDirty_ = false;
    bool definitionsDirty_ = false;
    bool headerMade_ = false;  // by MakeHeader, or for a damaged version byte, and not written yet
    bool mendsVersion_ = false;
    bool versionDamaged_ = false;
    // The update stamp that the write under way raises, until it is written. One tried again after a failure, which
    // put the header back, raises the same one: a commit writes the stamp one above the one before it.
    std::optional<std::uint32_t> raisedFrom_;
    Bytes transfer_;
    // Rows that an index gives in much the order of the file, but a few blocks apart, are each a miss of their own. A
    // longer run read at once is kept here, as it was in the file, and read from instead of the file. Only a miss looks
    // here, after it has taken the read lock and found the table unchanged; the run goes with the cache, and with every
    // write of this file.
    Bytes run_;
    std::int32_t runFirst_ = 0;
    int runCount_ = 0;
    std::int32_t lastMiss_ = 0;
    // The next flush mostly overwrites what the last one wrote: the header and the top of each index. Like the cache,
    // this is dropped when another session has written.
    std::vector<Piece> lastWritten_;
    std::vector<Piece> beingWritten_;
    // A block that a transaction writes was mostly read by it first, and its commit's journal needs it as the file has
    // it. So the blocks that a transaction of a shared table reads are kept as read, up to a few, and given to the
    // commit instead of reading them again. They hold what the file holds as long as the cache does, and go with it,
    // with the transaction, and with the next write of this file.
    std::vector<Piece> asRead_;
    CacheStatistics statistics_;
};

}  // namespace dovudu
