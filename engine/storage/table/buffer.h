#pragma once

#include <cstdint>
#include <utility>

#include "engine/base/bytes.h"

namespace dovudu {

class BufferCache;

// One block of a table file in memory: a record, an index page or a BLOB block. It lies in its file's cache or
// stands alone; a copy always stands alone.
class TDOVUDUBuffer {
public:
    TDOVUDUBuffer() = default;
    TDOVUDUBuffer(const TDOVUDUBuffer& other) : number_(other.number_) {}
    // Takes over nothing: a cached block keeps its place and number.
    TDOVUDUBuffer& operator=(const TDOVUDUBuffer&) { return *this; }
    virtual ~TDOVUDUBuffer() = default;

    std::int32_t Number() const { return number_; }
    int UseCount() const { return useCount_; }
    bool IsDirty() const { return dirty_; }
    // Call it with every change, while the block is pinned: only marked blocks are written.
    void MarkDirty() {
        if (!dirty_ && cache_) {
            QueueForWriting();
        }
    }

    // Makes the block empty. `definitionPos` is the index position of a page; the other kinds ignore it.
    virtual void Initialize(int definitionPos) = 0;
    // From and to the whole block as the file holds it, deciphered. Read replaces all that the buffer held before and
    // may raise for a damaged block. Write is given zeros.
    virtual void Read(ConstByteSpan block, int definitionPos) = 0;
    virtual void Write(ByteSpan block) const = 0;
    // Whether the cache should hold on to the block before others, as it does an index's branch page. Asked each time
    // the block becomes clean in the cache.
    virtual bool WorthKeeping() const { return false; }

private:
    friend class BufferCache;
    friend class TDOVUDUBufferedFile;
    template <typename>
    friend class Pinned;

    void QueueForWriting();
    void Unpin() {
        // A block that the cache dropped while it was pinned belongs to its last user.
        if (--useCount_ == 0 && !cache_) {
            delete this;
        }
    }

    std::int32_t number_ = 0;
    int useCount_ = 0;
    bool dirty_ = false;
    bool kept_ = false;       // in the cache's list of blocks worth keeping
    bool unchecked_ = false;  // read ahead, and not yet looked at as its file asks (SoundAsRead)
    BufferCache* cache_ = nullptr;
    TDOVUDUBuffer* sameBucket_ = nullptr;
    TDOVUDUBuffer* newer_ = nullptr;
    TDOVUDUBuffer* older_ = nullptr;
};

// Keeps a cached block in memory. When the cache is dropped meanwhile the block stays readable, but is the file's
// no longer: changes to it go nowhere.
template <typename Kind>
class Pinned {
public:
    Pinned() = default;
    explicit Pinned(Kind* buffer) : buffer_(buffer) {
        if (buffer_) {
            ++buffer_->useCount_;
        }
    }
    Pinned(const Pinned& other) : Pinned(other.buffer_) {}
    Pinned(Pinned&& other) noexcept : buffer_(std::exchange(other.buffer_, nullptr)) {}
    Pinned& operator=(Pinned other) noexcept {
        std::swap(buffer_, other.buffer_);
        return *this;
    }
    ~Pinned() {
        if (buffer_) {
            buffer_->Unpin();
        }
    }

    explicit operator bool() const { return buffer_ != nullptr; }
    Kind* Get() const { return buffer_; }
    Kind* operator->() const { return buffer_; }
    Kind& operator*() const { return *buffer_; }

private:
    Kind* buffer_ = nullptr;
};

}  // namespace dovudu
