#pragma once

// The machine's files with flushes that return at once. Sessions and processes see what was written as before; only a
// power loss would show that it had not reached the disk, and the tests of that keep the real flushes.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/file_system.h"

namespace testing_support {

// Stands in for the machine's files while it lives; make it before any table is opened. A file system that a test has
// already put in their place, to count or fail the flushes, stays, and then this stands in for nothing.
class UnflushedFiles final : public dovudu::FileSystem {
public:
    UnflushedFiles();
    ~UnflushedFiles() override;
    UnflushedFiles(const UnflushedFiles&) = delete;
    UnflushedFiles& operator=(const UnflushedFiles&) = delete;

    std::unique_ptr<dovudu::OSFile> Open(const std::string& path, dovudu::FileAccess access) override;
    std::unique_ptr<dovudu::OSFile> OpenOwn(const std::string& path, dovudu::FileAccess access) override;
    void Delete(const std::string& path) override { files_.Delete(path); }
    void Rename(const std::string& path, const std::string& newPath) override { files_.Rename(path, newPath); }
    void RenameHeld(const std::string& path, const std::string& newPath) override { files_.RenameHeld(path, newPath); }
    bool Exists(const std::string& path) override { return files_.Exists(path); }
    std::vector<std::string> List(const std::string& folder) override { return files_.List(folder); }
    void Sync(const std::string& /*path*/) override {}
    void SyncFolder(const std::string& /*folder*/) override {}

private:
    dovudu::FileSystem& files_;
    const bool standsIn_;
};

}  // namespace testing_support
