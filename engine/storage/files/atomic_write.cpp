#include "engine/storage/files/atomic_write.h"

#include <algorithm>
#include <cstring>
#include <exception>
#include <functional>
#include <ranges>

#include "engine/base/paths.h"
#include "engine/storage/files/framing.h"
#include "engine/storage/files/side_by_side.h"
#include "engine/storage/format/file_headers.h"

namespace dovudu {
namespace {

// A write longer than this asks for the size of the file before reading what it overwrites.
constexpr std::size_t kLongWrite = 16 * 1024;

// While putting things back, the failure that made it necessary is the one to report, and each further step is
// still worth trying. Answers whether the step succeeded.
template <typename Step>
bool Attempt(Step step) noexcept {
    try {
        step();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// Most writes change a few bytes of a block, and the system's work grows with what it is given. Some change nothing:
// an index page that loses a key and takes it back elsewhere below it may end as it was, and is not written again.
ConstByteSpan ChangedPart(ConstByteSpan bytes, const Byte* old) {
    constexpr std::size_t kStep = 256;
    while (bytes.size() > kStep && std::memcmp(bytes.data(), old, kStep) == 0) {
        bytes = bytes.subspan(kStep);
        old += kStep;
    }
    while (bytes.size() > kStep && std::memcmp(bytes.last(kStep).data(), old + bytes.size() - kStep, kStep) == 0) {
        bytes = bytes.first(bytes.size() - kStep);
    }
    return std::memcmp(bytes.data(), old, bytes.size()) == 0 ? bytes.first(0) : bytes;
}

// The system keeps a file that was written in long runs in pages of up to some megabytes, and where a later commit
// changes a few bytes of such a page, counts the whole of it as changed and written. A table written a page at a time
// stays in pages of 4 KB, which the scattered writes of later commits change one by one.
void WriteInPages(TDOVUDUEngineFile& file, std::int64_t offset, ConstByteSpan bytes) {
    constexpr std::int64_t kPage = 4096;
    while (!bytes.empty()) {
        const auto size = std::min(bytes.size(), static_cast<std::size_t>(kPage - offset % kPage));
        file.WriteAt(offset, bytes.first(size));
        bytes = bytes.subspan(size);
        offset += static_cast<std::int64_t>(size);
    }
}

}  // namespace

AtomicWrite::~AtomicWrite() {
    bool restored = true;
    for (const Change& change : std::span(changes_).first(made_) | std::views::reverse) {
        if (change.old.size() < change.bytes.size()) {
            restored &=
                Attempt([&] { change.file->SetSize(change.offset + static_cast<std::int64_t>(change.old.size())); });
        }
        restored &= Attempt([&] { change.file->WriteAt(change.offset, change.old); });
    }
    // What was put back reaches the disk before the retiring does, that of a commit that asked no flush too.
    if (flushing_ || journalLive_) {
        restored &= Attempt([&] { FlushFiles(); });
    }
    // Put back, the tables have their update stamps from before again, so that other sessions take them for unchanged,
    // and their next commits bring nothing of this one to the disk: its retiring goes there before its locks go, lest a
    // loss of power bring its journal back live, to be put back over those commits.
    if (journalLive_) {
        if ((cutting_ && flushing_) || !restored || !Attempt([&] { journal_->Retire(true); })) {
            // Its marks stay, for whoever next locks its tables.
            journal_->Abandon();
            return;
        }
    }
    ClearUnderWay();
    if (marks_) {
        marks_->Clear();
    }
}

void AtomicWrite::BeginTable(std::string_view tableName, const TDOVUDUEngineFile& dataFile) {
    table_ = tableName;
    dataFile_ = &dataFile;
}

// Only the files of the journal's own folder, which every workstation sees under the same names, go into it.
int AtomicWrite::JournalFileOf(TDOVUDUEngineFile& file, std::int64_t oldSize) {
    if (!journal_ || table_.empty() || file.Name().inMemory) {
        return -1;
    }
    const auto known = std::ranges::find(journaled_, &file);
    std::size_t index = known - journaled_.begin();
    if (known == journaled_.end()) {
        const std::string_view path = file.Name().path;
        if (ExtractFilePath(path) != journal_->Folder()) {
            return -1;
        }
        journaled_.push_back(&file);
        if (&file == dataFile_) {
            dataFiles_.push_back(&file);
        }
        journalFiles_.push_back({.name = std::string(ExtractFileName(path)),
                                 .table = std::string(table_),
                                 .dataFile = &file == dataFile_,
                                 .lengthBefore = 0});
    }
    if (oldSize >= 0) {
        std::int64_t& size = journalFiles_[index].oldSize;
        size = size < 0 ? oldSize : std::min(size, oldSize);
    }
    return static_cast<int>(index);
}

AtomicWrite::Reach* AtomicWrite::ReachOf(const TDOVUDUEngineFile& file) {
    if (!reaches_.empty() && reaches_.back().file == &file) {
        return &reaches_.back();
    }
    const auto found = std::ranges::find(reaches_, &file, &Reach::file);
    return found == reaches_.end() ? nullptr : &*found;
}

bool AtomicWrite::OverlapsPending(const TDOVUDUEngineFile& file, std::int64_t offset, std::size_t size) {
    const Reach* const reach = ReachOf(file);
    if (!reach || offset >= reach->end) {
        return false;
    }
    return std::ranges::any_of(changes_, [&](const Change& change) {
        return change.file == &file && change.offset < offset + static_cast<std::int64_t>(size) &&
               offset < change.offset + static_cast<std::int64_t>(change.bytes.size());
    });
}

void AtomicWrite::Write(TDOVUDUEngineFile& file, std::int64_t offset, ConstByteSpan bytes, ConstByteSpan present) {
    Bytes old;
    if (present.size() == bytes.size()) {
        old.assign(present.begin(), present.end());
    } else {
        // A long write mostly goes past the end of the file, where there is nothing to read or put back: room for all
        // of it, zeroed and given up unused, cost more than asking for the size.
        std::size_t readable = bytes.size();
        if (readable > kLongWrite) {
            readable =
                static_cast<std::size_t>(std::clamp<std::int64_t>(file.GetSize() - offset, 0, std::ssize(bytes)));
        }
        old.resize(readable);
        old.resize(readable > 0 ? file.ReadSomeAt(offset, old) : 0);
    }
    const bool extends = old.size() < bytes.size();
    // What an earlier write of this group will leave there is not yet in the file to compare with.
    const ConstByteSpan changed =
        extends || OverlapsPending(file, offset, bytes.size()) ? bytes : ChangedPart(bytes, old.data());
    if (changed.empty()) {
        return;
    }
    const std::size_t skipped = changed.data() - bytes.data();
    const std::int64_t at = offset + static_cast<std::int64_t>(skipped);
    if (skipped > 0 || changed.size() < old.size()) {
        old = Bytes(old.begin() + skipped, old.begin() + skipped + std::min(changed.size(), old.size() - skipped));
    }
    const int journalFile = JournalFileOf(file, extends ? offset + static_cast<std::int64_t>(old.size()) : -1);
    // How far the file reached before the commit, as its pieces show. A loss of power may later take an earlier
    // commit's growth of it, and with it some of what this one overwrote: putting it back then leaves that out.
    if (journalFile >= 0 && !old.empty()) {
        std::int64_t& reached = journalFiles_[static_cast<std::size_t>(journalFile)].lengthBefore;
        reached = std::max(reached, at + std::ssize(old));
    }
    const std::int64_t end = at + static_cast<std::int64_t>(changed.size());
    if (Reach* const reach = ReachOf(file)) {
        reach->end = std::max(reach->end, end);
    } else {
        reaches_.push_back({&file, end});
    }
    changes_.push_back({.file = &file,
                        .offset = at,
                        .bytes = Bytes(changed.begin(), changed.end()),
                        .old = std::move(old),
                        .journalFile = journalFile,
                        .header = journalFile >= 0 && &file == dataFile_ && at == 0});
    // The header as it is written keeps the byte of the commit under way set, until the journal is retired; what it
    // overwrote, and what is put back, has it as it was.
    Change& change = changes_.back();
    if (journalFile >= 0 && &file == dataFile_ && change.offset <= static_cast<std::int64_t>(kCommitUnderWayOffset) &&
        change.offset + std::ssize(change.bytes) > static_cast<std::int64_t>(kCommitUnderWayOffset)) {
        change.bytes[kCommitUnderWayOffset - static_cast<std::size_t>(change.offset)] = 1;
        change.underWay = true;
    }
}

// One write of a byte each, before the journal is written, so that no table of the commit can be read or written by
// a session of another lock file while the journal may be live without that session's seeing it. Not synced: after a
// loss of power, opening a table looks for its journals whatever its files say.
void AtomicWrite::MarkUnderWay() {
    constexpr Byte kSet[] = {1};
    for (TDOVUDUEngineFile* file : dataFiles_) {
        underWay_.push_back(file);
        file->WriteAt(kCommitUnderWayOffset, kSet);
    }
}

// Once the journal is retired, before the locks go. A failure is let go: a byte left set only costs the next who
// locks the table a look at the journals.
void AtomicWrite::ClearUnderWay() noexcept {
    constexpr Byte kClear[] = {0};
    for (TDOVUDUEngineFile* file : std::exchange(underWay_, {})) {
        Attempt([&] { file->WriteAt(kCommitUnderWayOffset, kClear); });
    }
}

// The byte of a commit under way is summed as the commit found it, as whoever judges the journal reads it.
std::uint32_t AtomicWrite::AfterSum(const Change& change) {
    if (!change.underWay) {
        return FrameChecksum(change.bytes);
    }
    Bytes bytes = change.bytes;
    const auto at = kCommitUnderWayOffset - static_cast<std::size_t>(change.offset);
    bytes[at] = at < change.old.size() ? change.old[at] : Byte{0};
    return FrameChecksum(bytes);
}

// Only a commit that goes to the disk can be found whole after a loss of power, and needs the sums of all it writes.
Bytes AtomicWrite::JournalOfChanges(bool toDisk) const {
    std::vector<JournalPiece> pieces;
    pieces.reserve(changes_.size());
    for (const Change& change : changes_) {
        if (change.journalFile >= 0) {
            pieces.push_back({.file = static_cast<std::uint16_t>(change.journalFile),
                              .offset = change.offset,
                              .length = static_cast<std::uint32_t>(change.bytes.size()),
                              .before = change.old,
                              .afterSum = toDisk || change.header ? AfterSum(change) : 0});
        }
    }
    return EncodeJournal(journalFiles_, pieces, toDisk);
}

void AtomicWrite::Complete(bool toDisk) {
    // Should a write fail, what was put back must reach the disk before the journal is retired.
    flushing_ = toDisk;
    std::uint64_t retired = 0;
    bool earlier = false;
    if (!journalFiles_.empty()) {
        if (marks_) {
            marks_->Set();
        }
        journalLive_ = true;
        retired = toDisk && marks_ ? marks_->Retirements() : 0;
        earlier = toDisk && (retired != 0 || journal_->RetiredUnsynced());
        MarkUnderWay();
        journal_->Begin(JournalOfChanges(toDisk), toDisk);
    }
    for (const std::function<void()>& look : std::exchange(looks_, {})) {
        look();
    }
    // What the commits before it that asked no flush wrote into the files of its tables reaches the disk with its own
    // writes, before their retirings count.
    if (toDisk) {
        WriteAndFlushFiles(earlier);
    } else {
        // A failed write may have made a part of itself, which is put back with the rest.
        while (made_ < changes_.size()) {
            const Change& change = changes_[made_++];
            WriteInPages(*change.file, change.offset, change.bytes);
        }
    }
    const bool cuts = !cuts_.empty();
    if (cuts) {
        // Putting the headers back over a file that is cut would give it blocks that are gone: the writes stand now.
        cutting_ = true;
        changes_.clear();
        made_ = 0;
        std::vector<TDOVUDUEngineFile*> cut;
        for (const auto& [file, size] : cuts_) {
            file->SetSize(size);
            cut.push_back(file);
        }
        if (toDisk) {
            FlushTogether(cut);
        }
        cuts_.clear();
        cutting_ = false;
    }
    if (journalLive_) {
        // A table without marks would leave nothing to tell the next commit of it that goes to the disk. A commit
        // that asked no flush brings its files there before its retiring.
        const bool syncRetiring = toDisk || !marks_ || !marks_->EveryTable() || !journal_->OnThisMachine();
        if (syncRetiring && !toDisk) {
            FlushFiles();
        }
        const bool synced = journal_->Retire(syncRetiring, retired, WrittenFiles());
        journalLive_ = false;
        ClearUnderWay();
        if (marks_) {
            // A commit that went to the disk synced every journal that the marks named.
            if (retired != 0) {
                marks_->ClearRetirements();
            }
            if (!synced) {
                marks_->AddRetirements(journal_->RetirementBit());
            }
            marks_->Clear();
        }
    }
    changes_.clear();
    reaches_.clear();
    made_ = 0;
    flushing_ = false;
}

void AtomicWrite::CutAfterwards(TDOVUDUEngineFile& file, std::int64_t size) {
    cuts_.emplace_back(&file, size);
}

// Each file's writes and then its sync go on a thread of their own, side by side with the other files': the system's
// work of taking the pages, which grows with them, is shared out too. Every change counts as made from the start, since
// any of them may be partly made when another file fails: putting back one that was not made writes what the file
// holds already, as each change's old bytes were read before the first write.
void AtomicWrite::WriteAndFlushFiles(bool withEarlier) {
    made_ = changes_.size();
    std::vector<TDOVUDUEngineFile*> files;
    for (const Change& change : changes_) {
        if (std::ranges::find(files, change.file) == files.end()) {
            files.push_back(change.file);
        }
    }
    const std::size_t written = files.size();
    std::vector<FileName> byName;
    if (withEarlier) {
        for (TDOVUDUEngineFile* file : beside_) {
            if (std::ranges::find(files, file) == files.end()) {
                files.push_back(file);
            }
        }
        for (const FileName& name : journal_->UnsyncedFiles()) {
            if (std::ranges::none_of(files,
                                     [&](const TDOVUDUEngineFile* file) { return file->Name().path == name.path; })) {
                byName.push_back(name);
            }
        }
    }
    const auto writeAndFlush = [&] {
        ForEachTogether(files, [&](TDOVUDUEngineFile& file) {
            const auto writtenFiles = std::span(files).first(written);
            if (std::ranges::find(writtenFiles, &file) != writtenFiles.end()) {
                for (const Change& change : changes_) {
                    if (change.file == &file) {
                        WriteInPages(file, change.offset, change.bytes);
                    }
                }
            }
            file.Flush();
        });
    };
    if (byName.empty()) {
        writeAndFlush();
        return;
    }
    // Files of this session's earlier commits that this one does not have open are synced by name, side by side.
    SyncFiles(byName, writeAndFlush);
}

void AtomicWrite::SyncBeside(TDOVUDUEngineFile& file) {
    if (std::ranges::find(beside_, &file) == beside_.end()) {
        beside_.push_back(&file);
    }
}

std::vector<FileName> AtomicWrite::WrittenFiles() const {
    std::vector<FileName> names;
    for (const Change& change : changes_) {
        if (std::ranges::none_of(names, [&](const FileName& name) { return name.path == change.file->Name().path; })) {
            names.push_back(change.file->Name());
        }
    }
    return names;
}

void AtomicWrite::FlushFiles() {
    std::vector<TDOVUDUEngineFile*> files;
    for (const Change& change : std::span(changes_).first(made_)) {
        if (std::ranges::find(files, change.file) == files.end()) {
            files.push_back(change.file);
        }
    }
    FlushTogether(files);
}

}  // namespace dovudu
