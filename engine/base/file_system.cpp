#include "engine/base/file_system.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/magic.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <mutex>
#include <string>
#include <utility>

#include "engine/base/scope_exit.h"

namespace dovudu {
namespace {

// Linux has no share modes, so every open holds a lock on a byte that the lock protocol leaves free: shared opens
// share it; exclusive opens, creation, deletion and renaming need it alone.
constexpr std::int64_t kShareByte = 0x7FFFFFFF00000000;

[[noreturn]] void Fail(int error = errno) {
    throw std::system_error(error, std::generic_category());
}

// Makes a system call, again when a signal interrupts it, and fails when it does.
template <typename Call>
auto Checked(Call call) {
    for (;;) {
        const auto result = call();
        if (result >= 0) {
            return result;
        }
        if (errno != EINTR) {
            Fail();
        }
    }
}

// File systems whose files live on this machine, so that a mapping of a file shows each write as it returns. Others,
// the network's among them, are not watched.
bool IsLocalFileSystem(int descriptor) {
    struct statfs status {};
    if (fstatfs(descriptor, &status) != 0) {
        return false;
    }
    switch (static_cast<unsigned long>(status.f_type)) {
        case EXT4_SUPER_MAGIC:
        case XFS_SUPER_MAGIC:
        case BTRFS_SUPER_MAGIC:
        case F2FS_SUPER_MAGIC:
        case TMPFS_MAGIC:
        case RAMFS_MAGIC:
        case OVERLAYFS_SUPER_MAGIC: return true;
        default: return false;
    }
}

int OpenFlags(FileAccess access) {
    switch (access) {
        case FileAccess::SharedOrCreate:
        case FileAccess::ExclusiveOrCreate:
        case FileAccess::CreateAlways: return O_CREAT;
        case FileAccess::CreateNew: return O_CREAT | O_EXCL;
        default: return 0;
    }
}

[[noreturn]] void FailNotOwn() {
    throw std::system_error(make_error_code(FileRefusal::NotOwnPlainFile));
}

// A file of no other name: one that the engine made is. One that is open may have none left, once it was deleted.
bool IsOwnPlainFile(const struct stat& status) {
    return S_ISREG(status.st_mode) && status.st_nlink <= 1;
}

// The mappings of watched files, for the handler of SIGBUS, which the system raises at a look at a page that a cut of
// the file took away. The handler maps zeros in their place, counts the loss, and returns, so that the look reads
// zeros and the file's owner learns of it; a fault anywhere else goes to the handler there was before.
class WatchedMappings {
public:
    static WatchedMappings& Process() {
        static auto& mappings = *new WatchedMappings;
        return mappings;
    }

    // Where all slots are taken the file is not watched.
    int Add(void* start, std::size_t length) {
        std::call_once(installed_, [] {
            struct sigaction action {};
            action.sa_sigaction = OnBusError;
            action.sa_flags = SA_SIGINFO;
            sigemptyset(&action.sa_mask);
            sigaction(SIGBUS, &action, &before_);
        });
        const std::scoped_lock lock(mutex_);
        for (int slot = 0; slot < kSlots; ++slot) {
            if (slots_[slot].start.load(std::memory_order_relaxed) == 0) {
                slots_[slot].length.store(PageRounded(length), std::memory_order_relaxed);
                slots_[slot].lost.store(false, std::memory_order_relaxed);
                slots_[slot].start.store(reinterpret_cast<std::uintptr_t>(start), std::memory_order_release);
                return slot;
            }
        }
        return -1;
    }
    void Remove(int slot) {
        const std::scoped_lock lock(mutex_);
        slots_[slot].start.store(0, std::memory_order_release);
    }
    bool Lost(int slot) const { return slots_[slot].lost.load(std::memory_order_acquire); }

private:
    static constexpr int kSlots = 8192;
    struct Slot {
        std::atomic<std::uintptr_t> start{0};
        std::atomic<std::size_t> length{0};
        std::atomic<bool> lost{false};
    };

    static std::size_t PageRounded(std::size_t length) {
        const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
        return (length + page - 1) / page * page;
    }

    static void OnBusError(int signal, siginfo_t* info, void* context) {
        const auto address = reinterpret_cast<std::uintptr_t>(info->si_addr);
        for (Slot& slot : Process().slots_) {
            const std::uintptr_t start = slot.start.load(std::memory_order_acquire);
            const std::size_t length = slot.length.load(std::memory_order_relaxed);
            if (start != 0 && address >= start && address - start < length &&
                mmap(reinterpret_cast<void*>(start), length, PROT_READ, MAP_PRIVATE | MAP_ANONYMOUS | MAP_FIXED, -1,
                     0) != MAP_FAILED) {
                slot.lost.store(true, std::memory_order_release);
                detail::lostWatches.fetch_add(1, std::memory_order_acq_rel);
                return;
            }
        }
        if ((before_.sa_flags & SA_SIGINFO) != 0 && before_.sa_sigaction != nullptr) {
            before_.sa_sigaction(signal, info, context);
            return;
        }
        if (before_.sa_handler != SIG_DFL && before_.sa_handler != SIG_IGN) {
            before_.sa_handler(signal);
            return;
        }
        // The fault comes again as the instruction is tried again, and ends the process as it would have.
        std::signal(SIGBUS, SIG_DFL);
    }

    std::once_flag installed_;
    static inline struct sigaction before_ {};
    std::mutex mutex_;
    Slot slots_[kSlots];
};

class FileRefusalCategoryImpl final : public std::error_category {
public:
    const char* name() const noexcept override { return "dovudu file"; }
    std::string message(int) const override { return "not a plain file of its own"; }
};

// After a failed statx: whether the system, or a filter in front of it, lacks the call, so that stat must answer; any
// other failure is the name's own, which stat would meet as well.
bool LacksStatx() {
    return errno == ENOSYS || errno == EPERM || errno == EINVAL;
}

class SystemFile final : public OSFile {
public:
    // An own file is never opened through a symbolic link, also not one that leads nowhere, which O_CREAT would make
    // its target. A pipe or a device is opened without waiting, and closed again unused; on a plain file the flag
    // changes nothing.
    SystemFile(const std::string& path, FileAccess access, bool own) {
        const int ownFlags = own ? O_NOFOLLOW | O_NONBLOCK | O_NOCTTY : 0;
        descriptor_ = open(path.c_str(), O_RDWR | O_CLOEXEC | ownFlags | OpenFlags(access), 0666);
        const int error = errno;
        const bool creates = access == FileAccess::CreateAlways || access == FileAccess::CreateNew;
        if (descriptor_ < 0 && !creates && (error == EACCES || error == EPERM || error == EROFS)) {
            descriptor_ = open(path.c_str(), O_RDONLY | O_CLOEXEC | ownFlags);
            writable_ = false;
        }
        if (descriptor_ < 0) {
            // A link fails the open, a folder too, and a name that is taken fails to be made.
            struct stat named {};
            if (own && lstat(path.c_str(), &named) == 0 && !IsOwnPlainFile(named)) {
                FailNotOwn();
            }
            Fail(error);
        }
        const bool known = fstat(descriptor_, &status_) == 0;
        if (own && (!known || !IsOwnPlainFile(status_))) {
            const int statusError = errno;
            close(descriptor_);
            if (known) {
                FailNotOwn();
            }
            Fail(statusError);
        }
        marked_ = known && (status_.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0;
    }
    ~SystemFile() override {
        if (watched_ != MAP_FAILED) {
            WatchedMappings::Process().Remove(watchSlot_);
            munmap(watched_, watchedSize_);
        }
        close(descriptor_);
    }
    SystemFile(const SystemFile&) = delete;
    SystemFile& operator=(const SystemFile&) = delete;

    std::size_t Read(std::int64_t offset, ByteSpan target) override {
        std::size_t done = 0;
        while (done < target.size()) {
            const auto count =
                Checked([&] { return pread(descriptor_, target.data() + done, target.size() - done, offset + done); });
            if (count == 0) {
                break;
            }
            done += count;
        }
        return done;
    }

    void Write(std::int64_t offset, ConstByteSpan source) override {
        while (!source.empty()) {
            const auto count = Checked([&] { return pwrite(descriptor_, source.data(), source.size(), offset); });
            if (count == 0) {
                Fail(ENOSPC);
            }
            source = source.subspan(count);
            offset += count;
        }
    }

    std::int64_t Size() override {
        return Checked([&] { return lseek(descriptor_, 0, SEEK_END); });
    }
    void SetSize(std::int64_t size) override {
        Checked([&] { return ftruncate(descriptor_, size); });
    }
    void Flush() override {
        Checked([&] { return fdatasync(descriptor_); });
    }
    bool WaitsForDisk() const override { return true; }
    bool OnThisMachine() const override { return IsLocalFileSystem(descriptor_); }

    bool Lock(std::int64_t offset, std::int64_t length) override { return SetLock(F_WRLCK, offset, length); }
    bool Unlock(std::int64_t offset, std::int64_t length) noexcept override {
        struct flock range = Range(F_UNLCK, offset, length);
        return fcntl(descriptor_, F_OFD_SETLK, &range) == 0;
    }
    bool ReadOnly() const override { return !writable_ || marked_; }
    bool MarkedReadOnly() const override { return marked_; }

    // Mapped at the first call, for the file's lifetime. The mapping is no longer than the file was then, and the
    // engine never cuts a shared file shorter than its header; a cut from outside is met by WatchedMappings.
    // Every read of a table asks, so the flag is looked at first: call_once goes through the thread's storage at
    // each call, which cost more than the look at the stamp that follows.
    const Byte* Watch(std::size_t size) override {
        if (!watchTried_.load(std::memory_order_acquire)) {
            std::call_once(watching_, [&] {
                if (size > 0 && IsLocalFileSystem(descriptor_) &&
                    lseek(descriptor_, 0, SEEK_END) >= static_cast<off_t>(size)) {
                    watched_ = MapApart(size);
                    watchedSize_ = size;
                    if (watched_ != MAP_FAILED && (watchSlot_ = WatchedMappings::Process().Add(watched_, size)) < 0) {
                        munmap(watched_, size);
                        watched_ = MAP_FAILED;
                    }
                }
                watchTried_.store(true, std::memory_order_release);
            });
        }
        return watched_ != MAP_FAILED && size <= watchedSize_ && !WatchedMappings::Process().Lost(watchSlot_)
                   ? static_cast<const Byte*>(watched_)
                   : nullptr;
    }

    bool TakeShareByte(bool alone) {
        if (alone && writable_) {
            return SetLock(F_WRLCK, kShareByte, 1);
        }
        // A descriptor that cannot write cannot lock others out; it can only see that nobody is there now.
        struct flock other = Range(F_WRLCK, kShareByte, 1);
        return SetLock(F_RDLCK, kShareByte, 1) &&
               (!alone || (fcntl(descriptor_, F_OFD_GETLK, &other) == 0 && other.l_type == F_UNLCK));
    }

    bool TakeAlone() override { return TakeShareByte(true); }

    // The lock file's check (OSFile::IsAt) asks as for an own file: its name must be the file itself, no link.
    bool IsAt(const std::string& path) const override { return IsAt(path, true); }

    // An own file's name must still be the file itself, not a link to it. Only the file's device and number are asked
    // for: a look that asks for its times makes the system give the file's next change a time stamp finer than its
    // clock's tick, which costs the next write of the lock file, in every commit, more than the look itself. Where
    // the system has no such call, or does not say the number, the whole status is read.
    bool IsAt(const std::string& path, bool own) const {
        struct statx named;
        if (statx(AT_FDCWD, path.c_str(), own ? AT_SYMLINK_NOFOLLOW : 0, STATX_INO, &named) == 0) {
            if ((named.stx_mask & STATX_INO) != 0) {
                return makedev(named.stx_dev_major, named.stx_dev_minor) == status_.st_dev &&
                       named.stx_ino == status_.st_ino;
            }
        } else if (!LacksStatx()) {
            return false;
        }
        struct stat now;
        return (own ? lstat(path.c_str(), &now) : stat(path.c_str(), &now)) == 0 && now.st_dev == status_.st_dev &&
               now.st_ino == status_.st_ino;
    }

    // A table's files are looked at so once a commit, as their names lead: a link at the name is not the file.
    std::optional<std::int64_t> SizeAt(const std::string& path) override {
        struct statx named;
        if (statx(AT_FDCWD, path.c_str(), AT_SYMLINK_NOFOLLOW, STATX_INO | STATX_SIZE, &named) == 0) {
            if ((named.stx_mask & (STATX_INO | STATX_SIZE)) == (STATX_INO | STATX_SIZE)) {
                const bool same = makedev(named.stx_dev_major, named.stx_dev_minor) == status_.st_dev &&
                                  named.stx_ino == status_.st_ino;
                return same ? std::optional(static_cast<std::int64_t>(named.stx_size)) : std::nullopt;
            }
        } else if (!LacksStatx()) {
            return std::nullopt;
        }
        struct stat now;
        if (lstat(path.c_str(), &now) != 0 || now.st_dev != status_.st_dev || now.st_ino != status_.st_ino) {
            return std::nullopt;
        }
        return now.st_size;
    }

private:
    // Maps the file through an open of its own, which holds no lock. The system may tear down a killed process's memory
    // some while after its descriptors are closed and it is gone: a mapping through the open that holds the locks
    // would keep them taken until then, and shut the file to everyone else.
    void* MapApart(std::size_t size) const {
        const std::string self = "/proc/self/fd/" + std::to_string(descriptor_);
        const int apart = open(self.c_str(), O_RDONLY | O_CLOEXEC);
        if (apart < 0) {
            return MAP_FAILED;
        }
        void* const mapped = mmap(nullptr, size, PROT_READ, MAP_SHARED, apart, 0);
        close(apart);
        return mapped;
    }

    static struct flock Range(short type, std::int64_t offset, std::int64_t length) {
        return {.l_type = type, .l_whence = SEEK_SET, .l_start = offset, .l_len = length};
    }

    bool SetLock(short type, std::int64_t offset, std::int64_t length) {
        struct flock range = Range(type, offset, length);
        if (fcntl(descriptor_, F_OFD_SETLK, &range) == 0) {
            return true;
        }
        if (errno != EAGAIN && errno != EACCES && errno != EINTR) {
            Fail();
        }
        return false;
    }

    int descriptor_ = -1;
    std::once_flag watching_;
    std::atomic<bool> watchTried_{false};
    void* watched_ = MAP_FAILED;
    std::size_t watchedSize_ = 0;
    int watchSlot_ = -1;
    bool writable_ = true;
    bool marked_ = false;
    struct stat status_ {};
};

class SystemFileSystem final : public FileSystem {
public:
    std::unique_ptr<OSFile> Open(const std::string& path, FileAccess access) override {
        return OpenAs(path, access, false);
    }
    std::unique_ptr<OSFile> OpenOwn(const std::string& path, FileAccess access) override {
        return OpenAs(path, access, true);
    }

    void Delete(const std::string& path) override {
        const auto held = Open(path, FileAccess::Exclusive);
        RequireWritable(*held);
        Checked([&] { return unlink(path.c_str()); });
    }

    void Rename(const std::string& path, const std::string& newPath) override {
        const auto held = Open(path, FileAccess::Exclusive);
        RenameHeld(path, newPath);
    }

    void RenameHeld(const std::string& path, const std::string& newPath) override {
        if (renameat2(AT_FDCWD, path.c_str(), AT_FDCWD, newPath.c_str(), RENAME_NOREPLACE) == 0) {
            return;
        }
        // Some network file systems do not know the flag.
        if (errno != EINVAL) {
            Fail();
        }
        if (Exists(newPath)) {
            Fail(EEXIST);
        }
        Checked([&] { return rename(path.c_str(), newPath.c_str()); });
    }

    // Only the type is asked for, as IsAt asks: sessions look at each other's journals by name as they commit.
    bool Exists(const std::string& path) override {
        struct statx named;
        if (statx(AT_FDCWD, path.c_str(), 0, STATX_TYPE, &named) == 0) {
            if ((named.stx_mask & STATX_TYPE) != 0) {
                return S_ISREG(named.stx_mode);
            }
        } else if (!LacksStatx()) {
            return false;
        }
        struct stat status;
        return stat(path.c_str(), &status) == 0 && S_ISREG(status.st_mode);
    }

    // A descriptor that reads only does it, beside any other; it holds no lock that closing it could let go.
    void Sync(const std::string& path) override {
        const int descriptor = open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            Fail();
        }
        const ScopeExit closed([descriptor] { close(descriptor); });
        Checked([&] { return fdatasync(descriptor); });
    }

    // A folder that cannot be synced (some network file systems refuse) has nothing of its own to bring to a disk.
    void SyncFolder(const std::string& folder) override {
        const int descriptor = open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (descriptor < 0) {
            Fail();
        }
        const ScopeExit closed([descriptor] { close(descriptor); });
        while (fsync(descriptor) != 0) {
            if (errno == EINVAL) {
                return;
            }
            if (errno != EINTR) {
                Fail();
            }
        }
    }

    bool IsLink(const std::string& path) override {
        struct stat status;
        return lstat(path.c_str(), &status) == 0 && S_ISLNK(status.st_mode);
    }

    // Read straight from the folder's entries: every table that opens lists its folder, and the entry's own type
    // saves a look at each file. Links are followed, as when opening; a folder that cannot be read lists nothing.
    std::vector<std::string> List(const std::string& folder) override {
        std::vector<std::string> names;
        const std::string path = folder.empty() ? "." : folder;
        DIR* const directory = opendir(path.c_str());
        if (directory == nullptr) {
            return names;
        }
        const ScopeExit close([directory] { closedir(directory); });
        while (const dirent* entry = readdir(directory)) {
            if (entry->d_type == DT_REG ||
                ((entry->d_type == DT_LNK || entry->d_type == DT_UNKNOWN) && Exists(path + '/' + entry->d_name))) {
                names.emplace_back(entry->d_name);
            }
        }
        return names;
    }

private:
    static std::unique_ptr<OSFile> OpenAs(const std::string& path, FileAccess access, bool own) {
        auto file = std::make_unique<SystemFile>(path, access, own);
        const bool shared = access == FileAccess::Shared || access == FileAccess::SharedOrCreate;
        // Between the open and the lock someone may have deleted or replaced the file.
        if (!file->TakeShareByte(!shared) || !file->IsAt(path, own)) {
            Fail(EBUSY);
        }
        if (access == FileAccess::CreateAlways) {
            RequireWritable(*file);
            file->SetSize(0);
        }
        return file;
    }

    static void RequireWritable(const OSFile& file) {
        if (file.ReadOnly()) {
            Fail(EACCES);
        }
    }
};

FileSystem* replacedFileSystem = nullptr;

}  // namespace

const std::error_category& FileRefusalCategory() {
    static const FileRefusalCategoryImpl category;
    return category;
}

FileSystem& SystemFiles() {
    // Never destroyed: tables may still be closing while the program ends.
    static FileSystem& files = *new SystemFileSystem;
    return files;
}

FileSystem& CurrentFileSystem() {
    return replacedFileSystem ? *replacedFileSystem : SystemFiles();
}

FileSystem& ReplaceFileSystem(FileSystem& replacement) {
    FileSystem& before = CurrentFileSystem();
    replacedFileSystem = &replacement;
    return before;
}

}  // namespace dovudu
