#pragma once

// The one way in which the engine reaches files on disk. Tests replace it to make any call fail.
// Every failure is a std::system_error with the system's error number; nothing here waits or retries.

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <system_error>
#include <vector>

#include "engine/base/bytes.h"

namespace dovudu {

enum class FileAccess {
    Shared,             // an existing file, beside other shared users
    Exclusive,          // an existing file that nobody else has open
    SharedOrCreate,     // as Shared, but a missing file is made empty
    ExclusiveOrCreate,  // as Exclusive, but a missing file is made empty
    CreateAlways,       // exclusive; a file that nobody has open is emptied, a missing one made
    CreateNew,          // exclusive; fails with `file_exists` when the name is taken
};

// What OpenOwn fails with where the name is anything but a plain file of its own: a symbolic link, a file that has
// another name too (a hard link), a folder, a pipe or a device. Nothing was read or written through the name.
enum class FileRefusal { NotOwnPlainFile = 1 };
const std::error_category& FileRefusalCategory();
inline std::error_code make_error_code(FileRefusal refusal) {
    return {static_cast<int>(refusal), FileRefusalCategory()};
}

// An open file. Its calls carry their own offsets, so threads may share it.
class OSFile {
public:
    virtual ~OSFile() = default;

    // Gives fewer bytes than asked for only at the end of the file.
    virtual std::size_t Read(std::int64_t offset, ByteSpan target) = 0;
    // Writes all or fails; after a failure a leading part may have been written.
    virtual void Write(std::int64_t offset, ConstByteSpan source) = 0;
    virtual std::int64_t Size() = 0;
    virtual void SetSize(std::int64_t size) = 0;
    // Returns when what was written is on the disk.
    virtual void Flush() = 0;
    // Whether Flush waits for a disk, rather than for nothing or for memory.
    virtual bool WaitsForDisk() const { return false; }
    // Whether the file lives on this machine, so that what is written to it is held by no other machine's system on its
    // way to the disk.
    virtual bool OnThisMachine() const { return true; }

    // An exclusive byte-range lock against every other open of the file; false when a byte of it is taken.
    // Ranges locked through one object do not conflict with each other: the caller keeps them apart.
    virtual bool Lock(std::int64_t offset, std::int64_t length) = 0;
    virtual bool Unlock(std::int64_t offset, std::int64_t length) noexcept = 0;
    // For a file opened shared: makes this open the file's only one, as an exclusive open would have been, in one step,
    // so that nobody can come between. False where another open has it too; it then stays shared, as it was.
    virtual bool TakeAlone() = 0;

    // The file could be opened for reading only.
    virtual bool ReadOnly() const = 0;
    // Nobody has permission to write it, so it cannot change under a reader.
    virtual bool MarkedReadOnly() const = 0;
    // The first `size` bytes, as every writer on this machine leaves them from the moment its write returns, to be
    // looked at without a system call for as long as the file is open. Null where that cannot be had: on a network
    // file system, where another machine's writes are seen only under a lock, or when the file is shorter.
    // A watched file cut from outside does not end the process: the pages that it lost read as zeros, and Watch
    // gives null from then on. Whoever looks at a watched file compares LostWatches() before and after the look,
    // and asks again where it moved.
    virtual const Byte* Watch(std::size_t /*size*/) { return nullptr; }
    // Whether the folder's entry of that name is still this very file: false once the name has been removed, or given
    // to another file, a copy of this one included. Asks the system each time.
    virtual bool IsAt(const std::string& /*path*/) const { return true; }
    // The file's length where the folder's entry of that name is still this very file, else none: IsAt and Size in one
    // look, which asks the system once.
    virtual std::optional<std::int64_t> SizeAt(const std::string& path) {
        return IsAt(path) ? std::optional(Size()) : std::nullopt;
    }
};

// How many watched files of the process have been found cut under their watch (OSFile::Watch).
namespace detail {
inline std::atomic<unsigned> lostWatches{0};
}  // namespace detail
inline unsigned LostWatches() {
    return detail::lostWatches.load(std::memory_order_acquire);
}

// Opening, deleting and renaming fail with `device_or_resource_busy` when they conflict with a user of the file.
class FileSystem {
public:
    virtual ~FileSystem() = default;

    // Opens for writing where that is permitted, else for reading.
    virtual std::unique_ptr<OSFile> Open(const std::string& path, FileAccess access) = 0;
    // The same for a file that the folder keeps for the engine itself, such as its lock file or a journal: it opens or
    // makes only a plain file that has no other name than this one, and fails with FileRefusal::NotOwnPlainFile for
    // anything else, having changed nothing. The file is looked at once it is open, so nothing can come between the
    // look and the open. A file system that has no links answers as Open; one that stands in front of another passes
    // the call on to it.
    virtual std::unique_ptr<OSFile> OpenOwn(const std::string& path, FileAccess access) { return Open(path, access); }
    virtual void Delete(const std::string& path) = 0;
    // Fails with `file_exists` when the new name is taken.
    virtual void Rename(const std::string& path, const std::string& newPath) = 0;
    // The same for a file that the caller has open alone and keeps open under its new name: it takes no share of the
    // file, since the caller's open has it already.
    virtual void RenameHeld(const std::string& path, const std::string& newPath) = 0;
    // True for a file, false for a folder.
    virtual bool Exists(const std::string& path) = 0;
    // Whether the name is a symbolic link, which opening follows.
    virtual bool IsLink(const std::string& /*path*/) { return false; }
    // The names of the files in a folder, without the folder; none when it cannot be read.
    virtual std::vector<std::string> List(const std::string& folder) = 0;
    // Returns when what anyone has written into the file is on the disk. It takes no share of the file, so it may be
    // done to a file that someone has open alone, and changes nothing in it.
    virtual void Sync(const std::string& path) = 0;
    // Returns when the names that were made, removed or changed in the folder are on the disk; what the files hold is
    // each file's own sync. A file system with no disk under it does nothing.
    virtual void SyncFolder(const std::string& folder) = 0;
};

// The machine's own files.
FileSystem& SystemFiles();

// The file system in use, and its replacement, which returns the one before. Replace it only while no file is open.
FileSystem& CurrentFileSystem();
FileSystem& ReplaceFileSystem(FileSystem& replacement);

}  // namespace dovudu

template <>
struct std::is_error_code_enum<dovudu::FileRefusal> : std::true_type {};
