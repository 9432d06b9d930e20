/*
 * Moves a file's blocks between clean, dirty and gone, while one hash table finds them by number.
 * A clean block sits in a recency list until a change queues it as dirty, and MarkAllClean links
 * it again once written. The table owns its blocks through raw pointers: after Drop the block is
 * the caller's to delete, to hand on or to leave to its user.
 */
#include "engine/storage/table/buffer_cache.h"

#include <algorithm>
#include <bit>
#include <cassert>

namespace dovudu {

void TDOVUDUBuffer::QueueForWriting() {
    // The push comes first because it can throw, and the block is then still a clean one in its
    // list.
    cache_->dirty_.push_back(this);
    cache_->Unlink(*this);
    dirty_ = true;
}

void BufferCache::Rehash(std::size_t bucketCount) {
    for (TDOVUDUBuffer* buffer : std::exchange(buckets_, std::vector<TDOVUDUBuffer*>(bucketCount))) {
        while (buffer) {
            AddToBucket(*std::exchange(buffer, buffer->sameBucket_));
        }
    }
}

std::unique_ptr<TDOVUDUBuffer> BufferCache::EvictOldest(Recency& list, const TDOVUDUBuffer* spared) {
    TDOVUDUBuffer* victim = list.oldest;
    while (victim && (victim->useCount_ > 0 || victim == spared)) {
        victim = victim->newer_;
    }
    if (!victim) {
        return nullptr;
    }
    Drop(*victim);
    return std::unique_ptr<TDOVUDUBuffer>(victim);
}

inline void BufferCache::Drop(TDOVUDUBuffer& victim) {
    TDOVUDUBuffer** link = &buckets_[BucketOf(victim.number_)];
    while (*link != &victim) {
        link = &(*link)->sameBucket_;
    }
    *link = victim.sameBucket_;
    Unlink(victim);
    victim.cache_ = nullptr;
}

// One walk from the oldest end, where EvictOldest would begin again at each block.
void BufferCache::EvictFor(std::size_t count, std::vector<std::unique_ptr<TDOVUDUBuffer>>& into) {
    Recency& list = lists_[kOthers];
    TDOVUDUBuffer* victim = list.oldest;
    // Each drop lowers list.count: with capacity 10, 9 blocks and a count of 3, two go and 7
    // remain.
    for (std::size_t given = 0; given < count && list.count + count > list.capacity; ++given) {
        while (victim && victim->useCount_ > 0) {
            victim = victim->newer_;
        }
        if (!victim) {
            return;
        }
        TDOVUDUBuffer* const next = victim->newer_;
        Drop(*victim);
        into.emplace_back(victim);
        victim = next;
    }
}

void BufferCache::TrimKept(const TDOVUDUBuffer& spared) {
    // The spared block was just linked and is still in its caller's hands, perhaps not pinned;
    // with the others pinned, it would be the next victim.
    Recency& kept = lists_[kKept];
    // Rarely more than one: only while kept blocks are pinned.
    while (kept.count > kept.capacity && EvictOldest(kept, &spared)) {
    }
}

TDOVUDUBuffer& BufferCache::InsertDirty(std::int32_t number, std::unique_ptr<TDOVUDUBuffer> owned) {
    TDOVUDUBuffer& buffer = Take(number, std::move(owned));
    dirty_.push_back(&buffer);
    buffer.dirty_ = true;
    return buffer;
}

void BufferCache::Reserve(std::size_t coming) {
    // With 64 buckets, 60 blocks and 10 coming make 70, so the table grows to bit_ceil(71), which
    // is 128.
    if (const std::size_t blocks = CleanCount() + dirty_.size() + coming; blocks >= buckets_.size()) {
        Rehash(std::bit_ceil(blocks + 1));
    }
    dirty_.reserve(dirty_.size() + coming);
}

const std::vector<TDOVUDUBuffer*>& BufferCache::SortedDirtyBuffers() {
    if (!std::ranges::is_sorted(dirty_, {}, &TDOVUDUBuffer::Number)) {
        std::ranges::sort(dirty_, {}, &TDOVUDUBuffer::Number);
    }
    return dirty_;
}

void BufferCache::MarkAllClean() {
    for (TDOVUDUBuffer* buffer : dirty_) {
        buffer->dirty_ = false;
        // This may evict kept blocks, but none still ahead in dirty_, since those are in no
        // recency list yet.
        LinkClean(*buffer);
    }
    dirty_.clear();
    Trim();
    // 100 clean blocks make this 256, and only a table of more than 1024 buckets shrinks, which
    // avoids rehashing back and forth.
    if (const std::size_t enough = std::max(kInitialBuckets, std::bit_ceil(2 * CleanCount()));
        buckets_.size() > 4 * enough) {
        Rehash(enough);
        dirty_.shrink_to_fit();
    }
}

void BufferCache::Forget(TDOVUDUBuffer& buffer) {
    assert(!buffer.dirty_);
    Drop(buffer);
    if (buffer.useCount_ == 0) {
        delete &buffer;
    }
}

void BufferCache::Clear() {
    for (TDOVUDUBuffer* next : std::exchange(buckets_, std::vector<TDOVUDUBuffer*>(kInitialBuckets))) {
        while (next) {
            TDOVUDUBuffer* const buffer = std::exchange(next, next->sameBucket_);
            buffer->cache_ = nullptr;
            buffer->dirty_ = false;
            if (buffer->useCount_ == 0) {
                delete buffer;
            }
        }
    }
    dirty_ = {};
    for (Recency& list : lists_) {
        // Resetting each list whole stands in for unlinking block by block; the capacity outlasts
        // the clearing.
        list = {.capacity = list.capacity};
    }
}

}  // namespace dovudu
