#pragma once

// A test's file system, and its files, that hand what they do not watch to the ones under them.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/file_system.h"

namespace testing_support {

class ForwardingFile : public dovudu::OSFile {
public:
    explicit ForwardingFile(std::unique_ptr<dovudu::OSFile> real) : real_(std::move(real)) {}

    std::size_t Read(std::int64_t offset, dovudu::ByteSpan target) override { return real_->Read(offset, target); }
    std::int64_t Size() override { return real_->Size(); }
    bool Lock(std::int64_t offset, std::int64_t length) override { return real_->Lock(offset, length); }
    bool Unlock(std::int64_t offset, std::int64_t length) noexcept override { return real_->Unlock(offset, length); }
    bool TakeAlone() override { return real_->TakeAlone(); }
    bool ReadOnly() const override { return real_->ReadOnly(); }
    bool MarkedReadOnly() const override { return real_->MarkedReadOnly(); }
    bool IsAt(const std::string& path) const override { return real_->IsAt(path); }
    std::optional<std::int64_t> SizeAt(const std::string& path) override { return real_->SizeAt(path); }

protected:
    std::unique_ptr<dovudu::OSFile> real_;
};

// Takes the engine's file system's place while it lives, and hands every call that it does not override to the one it
// replaced. One that watches files overrides Open and OpenOwn alike, so that the folder's own files pass its watch too.
class ForwardingFileSystem : public dovudu::FileSystem {
public:
    ForwardingFileSystem() : before_(dovudu::ReplaceFileSystem(*this)) {}
    ~ForwardingFileSystem() override { dovudu::ReplaceFileSystem(before_); }
    ForwardingFileSystem(const ForwardingFileSystem&) = delete;
    ForwardingFileSystem& operator=(const ForwardingFileSystem&) = delete;

    std::unique_ptr<dovudu::OSFile> Open(const std::string& path, dovudu::FileAccess access) override {
        return before_.Open(path, access);
    }
    std::unique_ptr<dovudu::OSFile> OpenOwn(const std::string& path, dovudu::FileAccess access) override {
        return before_.OpenOwn(path, access);
    }
    void Delete(const std::string& path) override { before_.Delete(path); }
    void Rename(const std::string& path, const std::string& newPath) override { before_.Rename(path, newPath); }
    void RenameHeld(const std::string& path, const std::string& newPath) override { before_.RenameHeld(path, newPath); }
    bool Exists(const std::string& path) override { return before_.Exists(path); }
    bool IsLink(const std::string& path) override { return before_.IsLink(path); }
    std::vector<std::string> List(const std::string& folder) override { return before_.List(folder); }
    void Sync(const std::string& path) override { before_.Sync(path); }
    void SyncFolder(const std::string& folder) override { before_.SyncFolder(folder); }

protected:
    dovudu::FileSystem& before_;
};

}  // namespace testing_support
