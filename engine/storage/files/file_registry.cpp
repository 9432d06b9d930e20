#include "engine/storage/files/file_registry.h"

#include "engine/base/paths.h"
#include "engine/base/text/strings.h"

namespace dovudu {
namespace {

[[noreturn]] void Fail(std::errc error) {
    throw std::system_error(std::make_error_code(error));
}

}  // namespace

bool TDOVUDUFile::Lock(const void* owner, std::int64_t offset, std::int64_t length) {
    const std::scoped_lock lock(lockMutex_);
    const auto next = locks_.lower_bound(offset);
    const bool overlapsNext = next != locks_.end() && next->first - offset < length;
    const bool overlapsPrevious = next != locks_.begin() && offset - prev(next)->first < prev(next)->second.length;
    if (overlapsNext || overlapsPrevious || !file_->Lock(offset, length)) {
        return false;
    }
    locks_.emplace_hint(next, offset, LockedRange{length, owner});
    return true;
}

bool TDOVUDUFile::Unlock(const void* owner, std::int64_t offset) {
    const std::scoped_lock lock(lockMutex_);
    const auto found = locks_.find(offset);
    if (found == locks_.end() || found->second.owner != owner) {
        return false;
    }
    const std::int64_t length = found->second.length;
    locks_.erase(found);
    return file_->Unlock(offset, length);
}

void TDOVUDUFile::UnlockAll(const void* owner) {
    const std::scoped_lock lock(lockMutex_);
    std::erase_if(locks_, [&](const auto& range) {
        if (range.second.owner == owner) {
            file_->Unlock(range.first, range.second.length);
        }
        return range.second.owner == owner;
    });
}

// Neither is ever destroyed: tables may still be closing while the program ends.
FileRegistry& FileRegistry::Disk() {
    static auto& registry = *new FileRegistry(false);
    return registry;
}

FileRegistry& FileRegistry::Memory() {
    static auto& registry = *new FileRegistry(true);
    return registry;
}

std::string FileRegistry::Resolve(const std::string& path) {
    if (memory_ || Files().Exists(path)) {
        return path;
    }
    return ResolveByCase(path);
}

std::string FileRegistry::ResolveByCase(const std::string& path) {
    const std::string folder(ExtractFilePath(path));
    const std::string_view wanted = ExtractFileName(path);
    for (const std::string& name : Files().List(folder)) {
        if (SameText(name, wanted)) {
            return folder + name;
        }
    }
    return path;
}

std::string FileRegistry::KeyOf(const std::string& resolvedPath) const {
    return memory_ ? UpperCase(resolvedPath) : resolvedPath;
}

void FileRegistry::RequireUnused(const std::string& resolvedPath) const {
    if (openFiles_.contains(KeyOf(resolvedPath))) {
        Fail(std::errc::device_or_resource_busy);
    }
}

TDOVUDUFile& FileRegistry::OpenFile(const std::string& path, FileAccess access, bool own) {
    const std::scoped_lock lock(mutex_);
    const std::string resolved = Resolve(path);
    const bool exclusive = access != FileAccess::Shared && access != FileAccess::SharedOrCreate;
    if (const auto found = openFiles_.find(KeyOf(resolved)); found != openFiles_.end()) {
        TDOVUDUFile& file = *found->second;
        if (exclusive || file.exclusive_) {
            Fail(access == FileAccess::CreateNew ? std::errc::file_exists : std::errc::device_or_resource_busy);
        }
        // A file that was deleted or replaced from outside, the engine's own or a table's, is left to those who have
        // it open: whoever opens the name now gets the file that it names. A table's name that leads to no file may be
        // halfway through a swap, whose open waits for it: it keeps the file that it had.
        if (file.Content().IsAt(resolved) || (!own && !Files().Exists(resolved))) {
            ++file.useCount_;
            return file;
        }
        detached_.push_back(std::move(found->second));
        openFiles_.erase(found);
    }
    std::unique_ptr<OSFile> opened = own ? Files().OpenOwn(resolved, access) : Files().Open(resolved, access);
    auto file = std::make_unique<TDOVUDUFile>(resolved, std::move(opened), exclusive);
    return *(openFiles_[KeyOf(resolved)] = std::move(file));
}

TDOVUDUFile& FileRegistry::AddUser(TDOVUDUFile& file) {
    const std::scoped_lock lock(mutex_);
    ++file.useCount_;
    return file;
}

bool FileRegistry::TakeAlone(TDOVUDUFile& file) {
    const std::scoped_lock lock(mutex_);
    if (file.exclusive_) {
        return true;
    }
    if (file.useCount_ != 1 || !file.Content().TakeAlone()) {
        return false;
    }
    file.exclusive_ = true;
    return true;
}

void FileRegistry::CloseFile(TDOVUDUFile& file) noexcept {
    std::unique_lock lock(mutex_);
    if (--file.useCount_ > 0) {
        return;
    }
    const std::string path = file.path_;
    const bool temporary = file.temporary_;
    if (const auto entry = openFiles_.find(KeyOf(path)); entry != openFiles_.end() && entry->second.get() == &file) {
        openFiles_.erase(entry);
    } else {
        std::erase_if(detached_, [&](const auto& detached) { return detached.get() == &file; });
        return;
    }
    lock.unlock();
    if (temporary) {
        DiscardFile(path);
    }
}

void FileRegistry::DiscardFile(const std::string& path) noexcept {
    try {
        DeleteFile(path);
    } catch (const std::system_error&) {
        // Nothing depends on its being gone.
    }
}

// A file found under its exact name is looked at once: each open of a company asks this of every table's data file.
bool FileRegistry::FileExists(const std::string& path) {
    const std::scoped_lock lock(mutex_);
    if (Files().Exists(path)) {
        return true;
    }
    return !memory_ && Files().Exists(ResolveByCase(path));
}

bool FileRegistry::IsLink(const std::string& path) {
    const std::scoped_lock lock(mutex_);
    return Files().IsLink(Resolve(path));
}

void FileRegistry::DeleteFile(const std::string& path) {
    const std::scoped_lock lock(mutex_);
    const std::string resolved = Resolve(path);
    RequireUnused(resolved);
    Files().Delete(resolved);
}

void FileRegistry::RenameFile(const std::string& path, const std::string& newPath) {
    const std::scoped_lock lock(mutex_);
    const std::string resolved = Resolve(path);
    RequireUnused(resolved);
    // A name that differs from another file's only in case is taken; from this file's own, it is not.
    const std::string taken = Resolve(newPath);
    Files().Rename(resolved, taken == resolved ? newPath : taken);
}

void FileRegistry::RenameOpenFile(TDOVUDUFile& file, const std::string& newPath) {
    const std::scoped_lock lock(mutex_);
    if (!file.exclusive_ || file.useCount_ != 1) {
        Fail(std::errc::device_or_resource_busy);
    }
    const std::string taken = Resolve(newPath);
    const std::string renamed = taken == file.path_ ? newPath : taken;
    Files().RenameHeld(file.path_, renamed);
    auto entry = openFiles_.extract(KeyOf(file.path_));
    entry.key() = KeyOf(renamed);
    openFiles_.insert(std::move(entry));
    file.path_ = renamed;
}

// The sync waits for the disk, and nobody else waits for it meanwhile.
void FileRegistry::SyncFile(const std::string& path) {
    std::unique_lock lock(mutex_);
    const std::string resolved = Resolve(path);
    lock.unlock();
    Files().Sync(resolved);
}

void FileRegistry::SyncFolder(const std::string& folder) {
    Files().SyncFolder(folder);
}

std::vector<std::string> FileRegistry::List(const std::string& folder) {
    const std::scoped_lock lock(mutex_);
    return Files().List(folder);
}

void FileRegistry::DropMemoryFiles() {
    const std::scoped_lock lock(mutex_);
    if (memory_) {
        memory_->Clear();
    }
}

}  // namespace dovudu
