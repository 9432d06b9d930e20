#pragma once

#include <cassert>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "engine/storage/table/buffer.h"

namespace dovudu {

// The blocks of one file that are in memory, found by number.
//
// 1. Every block is in the hash table, and in exactly one of the recency list (clean) and the dirty list.
// 2. Only a clean block that is not pinned is ever evicted, the least recently used first. A block read ahead has
//    not been used: it comes in as the least recent, so that one never asked for cannot push out one that was.
// 3. The capacity limits the clean blocks; dirty ones stay, however many, until they are written or dropped.
// 4. A clean block worth keeping (an index's branch page, which every search passes) lies in a recency list of its
//    own, with a capacity of its own, so that the many blocks each used once cannot push it out. Beyond that capacity
//    the least recent of them is dropped. Invariants 1 to 3 hold for each list.
class BufferCache {
public:
    BufferCache() = default;
    ~BufferCache() { Clear(); }
    BufferCache(const BufferCache&) = delete;
    BufferCache& operator=(const BufferCache&) = delete;

    // `kept` is the capacity for blocks worth keeping; with 0 they count as any other.
    void SetCapacity(std::size_t capacity, std::size_t kept = 0) {
        lists_[kOthers].capacity = capacity;
        lists_[kKept].capacity = kept;
    }
    std::size_t Capacity() const { return lists_[kOthers].capacity; }
    std::size_t KeptCapacity() const { return lists_[kKept].capacity; }

    TDOVUDUBuffer* Peek(std::int32_t number) const {
        TDOVUDUBuffer* buffer = buckets_[BucketOf(number)];
        while (buffer && buffer->number_ != number) {
            buffer = buffer->sameBucket_;
        }
        return buffer;
    }
    // As Peek, and counts as a use.
    TDOVUDUBuffer* Find(std::int32_t number) {
        TDOVUDUBuffer* const buffer = Peek(number);
        if (buffer && !buffer->dirty_ && buffer != lists_[buffer->kept_].newest) {
            Unlink(*buffer);
            Link(*buffer);
        }
        return buffer;
    }

    // Gives up, the least recent first, as many clean blocks as `count` more need room for, to be used again.
    void EvictFor(std::size_t count, std::vector<std::unique_ptr<TDOVUDUBuffer>>& into);
    enum class Use { Now, Later };
    // Inline, as Evict is: a scan takes in every record that it reads, one by one.
    TDOVUDUBuffer& Insert(std::int32_t number, std::unique_ptr<TDOVUDUBuffer> buffer, Use use = Use::Now) {
        TDOVUDUBuffer& taken = Take(number, std::move(buffer));
        LinkClean(taken, use);
        return taken;
    }
    // As Insert, for a block that the caller has just seen is not cached.
    TDOVUDUBuffer& InsertUncached(std::int32_t number, std::unique_ptr<TDOVUDUBuffer>&& buffer, Use use) {
        TDOVUDUBuffer& taken = TakeUncached(number, std::move(buffer));
        LinkClean(taken, use);
        return taken;
    }
    // As Insert, for a block that is changed from the start: it goes straight to the dirty list.
    TDOVUDUBuffer& InsertDirty(std::int32_t number, std::unique_ptr<TDOVUDUBuffer> buffer);
    // Makes room for `coming` more dirty blocks at once, where the hash table and the dirty list would grow by
    // doubling, walking every block at each step.
    void Reserve(std::size_t coming);

    std::size_t DirtyCount() const { return dirty_.size(); }
    // In ascending order of their numbers.
    const std::vector<TDOVUDUBuffer*>& SortedDirtyBuffers();
    // The dirty blocks have been written: they become clean and the cache shrinks to its capacity.
    void MarkAllClean();
    // Drops a clean block, which belongs to its last user where it is pinned.
    void Forget(TDOVUDUBuffer& buffer);
    // Drops every block, written or not.
    void Clear();
    // Drops the least recent clean blocks beyond the capacity, which a long read ahead may have left.
    void Trim() {
        for (Recency& list : lists_) {
            while (list.count > list.capacity && EvictOldest(list)) {
            }
        }
    }

private:
    friend class TDOVUDUBuffer;
    static constexpr std::size_t kInitialBuckets = 64;
    static constexpr bool kOthers = false;
    static constexpr bool kKept = true;

    // From the newest block to the oldest through `older_`.
    struct Recency {
        TDOVUDUBuffer* newest = nullptr;
        TDOVUDUBuffer* oldest = nullptr;
        std::size_t count = 0;
        std::size_t capacity = 1;
    };

    std::size_t BucketOf(std::int32_t number) const { return static_cast<std::size_t>(number) & (buckets_.size() - 1); }
    void AddToBucket(TDOVUDUBuffer& buffer) {
        buffer.sameBucket_ = std::exchange(buckets_[BucketOf(buffer.number_)], &buffer);
    }
    // Into the hash table; the caller puts it in a list.
    TDOVUDUBuffer& Take(std::int32_t number, std::unique_ptr<TDOVUDUBuffer> owned) {
        assert(!Peek(number));
        return TakeUncached(number, std::move(owned));
    }
    TDOVUDUBuffer& TakeUncached(std::int32_t number, std::unique_ptr<TDOVUDUBuffer>&& owned) {
        if (CleanCount() + dirty_.size() >= buckets_.size()) {
            Rehash(2 * buckets_.size());
        }
        TDOVUDUBuffer& buffer = *owned.release();
        buffer.number_ = number;
        buffer.cache_ = this;
        AddToBucket(buffer);
        return buffer;
    }
    void Rehash(std::size_t bucketCount);
    std::unique_ptr<TDOVUDUBuffer> EvictOldest(Recency& list, const TDOVUDUBuffer* spared = nullptr);
    // Takes the block out of the hash table and its list; it belongs to the caller.
    void Drop(TDOVUDUBuffer& victim);
    std::size_t CleanCount() const { return lists_[kOthers].count + lists_[kKept].count; }
    // Puts the block, which has just become clean, in its list, dropping the least recent kept block beyond the
    // capacity for them.
    void LinkClean(TDOVUDUBuffer& buffer, Use use = Use::Now) {
        buffer.kept_ = lists_[kKept].capacity > 0 && buffer.WorthKeeping();
        Link(buffer, use);
        if (buffer.kept_) {
            TrimKept(buffer);
        }
    }
    void TrimKept(const TDOVUDUBuffer& spared);

    // At the newest end of its recency list for a block in use, at the oldest for one that is not yet.
    void Link(TDOVUDUBuffer& buffer, Use use = Use::Now) {
        using Side = TDOVUDUBuffer* TDOVUDUBuffer::*;
        const bool now = use == Use::Now;
        const Side outward = now ? &TDOVUDUBuffer::newer_ : &TDOVUDUBuffer::older_;
        const Side inward = now ? &TDOVUDUBuffer::older_ : &TDOVUDUBuffer::newer_;
        Recency& list = lists_[buffer.kept_];
        TDOVUDUBuffer*& end = now ? list.newest : list.oldest;
        buffer.*outward = nullptr;
        buffer.*inward = end;
        (end ? end->*outward : (now ? list.oldest : list.newest)) = &buffer;
        end = &buffer;
        ++list.count;
    }
    void Unlink(TDOVUDUBuffer& buffer) {
        Recency& list = lists_[buffer.kept_];
        (buffer.newer_ ? buffer.newer_->older_ : list.newest) = buffer.older_;
        (buffer.older_ ? buffer.older_->newer_ : list.oldest) = buffer.newer_;
        --list.count;
    }

    std::vector<TDOVUDUBuffer*> buckets_ = std::vector<TDOVUDUBuffer*>(kInitialBuckets);
    std::vector<TDOVUDUBuffer*> dirty_;
    Recency lists_[2];  // by kOthers and kKept
};

}  // namespace dovudu
