#include "engine/storage/files/atomic_write.h"

#include <algorithm>
#include <cstring>
#include <ranges>

namespace dovudu {
namespace {

// While putting things back, the failure that made it necessary is the one to report, and each further step is
// still worth trying.
template <typename Step>
void Attempt(Step step) noexcept {
    try {
        step();
    } catch (const std::exception&) {
    }
}

// Most writes change a few bytes of a block, and the system's work grows with what it is given. Some change nothing:
// an index page that loses a key and takes it back elsewhere below it may end as it was, and is not written again.
ConstByteSpan ChangedPart(ConstByteSpan bytes, const Byte* old) {
    constexpr std::size_t kStep = 256;
    while (bytes.size() > kStep && std::memcmp(bytes.data(), old, kStep) == 0) {
        bytes = bytes.subspan(kStep);
        old += kStep;
    }
    while (bytes.size() > kStep && std::memcmp(bytes.last(kStep).data(), old + bytes.size() - kStep, kStep) == 0) {
        bytes = bytes.first(bytes.size() - kStep);
    }
    return std::memcmp(bytes.data(), old, bytes.size()) == 0 ? bytes.first(0) : bytes;
}

}  // namespace

AtomicWrite::~AtomicWrite() {
    for (const Overwritten& old : overwritten_ | std::views::reverse) {
        if (old.extended) {
            Attempt([&] { old.file->SetSize(old.offset + static_cast<std::int64_t>(old.size)); });
        }
        Attempt([&] { old.file->WriteAt(old.offset, {old.content.get(), old.size}); });
    }
    if (flushing_) {
        Attempt([&] { FlushFiles(); });
    }
}

void AtomicWrite::Write(TDOVUDUEngineFile& file, std::int64_t offset, ConstByteSpan bytes, ConstByteSpan present) {
    auto content = std::make_unique_for_overwrite<Byte[]>(bytes.size());
    std::size_t size = bytes.size();
    if (present.size() == size) {
        std::copy(present.begin(), present.end(), content.get());
    } else {
        size = file.ReadSomeAt(offset, {content.get(), size});
    }
    const bool extends = size < bytes.size();
    const ConstByteSpan changed = extends ? bytes : ChangedPart(bytes, content.get());
    if (changed.empty()) {
        return;
    }
    overwritten_.push_back({&file, offset, size, extends, size > 0 ? std::move(content) : nullptr});
    file.WriteAt(offset + (changed.data() - bytes.data()), changed);
}

void AtomicWrite::Complete(bool toDisk) {
    if (toDisk) {
        flushing_ = true;
        FlushFiles();
    }
    overwritten_.clear();
}

void AtomicWrite::FlushFiles() {
    std::vector<TDOVUDUEngineFile*> files;
    for (const Overwritten& old : overwritten_) {
        if (std::ranges::find(files, old.file) == files.end()) {
            files.push_back(old.file);
        }
    }
    FlushTogether(files);
}

}  // namespace dovudu
