#pragma once

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "engine/base/file_system.h"

namespace testing_support {

// Stands in for the machine's files while it lives, and makes chosen calls fail. Make it before any table is opened.
// A write that fails has written its first half.
class FaultyFileSystem final : public dovudu::FileSystem {
public:
    enum Call : unsigned {
        kOpen = 1,
        kRead = 2,
        kWrite = 4,
        kFlush = 8,
        kRename = 16,
        kDelete = 32,
        kLock = 64,
        kUnlock = 128
    };

    // The lock file's bytes from its journal marks on, which a commit reads and writes for every table, are read and
    // written in the real file, unseen and never failing: the tests look at the tables' and the journals' calls.
    // Unwatched, the engine cannot look at a file's header in memory, so each of its reads takes the read lock to see
    // whether another session has written, as on a network disk. Watched, it looks at the real file's header as on a
    // local disk, much faster; those looks are no calls here, so a test that fails or counts reads keeps it unwatched.
    enum class Headers { Unwatched, Watched };

    explicit FaultyFileSystem(Headers headers = Headers::Unwatched)
        : before_(dovudu::ReplaceFileSystem(*this)), watched_(headers == Headers::Watched) {}
    ~FaultyFileSystem() override { dovudu::ReplaceFileSystem(before_); }

    // Fails one call: the `nth` from now, counted from 1, among the given kinds.
    void FailCall(unsigned kinds, int nth, std::errc error = std::errc::io_error);
    // Whether that call has come. A loop over `nth` ends when it has not.
    bool Failed() const { return failed_; }
    void Disarm() { countdown_ = 0; }

    // Hears every call before it is made.
    std::function<void(Call, const std::string& path)> onCall;
    // Whether onCall hears the byte-range locks too, before each is tried and let go, which never fail here; and
    // whether onRefused hears each lock, and each open, that another user's hold of the file refused.
    bool hearsLocks = false;
    std::function<void(const std::string& path)> onRefused;
    // Its files say that they wait for a disk, so the engine flushes them side by side, from several threads.
    bool waitsForDisk = false;
    // Its files say that they live on another machine, as on a network disk, whose system may hold what is written.
    bool onAnotherMachine = false;

    std::unique_ptr<dovudu::OSFile> Open(const std::string& path, dovudu::FileAccess access) override;
    std::unique_ptr<dovudu::OSFile> OpenOwn(const std::string& path, dovudu::FileAccess access) override;
    void Delete(const std::string& path) override;
    void Rename(const std::string& path, const std::string& newPath) override;
    void RenameHeld(const std::string& path, const std::string& newPath) override;
    bool Exists(const std::string& path) override { return before_.Exists(path); }
    bool IsLink(const std::string& path) override { return before_.IsLink(path); }
    std::vector<std::string> List(const std::string& folder) override { return before_.List(folder); }
    // Counts as a sync of the file; tests gain nothing from waiting for the disk.
    void Sync(const std::string& path) override { Admit(kFlush, path); }
    void SyncFolder(const std::string& folder) override { Admit(kFlush, folder); }

private:
    class File;

    void Admit(Call call, const std::string& path, const std::function<void()>& partOfIt = {});
    // Before the call, or after one that another user's hold refused.
    std::unique_ptr<dovudu::OSFile> Heard(const std::string& path,
                                          const std::function<std::unique_ptr<dovudu::OSFile>()>& open);
    void Hear(Call call, const std::string& path, bool before = true) noexcept;

    dovudu::FileSystem& before_;
    const bool watched_;
    std::mutex admitting_;
    unsigned kinds_ = 0;
    int countdown_ = 0;
    std::errc error_{};
    bool failed_ = false;
};

}  // namespace testing_support
