// The journal's file: the one a session takes and writes its commits into, and those that others left.

#include <array>
#include <cctype>
#include <exception>
#include <optional>
#include <string_view>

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

// The file stays, retired, for the next session that writes here. Its retiring goes to the disk first, after the files
// of its commits that asked no flush, and then the file says so, so that no commit of another session syncs it for this
// one (SyncRetirements). A failure is let go: the file then does not say so, and the next commit that needs it on the
// disk syncs it.
CommitJournal::~CommitJournal() {
    if (root_.empty()) {
        return;
    }
    try {
        if (retiredUnsynced_) {
            SyncUnsyncedFiles();
            file_.Flush();
        }
        std::array<Byte, kFrameHeaderSize> closed{};
        WriteLE<std::uint32_t>(&closed[sizeof(std::int32_t)], kJournalClosed);
        file_.WriteAt(0, closed);
    } catch (const std::exception&) {
    }
}

std::uint64_t CommitJournal::RetirementBitOf(std::string_view root) {
    std::uint32_t hash = 2166136261U;
    for (const char c : root) {
        hash = (hash ^ static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(c)))) * 16777619U;
    }
    return std::uint64_t{1} << (hash % 64);
}

FileName CommitJournal::NameOf(const std::string& root) const {
    return {.path = folder_ + root + std::string(kJournalExtension), .inMemory = inMemory_, .ownFile = true};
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
    synced_ = toDisk;
    if (toDisk) {
        file_.Flush();
    }
}

void CommitJournal::SyncUnsyncedFiles() {
    SyncFiles(unsyncedFiles_);
}

namespace {

// What a commit that goes to the disk does with another journal that the retirement marks of its tables name.
enum class OtherJournal { Passed, Synced, SyncByName };

// A journal retired without a sync, which a loss of power would bring back live, is put back over whatever later
// commits of its tables left, this one too. Its writer's session, while open, has the file alone: it is synced by name.
// One that has gone and said that its retiring is on the disk is passed over; one that has gone without, a process
// that was killed, is synced once, and then says so.
OtherJournal SyncOther(const FileName& name) {
    TDOVUDUEngineFile file;
    if (const std::error_code error = file.TryOpenFile(name, FileAccess::Shared)) {
        return error == std::errc::no_such_file_or_directory ? OtherJournal::Passed : OtherJournal::SyncByName;
    }
    std::array<Byte, kFrameHeaderSize> header{};
    const std::size_t read = file.ReadSomeAt(0, header);
    const bool retired = read < header.size() || ReadLE<std::int32_t>(header.data()) <= 0;
    if (retired && ReadLE<std::uint32_t>(&header[sizeof(std::int32_t)]) == kJournalClosed) {
        return OtherJournal::Passed;
    }
    file.Flush();
    if (retired && read == header.size()) {
        std::array<Byte, kFrameHeaderSize> closed{};
        WriteLE<std::uint32_t>(&closed[sizeof(std::int32_t)], kJournalClosed);
        file.WriteAt(0, closed);
    }
    return OtherJournal::Synced;
}

}  // namespace

// On this machine's disk a commit that asks no flush retires its journal without a sync: should the power go before
// the system writes that, the journal is found live. So a commit that goes to the disk brings to the disk the journals
// that the retirement marks of its tables name, side by side with its own retiring, once its tables' files are there
// with what those commits wrote: such a journal found live after a loss is of a commit that is on the disk whole, under
// a later one that stands (journal.h, rule 4). A commit that asks no flush may itself be lost, and syncs nothing.
// What another workstation's system holds of its own, no sync here can reach: it brings its retirings to the disk
// itself (Retire).
void CommitJournal::SyncRetirements(std::uint64_t retired) {
    std::vector<FileName> others;
    if (retired != 0) {
        for (const std::string& root : GetFileNames(folder_, inMemory_, kJournalExtension)) {
            if (!SameText(root, root_) && (RetirementBitOf(root) & retired) != 0) {
                others.push_back(NameOf(root));
            }
        }
    }
    std::vector<std::function<void()>> jobs;
    std::vector<std::exception_ptr> failures(others.size() + 1);
    for (std::size_t i = 0; i < others.size(); ++i) {
        jobs.emplace_back([&, i] {
            try {
                if (SyncOther(others[i]) == OtherJournal::SyncByName) {
                    SyncFile(others[i]);
                }
            } catch (...) {
                failures[i] = std::current_exception();
            }
        });
    }
    jobs.emplace_back([&] {
        try {
            file_.Flush();
        } catch (...) {
            failures.back() = std::current_exception();
        }
    });
    RunSideBySide(jobs);
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

// Each journal is looked at shared, beside whoever settles it, and is made this session's alone only once it reads as
// retired: a look holds no journal alone for a moment, which would tell a session that settles a dead writer's
// journal under its tables' write locks that a live writer has it (rule 3), and would refuse that session's retiring.
// Nobody can make a journal live while this session has it open, since its writer has it alone.
void CommitJournal::TakeFile() {
    for (const std::string& root : GetFileNames(folder_, inMemory_, kJournalExtension)) {
        if (!file_.TryOpenFile(NameOf(root), FileAccess::Shared)) {
            // A damaged one stays as it is, for whoever looks into it; one whose checksum does not hold, for whoever
            // locks its tables to tell whether its commit had begun.
            if (const JournalRead read = ReadJournal(file_);
                !read.content && !read.damaged && !read.unchecked && file_.TakeAlone()) {
                root_ = root;
                size_ = file_.GetSize();
                onThisMachine_ = file_.OnThisMachine();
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
// short, as unfinished; a synced commit stands either way, until a later commit of its tables writes them: so the
// retiring of a synced commit goes to the disk before its locks are let go. Where another machine's system may hold the
// retiring when the power goes, no commit here can bring it to the disk first: it goes there too.
bool CommitJournal::Retire(bool toDisk, std::uint64_t retired, std::vector<FileName> written) {
    const std::array<Byte, kFrameHeaderSize> zeros{};
    file_.WriteAt(0, zeros);
    CutBack(file_, size_);
    size_ = std::min(size_, kJournalKept);
    toDisk |= synced_ || !onThisMachine_;
    if (toDisk) {
        if (!synced_) {
            SyncUnsyncedFiles();
        }
        SyncRetirements(retired);
        unsyncedFiles_.clear();
    } else {
        for (FileName& name : written) {
            if (std::ranges::none_of(unsyncedFiles_, [&](const FileName& known) { return known.path == name.path; })) {
                unsyncedFiles_.push_back(std::move(name));
            }
        }
    }
    retiredUnsynced_ = !toDisk;
    return toDisk;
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
        // The session whose journal it is has it alone, or it has gone; any other failure may hide a commit to put
        // back. Only that session has a journal alone (CommitJournal::TakeFile), and its commit holds the write locks
        // of the tables that it names: so under a table's write lock none held alone is live with that table.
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

std::optional<std::uint32_t> StampBefore(const JournalContent& content, std::string_view table) {
    for (const JournalImage& image : content.images) {
        const JournalFile& file = content.files[image.file];
        if (file.dataFile && image.offset == 0 && image.before.size() >= sizeof(std::uint32_t) &&
            SameText(file.table, table)) {
            return ReadLE<std::uint32_t>(image.before.data());
        }
    }
    return std::nullopt;
}

// An emptying starts the stamp again, but goes to the disk and retires its journal with a sync: no journal of the
// table from before it is found live after a loss of power beside one from after it.
std::vector<LeftJournalOf> LeftJournalsOf(const std::string& folder, bool inMemory, std::string_view table,
                                          std::string_view own) {
    std::vector<LeftJournalOf> left;
    for (const std::string& root : GetFileNames(folder, inMemory, kJournalExtension)) {
        if (SameText(root, own)) {
            continue;
        }
        const LeftJournal read = ReadLeftJournal(
            {.path = folder + root + std::string(kJournalExtension), .inMemory = inMemory, .ownFile = true});
        const JournalContent* const content = read.content     ? &*read.content
                                              : read.unchecked ? &*read.unchecked
                                                               : nullptr;
        if (read.Holds(table) || (content && content->Names(table))) {
            left.push_back({root, content ? StampBefore(*content, table) : std::nullopt});
        }
    }
    std::ranges::stable_sort(left, std::ranges::greater{}, &LeftJournalOf::stamp);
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
