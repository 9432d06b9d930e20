/*
 * Keeps files in memory, in a map from the upper-cased path to an entry that holds the path as
 * given and a shared content. Open finds or makes the entry and hands out an object sharing its
 * content, so files opened on one path see each other's writes. Reads and writes lock that content
 * only; the map has no lock here. A missing or already taken name is thrown as std::system_error.
 */
#include "engine/storage/files/memory_file_system.h"

#include <mutex>

#include "engine/base/paths.h"
#include "engine/base/text/strings.h"

namespace dovudu {

// Kept in pieces, so that a growing file never moves. Bytes past the size are zero.
struct MemoryFileSystem::Content {
    static constexpr std::int64_t kPieceSize = 65536;

    // Guards pieces and size. Resize and ForEachPart do not take it, so their callers must hold
    // it.
    std::mutex mutex;
    // Each piece but the last is full, and the last ends at size; an empty file has none.
    std::vector<Bytes> pieces;
    std::int64_t size = 0;

    void Resize(std::int64_t newSize) {
        // Pieces before this one are full under both sizes and stay as they are. From 70000 to
        // 200000 bytes it is 1: piece 1 grows from 4464 bytes to 65536, and piece 3, the last,
        // gets 3392.
        const std::int64_t first = std::min(size, newSize) / kPieceSize;
        pieces.resize((newSize + kPieceSize - 1) / kPieceSize);
        for (std::int64_t i = first; i < std::ssize(pieces); ++i) {
            pieces[i].resize(std::min(kPieceSize, newSize - i * kPieceSize));
        }
        size = newSize;
    }

    // Calls visit(part, bytes before it) for each part of a range within the size.
    template <typename Visitor>
    void ForEachPart(std::int64_t offset, std::size_t length, Visitor visit) {
        for (std::size_t done = 0; done < length;) {
            // A part ends where its piece or the range does: 10 bytes from 65530 come as 6, then
            // 4.
            ByteSpan part = ByteSpan(pieces[(offset + done) / kPieceSize]).subspan((offset + done) % kPieceSize);
            part = part.first(std::min(part.size(), length - done));
            visit(part, done);
            done += part.size();
        }
    }
};

namespace {

[[noreturn]] void Fail(std::errc error) {
    throw std::system_error(std::make_error_code(error));
}

class TDOVUDUMemoryFile final : public OSFile {
public:
    explicit TDOVUDUMemoryFile(std::shared_ptr<MemoryFileSystem::Content> content) : content_(std::move(content)) {}

    std::size_t Read(std::int64_t offset, ByteSpan target) override {
        const std::scoped_lock lock(content_->mutex);
        // An offset at or past the end gives 0; 32 bytes wanted at 90 of 100 give 10.
        const std::size_t count = std::clamp<std::int64_t>(content_->size - offset, 0, std::ssize(target));
        content_->ForEachPart(offset, count,
                              [&](ByteSpan part, std::size_t done) { std::ranges::copy(part, &target[done]); });
        return count;
    }

    void Write(std::int64_t offset, ConstByteSpan source) override {
        const std::scoped_lock lock(content_->mutex);
        // Growing comes first, since ForEachPart reaches only bytes that exist.
        if (offset + std::ssize(source) > content_->size) {
            content_->Resize(offset + std::ssize(source));
        }
        content_->ForEachPart(offset, source.size(), [&](ByteSpan part, std::size_t done) {
            std::copy_n(&source[done], part.size(), part.begin());
        });
    }

    std::int64_t Size() override {
        const std::scoped_lock lock(content_->mutex);
        return content_->size;
    }
    void SetSize(std::int64_t size) override {
        const std::scoped_lock lock(content_->mutex);
        content_->Resize(size);
    }

    void Flush() override {}
    bool Lock(std::int64_t, std::int64_t) override { return true; }
    bool Unlock(std::int64_t, std::int64_t) noexcept override { return true; }
    bool TakeAlone() override { return true; }
    bool ReadOnly() const override { return false; }
    bool MarkedReadOnly() const override { return false; }

private:
    std::shared_ptr<MemoryFileSystem::Content> content_;
};

}  // namespace

MemoryFileSystem::Files::iterator MemoryFileSystem::Find(const std::string& path) {
    const auto found = files_.find(UpperCase(path));
    if (found == files_.end()) {
        Fail(std::errc::no_such_file_or_directory);
    }
    return found;
}

std::unique_ptr<OSFile> MemoryFileSystem::Open(const std::string& path, FileAccess access) {
    const bool exists = Exists(path);
    if (exists && access == FileAccess::CreateNew) {
        Fail(std::errc::file_exists);
    }
    const bool mayCreate = access != FileAccess::Shared && access != FileAccess::Exclusive;
    // CreateAlways puts a new content in place of the old, so files already open keep the old
    // bytes.
    if (access == FileAccess::CreateAlways || (mayCreate && !exists)) {
        files_[UpperCase(path)] = {path, std::make_shared<Content>()};
    }
    return std::make_unique<TDOVUDUMemoryFile>(Find(path)->second.content);
}

void MemoryFileSystem::Delete(const std::string& path) {
    files_.erase(Find(path));
}

void MemoryFileSystem::Rename(const std::string& path, const std::string& newPath) {
    const auto found = Find(path);
    if (Exists(newPath) && !SameText(path, newPath)) {
        Fail(std::errc::file_exists);
    }
    // The entry is built before the erase destroys the old one, and stored after it: when only the
    // case changes, both names have the same key, and erasing last would drop the file. Open files
    // share the content and carry on.
    Entry entry{newPath, found->second.content};
    files_.erase(found);
    files_[UpperCase(newPath)] = std::move(entry);
}

bool MemoryFileSystem::Exists(const std::string& path) {
    return files_.contains(UpperCase(path));
}

std::vector<std::string> MemoryFileSystem::List(const std::string& folder) {
    std::vector<std::string> names;
    for (const auto& [key, entry] : files_) {
        if (SameText(ExtractFilePath(entry.path), folder)) {
            names.emplace_back(ExtractFileName(entry.path));
        }
    }
    return names;
}

}  // namespace dovudu
