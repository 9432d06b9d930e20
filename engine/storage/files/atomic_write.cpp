#include "engine/storage/files/atomic_write.h"

#include <algorithm>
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

void AtomicWrite::Write(TDOVUDUEngineFile& file, std::int64_t offset, ConstByteSpan bytes) {
    auto content = std::make_unique_for_overwrite<Byte[]>(bytes.size());
    const std::size_t size = file.ReadSomeAt(offset, {content.get(), bytes.size()});
    overwritten_.push_back({&file, offset, size, size<bytes.size(), size> 0 ? std::move(content) : nullptr});
    file.WriteAt(offset, bytes);
}

void AtomicWrite::Complete(bool toDisk) {
    if (toDisk) {
        flushing_ = true;
        FlushFiles();
    }
    overwritten_.clear();
}

void AtomicWrite::FlushFiles() {
    std::vector<TDOVUDUEngineFile*> flushed;
    for (const Overwritten& old : overwritten_) {
        if (std::ranges::find(flushed, old.file) == flushed.end()) {
            old.file->Flush();
            flushed.push_back(old.file);
        }
    }
}

}  // namespace dovudu
