#include "tests/support/engine/unflushed_files.h"

#include "tests/support/engine/forwarding_file.h"

namespace testing_support {

using namespace dovudu;

namespace {

// Says, as OSFile does by default, that its flush waits for no disk: the engine then flushes files one after another
// rather than from a thread each.
class UnflushedFile final : public ForwardingFile {
public:
    using ForwardingFile::ForwardingFile;

    void Write(std::int64_t offset, ConstByteSpan source) override { real_->Write(offset, source); }
    void SetSize(std::int64_t size) override { real_->SetSize(size); }
    void Flush() override {}
    // As the real file: the engine reads without a lock where it can watch the header.
    const Byte* Watch(std::size_t size) override { return real_->Watch(size); }
};

}  // namespace

UnflushedFiles::UnflushedFiles() : files_(CurrentFileSystem()), standsIn_(&files_ == &SystemFiles()) {
    if (standsIn_)
        ReplaceFileSystem(*this);
}

UnflushedFiles::~UnflushedFiles() {
    if (standsIn_)
        ReplaceFileSystem(files_);
}

std::unique_ptr<OSFile> UnflushedFiles::Open(const std::string& path, FileAccess access) {
    return std::make_unique<UnflushedFile>(files_.Open(path, access));
}

std::unique_ptr<OSFile> UnflushedFiles::OpenOwn(const std::string& path, FileAccess access) {
    return std::make_unique<UnflushedFile>(files_.OpenOwn(path, access));
}

}  // namespace testing_support
