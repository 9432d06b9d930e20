// The journal's file: the one a session takes and writes its commits into, and those that others left.

#include <array>
#include <exception>

#include "engine/base/os.h"
#include "engine/base/text/strings.h"
#include "engine/storage/files/framing.h"
#include "engine/storage/files/journal.h"
#include "engine/storage/files/side_by_side.h"

namespace dovudu {
namespace {

// A journal larger than this is taken as damaged.
constexpr std::int64_t kLargestJournal = std::int64_t{1} << 31;

}  // namespace

// The file stays, retired, for the next session that writes here.
CommitJournal::~CommitJournal() = default;

FileName CommitJournal::NameOf(const std::string& root) const {
    return {folder_ + root + std::string(kJournalExtension), inMemory_};
}

// The file is kept open alone, so that nobody takes a live journal of this session for a dead one. A journal that a
// session before left retired is taken again: its blocks are on the disk already, and a sync writes only the data.
// A journal that grows beyond what the file holds is written to an empty file, so that nothing of an older journal is
// left inside its length, to be read as its own should the file end before the journal does. The emptied file is first
// made longer than the journal, with room for longer ones to come: a write of it cut short then leaves the file longer
// than the journal, which reads as a write that never finished, and the journals that follow seldom outgrow the file,
// each of which costs the sync that follows it the file's blocks anew.
void CommitJournal::Begin(ConstByteSpan bytes, bool toDisk) {
    if (root_.empty()) {
        TakeFile();
    }
    const std::int64_t length = std::ssize(bytes);
    if (length > size_) {
        if (size_ > 0) {
            file_.SetSize(0);
        }
        size_ = std::max(length, std::clamp(2 * length, kJournalRoom, kJournalKept));
        file_.SetSize(size_);
    }
    file_.WriteAt(0, bytes);
    SyncRetirements(toDisk);
    synced_ = toDisk;
}

// On this machine's disk a commit retires its journal without a sync: should the power go before the system writes
// that, the journal is found live, and put back unless every piece of it is as its synced commit wrote it. A later
// commit of its tables would then lose its writes to it, or make a commit that stood look half written. So every
// commit brings those retirings to the disk before it writes a table (journal.h, rule 4). Where nothing can have been
// retired without a sync since the last time, nothing is synced: a session that goes on committing alone pays nothing.
// What another workstation's system holds of its own, no sync here can reach: it brings its retirings to the disk
// itself (Retire).
void CommitJournal::SyncRetirements(bool toDisk) {
    const bool own = toDisk || ownUnsynced_;
    const bool syncOthers = othersUnsynced_;
    if (!own && !syncOthers) {
        return;
    }
    std::vector<FileName> others;
    if (syncOthers) {
        for (const std::string& root : GetFileNames(folder_, inMemory_, kJournalExtension)) {
            if (!SameText(root, root_)) {
                others.push_back(NameOf(root));
            }
        }
    }
    std::vector<std::function<void()>> jobs;
    std::vector<std::exception_ptr> failures(others.size() + 1);
    for (std::size_t i = 0; i < others.size(); ++i) {
        jobs.emplace_back([&, i] {
            try {
                SyncFile(others[i]);
            } catch (...) {
                failures[i] = std::current_exception();
            }
        });
    }
    if (own) {
        jobs.emplace_back([&] {
            try {
                file_.Flush();
            } catch (...) {
                failures.back() = std::current_exception();
            }
        });
    }
    RunSideBySide(jobs);
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
    othersUnsynced_ &= !syncOthers;
    ownUnsynced_ = false;
}

void CommitJournal::TakeFile() {
    for (const std::string& root : GetFileNames(folder_, inMemory_, kJournalExtension)) {
        if (!file_.TryOpenFile(NameOf(root), FileAccess::Exclusive)) {
            // A damaged one stays as it is, for whoever looks into it; one whose checksum does not hold, for whoever
            // locks its tables to tell whether its commit had begun.
            if (const JournalRead read = ReadJournal(file_); !read.content && !read.damaged && !read.unchecked) {
                root_ = root;
                size_ = file_.GetSize();
                onThisMachine_ = file_.OnThisMachine();
                // The session that left it may have retired it without a sync.
                ownUnsynced_ = size_ > 0;
                return;
            }
            file_.CloseFile();
        }
    }
    const std::string prefix = std::to_string(OSGetThreadID()) + "-";
    for (int counter = 0;; ++counter) {
        const std::string root = prefix + std::to_string(counter);
        const std::error_code error = file_.TryOpenFile(NameOf(root), FileAccess::CreateNew);
        if (!error) {
            // A synced journal is no use after a loss of power unless its name is on the disk too.
            SyncFolder(folder_, inMemory_);
            root_ = root;
            size_ = 0;
            onThisMachine_ = file_.OnThisMachine();
            return;
        }
        if (error != std::errc::file_exists && error != std::errc::device_or_resource_busy) {
            RaiseFileError(NameOf(root), error);
        }
    }
}

namespace {

// Only space depends on it, so a failure is let go.
void CutBack(TDOVUDUEngineFile& file, std::int64_t size) noexcept {
    try {
        if (size > kJournalKept) {
            file.SetSize(kJournalKept);
        }
    } catch (const std::exception&) {
    }
}

}  // namespace

// The header is zeroed first. Should the power go before either reaches the disk, the journal reads as live or, cut
// short, as unfinished; a synced commit stands either way. Where another machine's system may hold the retiring when
// the power goes, no commit here can bring it to the disk first: it goes there before the locks are let go.
void CommitJournal::Retire(bool toDisk) {
    const std::array<Byte, kFrameHeaderSize> retired{};
    file_.WriteAt(0, retired);
    CutBack(file_, size_);
    size_ = std::min(size_, kJournalKept);
    toDisk |= !onThisMachine_;
    if (toDisk) {
        file_.Flush();
    }
    ownUnsynced_ = synced_ && !toDisk;
}

void CommitJournal::Abandon() noexcept {
    file_.CloseFile();
    root_.clear();
}

JournalRead ReadJournal(TDOVUDUEngineFile& file) {
    const std::int64_t size = file.GetSize();
    if (size < static_cast<std::int64_t>(kFrameHeaderSize) || size > kLargestJournal) {
        return {};
    }
    std::array<Byte, kFrameHeaderSize> header;
    file.ReadAt(0, header);
    if (ReadLE<std::int32_t>(header.data()) <= 0) {
        return {};
    }
    Bytes bytes(size);
    bytes.resize(file.ReadSomeAt(0, bytes));
    return DecodeJournal(bytes);
}

LeftJournal ReadLeftJournal(const FileName& name) {
    TDOVUDUEngineFile file;
    if (const std::error_code error = file.TryOpenFile(name, FileAccess::Shared)) {
        // Its writer has it, or it has gone; any other failure may hide a commit to put back.
        if (error == std::errc::device_or_resource_busy || error == std::errc::no_such_file_or_directory) {
            return {};
        }
        RaiseFileError(name, error);
    }
    LeftJournal left;
    static_cast<JournalRead&>(left) = ReadJournal(file);
    left.opened = true;
    return left;
}

void RetireLeftJournal(const FileName& name) {
    TDOVUDUEngineFile file(name, FileAccess::Shared);
    const std::array<Byte, kFrameHeaderSize> retired{};
    file.WriteAt(0, retired);
    CutBack(file, file.GetSize());
    file.Flush();
}

void RaiseDamagedJournal(const FileName& name) {
    RaiseError(DOVUDU_HEADERCORRUPT,
               {.databaseName = name.databaseName, .tableName = name.path, .file = EngineFile::Journal});
}

}  // namespace dovudu
