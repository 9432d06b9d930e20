#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/file_system.h"
#include "engine/storage/files/memory_file_system.h"

namespace dovudu {

// A file that is open in this process, shared by all its users.
//
// The system merges the ranges that are locked through one descriptor and lets them overlap, so a list in front of it
// keeps the users of this process apart, and remembers whose each range is.
class TDOVUDUFile {
public:
    TDOVUDUFile(std::string path, std::unique_ptr<OSFile> file, bool exclusive)
        : path_(std::move(path)), file_(std::move(file)), exclusive_(exclusive) {}

    OSFile& Content() const { return *file_; }
    // As the registry found it.
    const std::string& Path() const { return path_; }
    void MarkTemporary() { temporary_ = true; }

    bool Lock(const void* owner, std::int64_t offset, std::int64_t length);
    bool Unlock(const void* owner, std::int64_t offset);
    void UnlockAll(const void* owner);

private:
    friend class FileRegistry;

    struct LockedRange {
        std::int64_t length;
        const void* owner;
    };

    std::string path_;
    std::unique_ptr<OSFile> file_;
    bool exclusive_;
    bool temporary_ = false;
    int useCount_ = 1;
    std::mutex lockMutex_;
    std::map<std::int64_t, LockedRange> locks_;
};

// The open files of the process, so that none is opened twice. It decides whether an open, a deletion or a renaming
// may go ahead beside the users in this process; the file system does so for other processes. It finds a file by its
// exact name, else by the same name in another case. Failures are std::system_error. Any thread may call it.
class FileRegistry {
public:
    static FileRegistry& Disk();
    static FileRegistry& Memory();
    static FileRegistry& Of(bool inMemory) { return inMemory ? Memory() : Disk(); }

    // An `own` file only through FileSystem::OpenOwn.
    TDOVUDUFile& OpenFile(const std::string& path, FileAccess access, bool own = false);
    // Another user of an open file, with the same access, to whom the one before may hand it on.
    TDOVUDUFile& AddUser(TDOVUDUFile& file);
    // Makes a file that its one user opened shared that user's alone (OSFile::TakeAlone). False, the file staying
    // shared, where another user has it too, in this process or another.
    bool TakeAlone(TDOVUDUFile& file);
    void CloseFile(TDOVUDUFile& file) noexcept;

    bool FileExists(const std::string& path);
    bool IsLink(const std::string& path);
    void DeleteFile(const std::string& path);
    void DiscardFile(const std::string& path) noexcept;
    void RenameFile(const std::string& path, const std::string& newPath);
    // Renames a file that its one user has open alone, and keeps open under the new name.
    void RenameOpenFile(TDOVUDUFile& file, const std::string& newPath);
    // Whoever has the file open, alone or not.
    void SyncFile(const std::string& path);
    void SyncFolder(const std::string& folder);
    std::vector<std::string> List(const std::string& folder);

    // Forgets the files of the in-memory database.
    void DropMemoryFiles();

private:
    explicit FileRegistry(bool inMemory) : memory_(inMemory ? std::make_unique<MemoryFileSystem>() : nullptr) {}

    FileSystem& Files() { return memory_ ? *memory_ : CurrentFileSystem(); }
    std::string Resolve(const std::string& path);
    // Resolve's case-blind look, for a name whose exact spelling leads to no file.
    std::string ResolveByCase(const std::string& path);
    std::string KeyOf(const std::string& resolvedPath) const;
    void RequireUnused(const std::string& resolvedPath) const;

    std::unique_ptr<MemoryFileSystem> memory_;
    std::mutex mutex_;
    std::map<std::string, std::unique_ptr<TDOVUDUFile>> openFiles_;
    // Open, but no longer the files of their names.
    std::vector<std::unique_ptr<TDOVUDUFile>> detached_;
};

}  // namespace dovudu
