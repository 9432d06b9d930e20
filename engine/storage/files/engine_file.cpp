/*
 * Gives each user of a file an object with its own name, position and region locks, over an open
 * file that the registry may share among several of them. Reads and writes at the position go
 * through those at an offset, which go through Perform; it refuses a closed file and turns system
 * errors into engine errors that name the file. The free functions below work by name, through the
 * registry that the name's inMemory flag selects. Work on several files at once collects the
 * failures and raises the first in list order after all of it has ended.
 */
#include "engine/storage/files/engine_file.h"

#include <algorithm>
#include <cassert>
#include <cerrno>
#include <exception>
#include <functional>
#include <vector>

#include "engine/base/os.h"
#include "engine/base/paths.h"
#include "engine/base/text/strings.h"
#include "engine/storage/files/file_registry.h"
#include "engine/storage/files/side_by_side.h"

namespace dovudu {
namespace {

// A file that belongs to no table is named by its path. EBUSY gets the cause text only where the
// code is DOVUDU_OSEACCES.
[[noreturn]] void RaiseFor(const FileName& name, int code, int systemError = 0) {
    // A conflict with another user of the file, rather than its permissions: what is to be done differs.
    const bool inUse = code == DOVUDU_OSEACCES && systemError == EBUSY;
    RaiseError(code, {.databaseName = name.databaseName,
                      .tableName = name.tableName.empty() ? name.path : name.tableName,
                      .cause = inUse ? std::string(kInUseElsewhere) : std::string(),
                      .osErrorNumber = systemError,
                      .file = name.kind});
}

// Turns a failure of the file system into `failureCode`, or into the code that matches it when that is DOVUDU_NONE.
template <typename Operation>
auto Translated(const FileName& name, int failureCode, Operation operation) {
    // Only std::system_error is caught; an exception of an unrelated type passes through
    // unchanged.
    try {
        return operation();
    } catch (const std::system_error& error) {
        const int systemError = error.code().value();
        RaiseFor(name, failureCode != DOVUDU_NONE ? failureCode : OSNativeError(systemError), systemError);
    }
}

}  // namespace

void RaiseFileError(const FileName& name, std::error_code error) {
    if (error == FileRefusal::NotOwnPlainFile) {
        RaiseError(DOVUDU_OSEACCES,
                   {.databaseName = name.databaseName,
                    .tableName = name.path,
                    .cause = "it is a link, or not a plain file of its own; nothing was done through it - a folder "
                             "copied with links (cp -al) is mended by a copy without them"});
    }
    RaiseFor(name, OSNativeError(error.value()), error.value());
}

template <typename Operation>
auto TDOVUDUEngineFile::Perform(int failureCode, Operation operation) {
    // A closed file raises the same code as a failed operation, with no system error number, so
    // callers need no check of their own.
    if (!file_) {
        Raise(failureCode);
    }
    return Translated(name_, failureCode, [&] { return operation(file_->Content()); });
}

void TDOVUDUEngineFile::Raise(int code) const {
    RaiseFor(name_, code);
}

std::error_code TDOVUDUEngineFile::TryOpenFile(FileName name, FileAccess access) {
    // Has to come before name_ changes: closing picks the registry by the old name's inMemory
    // flag.
    CloseFile();
    name_ = std::move(name);
    position_ = 0;
    try {
        // Assigned only once the registry has opened the file. After a failure the object stays
        // closed, but already bears the new name.
        file_ = &FileRegistry::Of(name_.inMemory).OpenFile(name_.path, access, name_.ownFile);
        return {};
    } catch (const std::system_error& error) {
        return error.code();
    }
}

void TDOVUDUEngineFile::OpenFile(FileName name, FileAccess access) {
    if (const std::error_code error = TryOpenFile(std::move(name), access)) {
        // The parameter has been moved from; name_ holds the name even though opening failed.
        RaiseFileError(name_, error);
    }
}

void TDOVUDUEngineFile::OpenAsWell(const TDOVUDUEngineFile& other) {
    // Passing the object itself would close the very file that is to be shared.
    assert(other.file_ != nullptr && &other != this);
    CloseFile();
    name_ = other.name_;
    position_ = 0;
    // The registry gets the open file itself, not its path. The position starts at 0 and is not
    // shared, and region locks are taken under each object's own address.
    file_ = &FileRegistry::Of(name_.inMemory).AddUser(*other.file_);
}

bool TDOVUDUEngineFile::TakeAlone() {
    assert(file_ != nullptr);
    return Translated(name_, DOVUDU_NONE, [&] { return FileRegistry::Of(name_.inMemory).TakeAlone(*file_); });
}

void TDOVUDUEngineFile::CloseFile() noexcept {
    // While file_ is still set, since the locks are found through it. Other users may keep the
    // file open, so this object's regions are given back explicitly.
    UnlockAllRegions();
    watched_ = nullptr;
    watchedSize_ = 0;
    if (file_) {
        // The pointer is cleared before the registry is called, so closing a second time does
        // nothing.
        FileRegistry::Of(name_.inMemory).CloseFile(*std::exchange(file_, nullptr));
    }
}

void TDOVUDUEngineFile::MarkTemporary() {
    assert(file_);
    file_->MarkTemporary();
}

void TDOVUDUEngineFile::Rename(const std::string& newPath) {
    if (!file_) {
        Raise(DOVUDU_OSENOENT);
    }
    Translated(name_, DOVUDU_NONE, [&] { FileRegistry::Of(name_.inMemory).RenameOpenFile(*file_, newPath); });
    // Reached only when the rename succeeded; a failure raises above and leaves the old path.
    name_.path = newPath;
}

bool TDOVUDUEngineFile::ReadOnly() const {
    return file_ && file_->Content().ReadOnly();
}

bool TDOVUDUEngineFile::MarkedReadOnly() const {
    return file_ && file_->Content().MarkedReadOnly();
}

std::size_t TDOVUDUEngineFile::ReadSomeAt(std::int64_t offset, ByteSpan target) {
    if (offset < 0) {
        Raise(DOVUDU_READERR);
    }
    return Perform(DOVUDU_READERR, [&](OSFile& file) { return file.Read(offset, target); });
}

void TDOVUDUEngineFile::ReadAt(std::int64_t offset, ByteSpan target) {
    // A short read is an error here, while ReadSomeAt hands the count to the caller.
    if (ReadSomeAt(offset, target) != target.size()) {
        Raise(DOVUDU_READERR);
    }
}

void TDOVUDUEngineFile::WriteAt(std::int64_t offset, ConstByteSpan source) {
    Perform(DOVUDU_WRITEERR, [&](OSFile& file) { file.Write(offset, source); });
}

std::int64_t TDOVUDUEngineFile::GetSize() {
    return Perform(DOVUDU_READERR, [](OSFile& file) { return file.Size(); });
}

void TDOVUDUEngineFile::SetSize(std::int64_t size) {
    Perform(DOVUDU_WRITEERR, [&](OSFile& file) { file.SetSize(size); });
}

void TDOVUDUEngineFile::Flush() {
    Perform(DOVUDU_WRITEERR, [](OSFile& file) { file.Flush(); });
}

bool TDOVUDUEngineFile::WaitsForDisk() const {
    return file_ && file_->Content().WaitsForDisk();
}

bool TDOVUDUEngineFile::OnThisMachine() const {
    return file_ && file_->Content().OnThisMachine();
}

bool TDOVUDUEngineFile::IsAtItsName() const {
    return file_ && file_->Content().IsAt(file_->Path());
}

std::optional<std::int64_t> TDOVUDUEngineFile::SizeAtItsName() {
    if (!file_) {
        return std::nullopt;
    }
    return Perform(DOVUDU_READERR, [&](OSFile& file) { return file.SizeAt(file_->Path()); });
}

// Again where a watched file was found cut since: it may be this one.
const Byte* TDOVUDUEngineFile::WatchAtFirst(std::size_t size) {
    // Noted before the watch is asked for, so that a loss during the call is not taken for one
    // already seen.
    lostWatchesSeen_ = LostWatches();
    const Byte* const watched = file_ ? file_->Content().Watch(size) : nullptr;
    // Where both are null, the fields already say that nothing is watched, and they are left
    // untouched.
    if (watched != nullptr || watched_ != nullptr) {
        watched_ = watched;
        watchedSize_ = watched ? size : 0;
    }
    return watched;
}

void FlushTogether(std::span<TDOVUDUEngineFile* const> files) {
    // Each thread hands its own file's pages to the disk: the system's work of sending them, which grows with the
    // pages, is then shared out rather than done file by file before the first thread starts.
    ForEachTogether(files, [](TDOVUDUEngineFile& file) { file.Flush(); });
}

// Files that wait for the disk are worked on side by side, the others at once on the calling
// thread. `work` must therefore bear being called from several threads at a time. A failure stops
// no other file: if the second and third of three fail, all three are tried and the second's
// failure is raised.
void ForEachTogether(std::span<TDOVUDUEngineFile* const> files, const std::function<void(TDOVUDUEngineFile&)>& work) {
    std::vector<std::exception_ptr> failures(files.size());
    std::vector<std::function<void()>> onDisk;
    for (std::size_t i = 0; i < files.size(); ++i) {
        // Each job writes only the failure slot of its own index, so the slots need no lock. The
        // job holds references to this function's locals, which must outlive the jobs that
        // RunSideBySide runs.
        auto job = [&files, &failures, &work, i]() noexcept {
            try {
                work(*files[i]);
            } catch (...) {
                failures[i] = std::current_exception();
            }
        };
        if (files[i]->WaitsForDisk()) {
            onDisk.emplace_back(std::move(job));
        } else {
            job();
        }
    }
    RunSideBySide(onDisk);
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

void TDOVUDUEngineFile::Read(ByteSpan target) {
    ReadAt(position_, target);
    // Moved only after the read succeeded, so a failed Read leaves the position where it was.
    // Write does the same.
    position_ += std::ssize(target);
}

std::size_t TDOVUDUEngineFile::ReadSome(ByteSpan target) {
    const std::size_t count = ReadSomeAt(position_, target);
    position_ += static_cast<std::int64_t>(count);
    return count;
}

void TDOVUDUEngineFile::Write(ConstByteSpan source) {
    WriteAt(position_, source);
    position_ += std::ssize(source);
}

std::string TDOVUDUEngineFile::ReadString() {
    // The parentheses make a buffer of that many bytes; braces would make a single byte holding
    // the length.
    Bytes text(ReadValue<Byte>());
    Read(text);
    return std::string(AsText(text));
}

void TDOVUDUEngineFile::WriteString(std::string_view text) {
    // The length is stored in one byte, so a text of 300 bytes is written as its first 255,
    // without an error.
    text = text.substr(0, UINT8_MAX);
    WriteValue<Byte>(static_cast<Byte>(text.size()));
    Write(AsBytes(text));
}

bool TDOVUDUEngineFile::LockRegion(std::int64_t offset, std::int64_t length) {
    // The region is held in the name of this object, which is how UnlockRegion and
    // UnlockAllRegions find it again. On a closed file the answer is false.
    return file_ && Translated(name_, DOVUDU_NONE, [&] { return file_->Lock(this, offset, length); });
}

bool TDOVUDUEngineFile::UnlockRegion(std::int64_t offset) noexcept {
    return file_ && file_->Unlock(this, offset);
}

void TDOVUDUEngineFile::UnlockAllRegions() noexcept {
    if (file_) {
        file_->UnlockAll(this);
    }
}

bool FileExists(const FileName& name) {
    return FileRegistry::Of(name.inMemory).FileExists(name.path);
}

bool IsLink(const FileName& name) {
    return FileRegistry::Of(name.inMemory).IsLink(name.path);
}

void DeleteFile(const FileName& name) {
    Translated(name, DOVUDU_NONE, [&] { FileRegistry::Of(name.inMemory).DeleteFile(name.path); });
}

void DeleteFileIfExists(const FileName& name) {
    if (FileExists(name)) {
        DeleteFile(name);
    }
}

void DiscardFile(const FileName& name) noexcept {
    FileRegistry::Of(name.inMemory).DiscardFile(name.path);
}

void RenameFile(const FileName& name, const std::string& newPath) {
    Translated(name, DOVUDU_NONE, [&] { FileRegistry::Of(name.inMemory).RenameFile(name.path, newPath); });
}

void SyncFile(const FileName& name) {
    Translated(name, DOVUDU_WRITEERR, [&] {
        try {
            FileRegistry::Of(name.inMemory).SyncFile(name.path);
        } catch (const std::system_error& error) {
            // A file that is gone has nothing left to sync and counts as done. Other errors go on
            // to Translated and are raised as DOVUDU_WRITEERR.
            if (error.code() != std::errc::no_such_file_or_directory) {
                throw;
            }
        }
    });
}

void SyncFiles(std::span<const FileName> names, const std::function<void()>& beside) {
    std::vector<std::function<void()>> jobs;
    // One slot more than there are names, for `beside`. With three names, slots 0 to 2 are the
    // files' and slot 3 is its own, so a file's failure is raised ahead of one from `beside`.
    std::vector<std::exception_ptr> failures(names.size() + 1);
    for (std::size_t i = 0; i <= names.size(); ++i) {
        if (i == names.size() && !beside) {
            break;
        }
        // The index is captured by value because the loop has moved on by the time the job runs.
        jobs.emplace_back([&, i] {
            try {
                if (i < names.size()) {
                    SyncFile(names[i]);
                } else {
                    beside();
                }
            } catch (...) {
                failures[i] = std::current_exception();
            }
        });
    }
    RunSideBySide(jobs);
    for (const std::exception_ptr& failure : failures) {
        if (failure) {
            std::rethrow_exception(failure);
        }
    }
}

void SyncFolder(const std::string& folder, bool inMemory) {
    Translated({folder, inMemory}, DOVUDU_WRITEERR, [&] { FileRegistry::Of(inMemory).SyncFolder(folder); });
}

std::vector<std::string> GetFileNames(const std::string& folder, bool inMemory, std::string_view extension) {
    std::vector<std::string> names;
    for (const std::string& name : FileRegistry::Of(inMemory).List(folder)) {
        if (SameText(ExtractFileExt(name), extension)) {
            names.push_back(ExtractFileRoot(name));
        }
    }
    // Compared by their upper-case forms, while the names returned keep their own case.
    std::ranges::sort(names, {}, UpperCase);
    return names;
}

std::string ReserveTempFileName(const std::string& folder, bool inMemory, std::string_view extension,
                                std::string_view stem, const std::function<void(const std::string&)>& beforeMaking) {
    constexpr std::size_t kThreadDigits = 5;
    // With the stem "T" and thread 1234567, the names tried are T123450, T123451 and so on.
    // Threads whose numbers begin with the same five digits share a prefix, so the name alone does
    // not keep them apart.
    const std::string prefix = std::string(stem) + std::to_string(OSGetThreadID()).substr(0, kThreadDigits);
    for (int counter = 0;; ++counter) {
        const std::string root = prefix + std::to_string(counter);
        const FileName name{folder + root + std::string(extension), inMemory};
        if (beforeMaking) {
            // Called ahead of every attempt, so it may hear names that then turn out to be taken.
            beforeMaking(root);
        }
        // Making the file is what reserves the name: CreateNew refuses one that exists, which
        // leaves no gap between a check and the making. A name that is taken or busy leads to the
        // next counter; other errors are raised, since they could otherwise repeat without end.
        const std::error_code error = TDOVUDUEngineFile().TryOpenFile(name, FileAccess::CreateNew);
        if (!error) {
            return root;
        }
        if (error != std::errc::file_exists && error != std::errc::device_or_resource_busy) {
            RaiseFileError(name, error);
        }
    }
}

}  // namespace dovudu
