// The part that a table's data, index and BLOB files share: their header and definitions, and their blocks behind a
// write-back cache, read ahead in runs and written in order.

#include "engine/storage/table/buffered_file.h"

#include <algorithm>
#include <cstring>

#include "engine/base/scope_exit.h"
#include "engine/storage/files/atomic_write.h"
#include "engine/storage/locks/lock_layout.h"
#include "engine/storage/table/repair_log.h"
#include "engine/storage/table/table_manager.h"

namespace dovudu {
namespace {

// Consecutive blocks are written in one call, up to this size.
constexpr std::size_t kLargestWrite = 256 * 1024;
// The most that is read of the file at once for rows further on.
constexpr std::size_t kLongestRun = 64 * 1024;
// How much of a flush is remembered until the next.
// Blocks read together for VisitBlocks: the most, and the widest gap of blocks not wanted that such a read takes in.
constexpr std::size_t kLongestVisit = 256 * 1024;
constexpr std::int32_t kWidestGap = 1;
constexpr std::size_t kLargestPieceKept = 16 * 1024;
constexpr std::size_t kPiecesKept = 16;
// The most blocks of one file that a transaction keeps as read.
constexpr std::size_t kBlocksKeptAsRead = 128;

}  // namespace

TDOVUDUBufferedFile::TDOVUDUBufferedFile(TDOVUDUTableManager& table, FileHeader& header, int corruptCode)
    : table_(table), common_(header), corruptCode_(corruptCode) {}

void TDOVUDUBufferedFile::OpenFile(FileName name, FileAccess access) {
    file_.OpenFile(std::move(name), access);
    ReadHeader();
    ReadDefinitions();
    InitializeBuffers();
}

bool TDOVUDUBufferedFile::OpenReplacingHeader(FileName name, FileAccess access, bool cutShort) {
    file_.OpenFile(std::move(name), access);
    const auto replace = [&] {
        headerMade_ = true;
        MakeHeader();
        headerDirty_ = false;
    };
    if (cutShort) {
        replace();
    } else {
        try {
            ReadHeader();
        } catch (const EDOVUDUEngineError& error) {
            const int code = error.ErrorCode();
            if (code != DOVUDU_OLDVERSION && code != DOVUDU_BADSIGNATURE && code != DOVUDU_HEADERCORRUPT) {
                throw;
            }
            replace();
        }
    }
    ReadDefinitions();
    InitializeBuffers();
    return headerMade_;
}

void TDOVUDUBufferedFile::MakeHeader() {
    common_ = {.versionNum = NewVersion(), .fileSignature = EngineManager().SignatureDigest()};
    raisedFrom_.reset();
}

void TDOVUDUBufferedFile::CreateFile(FileName name) {
    if (!file_.IsOpen()) {
        file_.OpenFile(std::move(name), FileAccess::CreateAlways);
    } else if (file_.GetSize() > 0) {
        SetFileSize(0);
    }
    common_ = {.versionNum = NewVersion(), .fileSignature = EngineManager().SignatureDigest()};
    raisedFrom_.reset();
    sizeOnDisk_ = 0;
    headerDirty_ = true;
}

void TDOVUDUBufferedFile::CloseFile() noexcept {
    DropBuffers();
    ForgetSound();
    cacheLimit_.reset();
    definitionsDirty_ = headerMade_ = versionDamaged_ = false;
    file_.CloseFile();
}

void TDOVUDUBufferedFile::InitializeBuffers() {
    layout_ = CalculateLayout();
    cache_.Clear();
    DropRun();
    asRead_.clear();
    SizeCache();
    statistics_ = {};
}

void TDOVUDUBufferedFile::SetCacheLimit(std::optional<CacheLimit> limit) {
    const std::size_t before = cache_.Capacity();
    cacheLimit_ = limit;
    SizeCache();
    if (cache_.Capacity() < before) {
        // What a large cache held goes back whole, rather than a smaller one's worth of it scattered over its memory.
        const std::size_t capacity = cache_.Capacity();
        cache_.SetCapacity(0, cache_.KeptCapacity());
        cache_.Trim();
        cache_.SetCapacity(capacity, cache_.KeptCapacity());
    }
}

void TDOVUDUBufferedFile::SizeCache() {
    const int bufferSize = std::max(layout_.bufferSize, 1);
    const CacheLimit limit = cacheLimit_.value_or(layout_.cacheLimit);
    const int capacity = std::max(1, std::min(limit.size / bufferSize, limit.count));
    const CacheLimit kept = layout_.keptLimit;
    cache_.SetCapacity(capacity, std::max(0, std::min(kept.size / bufferSize, kept.count)));
    readAheadBuffers_ = std::max(1, capacity * 3 / 4);
}

void TDOVUDUBufferedFile::ReadHeader() {
    if (headerMade_) {
        return;
    }
    HeaderBytes bytes;
    file_.ReadAt(0, bytes);
    // Read under a lock, it is what the file holds there until the next write, which a commit's journal then keeps
    // without reading it again; another session's write drops it with the cache.
    std::erase_if(lastWritten_, [](const Piece& piece) { return piece.offset == 0; });
    if (table_.IsReadLocked() || table_.IsWriteLocked() || table_.InTransaction() || table_.Exclusive()) {
        lastWritten_.push_back({0, Bytes(bytes.begin(), bytes.end())});
    }
    if (HeaderIsEnciphered() && table_.Password()) {
        table_.Password()->Decrypt(bytes);
    }
    TDOVUDUBlobHeader common;
    DecodeHeader(bytes, common);
    const bool signatureSound = EngineManager().AcceptsSignature(common.fileSignature);
    if (!OpensVersion(common.versionNum)) {
        if (!signatureSound || !VersionIsTheTables()) {
            file_.Raise(ValidVersion(common.versionNum) ? DOVUDU_OLDVERSION : DOVUDU_BADSIGNATURE);
        }
        if (!mendsVersion_) {
            file_.Raise(DOVUDU_HEADERCORRUPT);
        }
        versionDamaged_ = true;
    }
    if (!signatureSound) {
        file_.Raise(DOVUDU_BADSIGNATURE);
    }
    TakeHeader(bytes);
    if (versionDamaged_) {
        common_.versionNum = NewVersion();
        headerMade_ = true;
    }
    // A count that no file can have is taken as none: the header check reports it, and a repair counts again.
    if (common_.nextEnding < 1) {
        common_.nextEnding = 1;
    }
    headerDirty_ = false;
    const Layout layout = CalculateLayout();
    sizeOnDisk_ = layout.headerSize + std::int64_t{common_.nextEnding - 1} * layout.blockSize;
}

Bytes TDOVUDUBufferedFile::ReadDefinitionArea(std::size_t size) {
    Bytes area(size);
    // Beside a header made in place of the file's, the file may end early; what it lacks is left blank.
    const std::size_t read =
        headerMade_ ? file_.ReadSomeAt(kFileHeaderSize, area) : (file_.ReadAt(kFileHeaderSize, area), size);
    if (TDOVUDUPassword* const password = table_.Password()) {
        password->Decrypt(area);
    }
    std::fill(area.begin() + static_cast<std::ptrdiff_t>(read), area.end(), Byte{0});
    definitionsDirty_ = false;
    return area;
}

void TDOVUDUBufferedFile::DropBuffers() noexcept {
    cache_.Clear();
    DropRun();
    lastWritten_.clear();
    asRead_.clear();
    headerDirty_ = false;
    raisedFrom_.reset();
}

// Where the blocks begin follows the header's version, which changes when an emptying, that must have the table to
// itself, is written or given up.
void TDOVUDUBufferedFile::Reload(bool definitions) {
    DropBuffers();
    ReadHeader();
    if (definitionsDirty_ || definitions) {
        ReadDefinitions();
    }
    layout_.headerSize = CalculateLayout().headerSize;
}

void TDOVUDUBufferedFile::Empty() {
    cache_.Clear();
    ForgetSound();
    DropRun();
    asRead_.clear();
    common_ = {.versionNum = NewVersion(), .fileSignature = common_.fileSignature};
    raisedFrom_.reset();
    ClearHeader();
    layout_.headerSize = CalculateLayout().headerSize;
    headerDirty_ = true;
}

// Blocks that the header counts and the file no longer holds: someone cut the index file while the table was open
// here, which a repair mends. Any other file that ends before them, or that is no longer at its name, another program
// changed, and the table says so, naming the file. Only a short read costs the look.
void TDOVUDUBufferedFile::ReadCounted(std::int64_t offset, ByteSpan target) {
    if (file_.ReadSomeAt(offset, target) != target.size()) {
        if (corruptCode_ != DOVUDU_INDEXCORRUPT || StandingAtItsName() != Standing::CutShort) {
            table_.RaiseWhereChangedFromOutside(*this);
            file_.Raise(DOVUDU_READERR);
        }
        const FileName& name = file_.Name();
        RaiseError(DOVUDU_INDEXCORRUPT, {.databaseName = name.databaseName,
                                         .tableName = name.tableName.empty() ? name.path : name.tableName,
                                         .cause = std::string(kIndexFileCutShort),
                                         .file = name.kind});
    }
}

void TDOVUDUBufferedFile::CutToBlocksUsed() {
    SetFileSize(GetFileSize());
}

void TDOVUDUBufferedFile::SetNextFreeNumber(std::int32_t number) {
    headerDirty_ |= std::exchange(common_.nextFree, number) != number;
}

TDOVUDUBuffer& TDOVUDUBufferedFile::AppendBuffer(int definitionPos) {
    if (BlocksUsed() >= kMaximumNumRecords || GetFileSize() > kMaximumFileSize) {
        file_.Raise(DOVUDU_TABLEFULL);
    }
    // It will be dirty, and so takes no clean block's place.
    auto fresh = CreateAppendedBuffer();
    fresh->Initialize(definitionPos);
    TDOVUDUBuffer& buffer = cache_.InsertDirty(common_.nextEnding++, std::move(fresh));
    headerDirty_ = true;
    return buffer;
}

// What a run's blocks share is worked out once, by the caller. The spare goes to the cache.
inline TDOVUDUBuffer* TDOVUDUBufferedFile::LoadBuffer(std::int32_t number, ByteSpan block, const BlockLoad& how,
                                                      std::unique_ptr<TDOVUDUBuffer>& spare, BufferCache::Use use) {
    if (how.keepAsRead) {
        const std::int64_t offset = OffsetOf(number);
        const auto kept = std::ranges::find(asRead_, offset, &Piece::offset);
        if (kept != asRead_.end()) {
            kept->content.assign(block.begin(), block.end());
        } else if (asRead_.size() < kBlocksKeptAsRead) {
            asRead_.push_back({offset, Bytes(block.begin(), block.end())});
        }
    }
    if (how.password) {
        how.password->Decrypt(block);
    }
    bool unchecked = false;
    if (how.checked && !KnownSound(number)) {
        if (use == BufferCache::Use::Later || how.together) {
            unchecked = true;
        } else if (!SoundAsRead(block)) {
            return nullptr;
        } else {
            MarkSound(number);
        }
    }
    spare->unchecked_ = unchecked;
    spare->Read(block, how.definitionPos);
    // The window holds no cached block, as ReadWindow and WindowInRun make it.
    return &cache_.InsertUncached(number, std::move(spare), use);
}

// The run of blocks to read: it holds `number`, and no block that is cached, since that may be newer than the file.
TDOVUDUBufferedFile::Window TDOVUDUBufferedFile::ReadWindow(std::int32_t number, ReadAhead readAhead) const {
    const int wanted = readAhead.direction == ReadDirection::None ? 1 : std::min(readAhead.count, readAheadBuffers_);
    const int step = readAhead.direction == ReadDirection::Backward ? -1 : 1;
    int count = 1;
    for (std::int32_t next = number + step; count < wanted && next >= 1 && next <= BlocksUsed() && !cache_.Peek(next);
         next += step) {
        ++count;
    }
    return {step > 0 ? number : number - count + 1, count};
}

TDOVUDUBufferedFile::Window TDOVUDUBufferedFile::WindowInRun(Window window) const {
    const std::int32_t end = std::min(runFirst_ + runCount_, BlocksUsed() + 1);
    std::int32_t next = window.first + window.count;
    while (next < end && !cache_.Peek(next)) {
        ++next;
    }
    return {window.first, std::max(window.count, static_cast<int>(next - window.first))};
}

TDOVUDUBuffer& TDOVUDUBufferedFile::ReadBuffers(std::int32_t number, int definitionPos, ReadAhead readAhead) {
    if (table_.ReadLockTable()) {
        throw TableChanged{};
    }
    if (number < 1 || number > BlocksUsed() || layout_.blockSize < 1) {
        CorruptError();
    }
    Window window = ReadWindow(number, readAhead);
    const std::size_t blockSize = layout_.blockSize;
    ByteSpan blocks = FromRun(window);
    bool fromFile = false;
    if (blocks.empty() && GoesOn(window, readAhead)) {
        ReadRun(window);
        fromFile = true;
        blocks = FromRun(window);
    }
    // A reader that goes on in order takes the whole run under this one read lock, rather than a share of it at each
    // of several misses; the blocks are cached ones from then on, and what another session writes meanwhile is seen as
    // the next read starts or at the next miss, as with any cached block. The cache keeps no more than the setting once
    // such reads stop.
    if (readAhead.wholeRun && readAhead.direction == ReadDirection::Forward && !blocks.empty()) {
        window = WindowInRun(window);
        blocks = FromRun(window);
    } else {
        cache_.Trim();
    }
    // Deciphering works in place, and the run must stay as the file has it.
    if (blocks.empty() || table_.Password()) {
        const ByteSpan transfer = Transfer(window.count * blockSize);
        if (blocks.empty()) {
            ReadCounted(OffsetOf(window.first), transfer);
            fromFile = true;
            ++statistics_.fileReads;
            statistics_.bytesRead += std::ssize(transfer);
        } else {
            std::memcpy(transfer.data(), blocks.data(), transfer.size());
        }
        blocks = transfer;
    }
    if (fromFile && table_.ChangedWhileRead()) {
        throw TableChanged{};
    }
    ++statistics_.cacheMisses;
    ++statistics_.reads;
    lastMiss_ = number;

    // The room is made first: blocks read ahead come in as the least recent, and would push each other out.
    std::vector<std::unique_ptr<TDOVUDUBuffer>> spares;
    spares.reserve(window.count);
    cache_.EvictFor(window.count, spares);
    while (std::ssize(spares) < window.count) {
        spares.push_back(CreateBuffer());
    }
    const BlockLoad how{
        .definitionPos = definitionPos,
        .keepAsRead = (table_.InTransaction() || table_.IsWriteLocked()) && !table_.Exclusive() && !table_.Temporary(),
        .password = table_.Password(),
        .checked = ChecksBlocksRead(),
        .together = BlocksLookedAtTogether() > 1};
    const auto load = [&](std::int32_t which, BufferCache::Use use) {
        return LoadBuffer(which, blocks.subspan((which - window.first) * blockSize, blockSize), how,
                          spares[which - window.first], use);
    };
    for (std::int32_t other = window.first; other < window.first + window.count; ++other) {
        if (other != number) {
            load(other, BufferCache::Use::Later);
        }
    }
    TDOVUDUBuffer* const wanted = load(number, BufferCache::Use::Now);
    if (!wanted) {
        CorruptError();
    }
    if (wanted->unchecked_) {
        CheckReadAhead(*wanted);
    }
    return *wanted;
}

void TDOVUDUBufferedFile::VisitBlocks(std::span<const std::int32_t> numbers, const BlockVisit& visit) {
    std::vector<std::int32_t> uncached;
    for (const std::int32_t number : numbers) {
        if (number < 1 || number > BlocksUsed() || (!uncached.empty() && number < uncached.back())) {
            CorruptError();
        }
        if (!cache_.Peek(number)) {
            uncached.push_back(number);
        }
    }
    if (!uncached.empty() && table_.ReadLockTable()) {
        throw TableChanged{};
    }
    const std::size_t blockSize = layout_.blockSize;
    const bool checked = ChecksBlocksRead();
    const auto longest = std::max<std::int32_t>(static_cast<std::int32_t>(kLongestVisit / blockSize), 1);
    std::size_t next = 0;  // the first of `uncached` that is not read yet
    ConstByteSpan blocks;
    std::int32_t first = 0;
    for (const std::int32_t number : numbers) {
        if (TDOVUDUBuffer* const cached = cache_.Peek(number)) {
            if (cached->unchecked_) {
                CheckReadAhead(*cached);
            }
            visit(cached, {});
            continue;
        }
        if (blocks.empty() || number >= first + static_cast<std::int32_t>(blocks.size() / blockSize)) {
            first = uncached[next];
            std::size_t last = next;
            while (last + 1 < uncached.size() && uncached[last + 1] - uncached[last] <= kWidestGap + 1 &&
                   uncached[last + 1] - first < longest) {
                ++last;
            }
            const ByteSpan transfer = Transfer((uncached[last] - first + 1) * blockSize);
            ReadCounted(OffsetOf(first), transfer);
            if (table_.ChangedWhileRead()) {
                throw TableChanged{};
            }
            ++statistics_.fileReads;
            statistics_.bytesRead += std::ssize(transfer);
            if (TDOVUDUPassword* const password = table_.Password()) {
                for (std::size_t at = 0; at < transfer.size(); at += blockSize) {
                    password->Decrypt(transfer.subspan(at, blockSize));
                }
            }
            blocks = transfer;
            next = last + 1;
        }
        const ConstByteSpan block = blocks.subspan((number - first) * blockSize, blockSize);
        if (checked && !KnownSound(number)) {
            if (!SoundAsRead(block)) {
                CorruptError();
            }
            MarkSound(number);
        }
        visit(nullptr, block);
    }
}

ByteSpan TDOVUDUBufferedFile::FromRun(Window window) {
    if (window.first < runFirst_ || window.first + window.count > runFirst_ + runCount_) {
        return {};
    }
    const std::size_t blockSize = layout_.blockSize;
    return ByteSpan(run_).subspan((window.first - runFirst_) * blockSize, window.count * blockSize);
}

// A scan forward that asks for a run of blocks goes on through the file. So, mostly, do rows asked for one at a time,
// each a little way further on, as an index of rows that were written in much that order gives them, and short ranges
// read one after another in the order of their rows.
bool TDOVUDUBufferedFile::GoesOn(Window window, ReadAhead readAhead) const {
    if (window.count > 1 && !readAhead.ends) {
        return readAhead.direction == ReadDirection::Forward;
    }
    const std::int32_t near = static_cast<std::int32_t>(kLongestRun / layout_.blockSize) / 2;
    const std::int32_t step = window.first - lastMiss_;
    return lastMiss_ > 0 && step > 0 && step <= near;
}

void TDOVUDUBufferedFile::ReadRun(Window window) {
    const std::size_t blockSize = layout_.blockSize;
    const auto longest = static_cast<std::int32_t>(kLongestRun / blockSize);
    if (longest <= window.count) {
        return;
    }
    DropRun();
    const std::int32_t first = window.first;
    const std::int32_t last = std::min(BlocksUsed(), window.first + longest - 1);
    run_.resize((last - first + 1) * blockSize);
    // The last blocks may be new ones that only the cache has.
    const std::size_t got = file_.ReadSomeAt(OffsetOf(first), run_);
    ++statistics_.fileReads;
    statistics_.bytesRead += static_cast<std::int64_t>(got);
    runFirst_ = first;
    runCount_ = static_cast<int>(got / blockSize);
}

ByteSpan TDOVUDUBufferedFile::Transfer(std::size_t size) {
    if (transfer_.size() < size) {
        transfer_.resize(size);
    }
    return {transfer_.data(), size};
}

void TDOVUDUBufferedFile::SetFileSize(std::int64_t size) {
    lastWritten_.clear();
    asRead_.clear();
    DropRun();
    file_.SetSize(size);
}

void TDOVUDUBufferedFile::WritePiece(AtomicWrite& write, std::int64_t offset, ConstByteSpan bytes,
                                     ConstByteSpan present) {
    const auto last = std::ranges::find(lastWritten_, offset, &Piece::offset);
    Bytes content = last == lastWritten_.end() ? Bytes() : std::move(last->content);
    write.Write(file_, offset, bytes, content.size() == bytes.size() ? ConstByteSpan(content) : present);
    if (bytes.size() <= kLargestPieceKept && beingWritten_.size() < kPiecesKept) {
        content.assign(bytes.begin(), bytes.end());
        beingWritten_.push_back({offset, std::move(content)});
    }
}

void TDOVUDUBufferedFile::CheckReadAhead(TDOVUDUBuffer& buffer) {
    // A repair, which takes every block as it is, may have begun since.
    if (ChecksBlocksRead() && !KnownSound(buffer.Number())) {
        // A scan, or a search through an index in much the order of the file, wants the neighbours next. One that is
        // not sound stays as it is, to be refused when it is wanted.
        std::array<TDOVUDUBuffer*, kMostTogether> group{&buffer};
        std::size_t count = 1;
        const std::size_t most = std::min(BlocksLookedAtTogether(), kMostTogether);
        for (const std::int32_t step : {1, -1}) {
            for (std::int32_t next = buffer.Number() + step; count < most; next += step) {
                TDOVUDUBuffer* const other = cache_.Peek(next);
                if (!other || !other->unchecked_ || KnownSound(next)) {
                    break;
                }
                group[count++] = other;
            }
        }
        std::array<bool, kMostTogether> sound{};
        SoundTogether(std::span(group).first(count), std::span(sound).first(count));
        for (std::size_t i = 1; i < count; ++i) {
            if (sound[i]) {
                MarkSound(group[i]->Number());
                group[i]->unchecked_ = false;
            }
        }
        if (!sound[0]) {
            cache_.Forget(buffer);
            CorruptError();
        }
        MarkSound(buffer.Number());
    }
    buffer.unchecked_ = false;
}

void TDOVUDUBufferedFile::SoundTogether(std::span<const TDOVUDUBuffer* const> blocks, std::span<bool> sound) {
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        // Not in the transfer's room, which a walk of blocks may be reading on from.
        lookedAt_.assign(layout_.blockSize, Byte{0});
        blocks[i]->Write(lookedAt_);
        sound[i] = SoundAsRead(lookedAt_);
    }
}

void TDOVUDUBufferedFile::MarkSound(std::int32_t number) {
    const auto bit = static_cast<std::size_t>(number - 1);
    if (sound_.size() <= bit / kSoundBits) {
        sound_.resize(std::max(bit / kSoundBits + 1, sound_.size() * 2));
    }
    sound_[bit / kSoundBits] |= std::uint64_t{1} << (bit % kSoundBits);
}

void TDOVUDUBufferedFile::WriteBuffers(AtomicWrite& write) {
    const std::size_t blockSize = layout_.blockSize;
    const bool checked = ChecksBlocksRead();
    for (std::span dirty = cache_.SortedDirtyBuffers(); !dirty.empty();) {
        const std::int32_t first = dirty.front()->Number();
        // A run is of blocks kept as read, or of none: a block read and changed is mostly followed by new ones.
        const bool kept = IsKeptAsRead(first);
        std::size_t count = 1;
        while (count < dirty.size() && count * blockSize < kLargestWrite &&
               dirty[count]->Number() == first + static_cast<std::int32_t>(count) &&
               IsKeptAsRead(dirty[count]->Number()) == kept) {
            ++count;
        }
        const ByteSpan run = Transfer(count * blockSize);
        std::fill(run.begin(), run.end(), Byte{0});
        for (std::size_t i = 0; i < count; ++i) {
            const ByteSpan block = run.subspan(i * blockSize, blockSize);
            dirty[i]->Write(block);
            if (checked) {
                MarkSound(dirty[i]->Number());
            }
            if (TDOVUDUPassword* const password = table_.Password()) {
                password->Encrypt(block);
            }
        }
        WritePiece(write, OffsetOf(first), run, kept ? KeptAsRead(first, count) : Bytes());
        ++statistics_.writes;
        dirty = dirty.subspan(count);
    }
}

const Bytes* TDOVUDUBufferedFile::AsRead(std::int32_t number) const {
    const auto kept = std::ranges::find(asRead_, OffsetOf(number), &Piece::offset);
    return kept != asRead_.end() && std::ssize(kept->content) == layout_.blockSize ? &kept->content : nullptr;
}

Bytes TDOVUDUBufferedFile::KeptAsRead(std::int32_t first, std::size_t count) const {
    Bytes blocks;
    for (std::size_t i = 0; i < count; ++i) {
        const Bytes* const kept = AsRead(first + static_cast<std::int32_t>(i));
        if (!kept) {
            return {};
        }
        blocks.insert(blocks.end(), kept->begin(), kept->end());
    }
    return blocks;
}

// The writes go from the front of the file to its end, so that none leaves a gap in a new file.
void TDOVUDUBufferedFile::WriteChanges(AtomicWrite& write) {
    TDOVUDUPassword* const password = table_.Password();
    beingWritten_.clear();
    // Should this flush fail, here or in another file, what it leaves is not known.
    const ScopeExit forget([&] {
        lastWritten_.clear();
        asRead_.clear();
    });
    DropRun();
    if (!raisedFrom_) {
        raisedFrom_ = common_.updateStamp;
    }
    common_.updateStamp = *raisedFrom_ + 1;
    HeaderBytes header = HeaderToWrite();
    if (password && HeaderIsEnciphered()) {
        password->Encrypt(header);
    }
    WritePiece(write, 0, header);
    if (definitionsDirty_) {
        Bytes area = DefinitionsToWrite();
        if (password) {
            password->Encrypt(area);
        }
        // Zeros up to block 1, where that lies further on, so that a new file has no gap.
        const std::int64_t blocksBegin = CalculateLayout().headerSize;
        if (kFileHeaderSize + std::ssize(area) < blocksBegin) {
            area.resize(static_cast<std::size_t>(blocksBegin - kFileHeaderSize));
        }
        WritePiece(write, kFileHeaderSize, area);
    }
    WriteBuffers(write);
}

void TDOVUDUBufferedFile::ChangesWritten() {
    if (HasChanges()) {
        lastWritten_.swap(beingWritten_);
        sizeOnDisk_ = GetFileSize();
    }
    cache_.MarkAllClean();
    headerDirty_ = definitionsDirty_ = headerMade_ = versionDamaged_ = false;
    raisedFrom_.reset();
}

void TDOVUDUBufferedFile::RepairBlockCount(RepairLog& log, const char* misalignedText, const char* countText) {
    const Layout layout = CalculateLayout();
    const std::int64_t bytes = std::max<std::int64_t>(file_.GetSize() - layout.headerSize, 0);
    const int blockSize = std::max(layout.blockSize, 1);
    const auto count = static_cast<std::int32_t>(std::min<std::int64_t>(bytes / blockSize, kMaximumNumRecords));
    if (bytes % blockSize != 0 && log.Fault(misalignedText)) {
        SetFileSize(layout.headerSize + std::int64_t{count} * blockSize);
    }
    if (BlocksUsed() != count && log.Fault(countText)) {
        common_.nextEnding = count + 1;
        headerDirty_ = true;
    }
}

}  // namespace dovudu
