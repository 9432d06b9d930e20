#pragma once

// A file of a test's file system that hands what it does not watch to the real file under it.

#include <memory>
#include <utility>

#include "engine/base/file_system.h"

namespace testing_support {

class ForwardingFile : public dovudu::OSFile {
public:
    explicit ForwardingFile(std::unique_ptr<dovudu::OSFile> real) : real_(std::move(real)) {}

    std::size_t Read(std::int64_t offset, dovudu::ByteSpan target) override { return real_->Read(offset, target); }
    std::int64_t Size() override { return real_->Size(); }
    bool Lock(std::int64_t offset, std::int64_t length) override { return real_->Lock(offset, length); }
    bool Unlock(std::int64_t offset, std::int64_t length) noexcept override { return real_->Unlock(offset, length); }
    bool ReadOnly() const override { return real_->ReadOnly(); }
    bool MarkedReadOnly() const override { return real_->MarkedReadOnly(); }
    bool IsAt(const std::string& path) const override { return real_->IsAt(path); }

protected:
    std::unique_ptr<dovudu::OSFile> real_;
};

}  // namespace testing_support
