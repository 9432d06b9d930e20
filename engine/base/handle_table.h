#pragma once

#include <fmt/format.h>

#include <algorithm>
#include <cstdint>
#include <stdexcept>
#include <utility>
#include <vector>

namespace dovudu {

// Gives each object a small number, its handle: the lowest free one from 1 to the table's size.
// `Pointer` says who owns the objects: a unique, shared or plain pointer. Not guarded against threads.
template <typename Pointer>
class HandleTable {
public:
    using Object = std::pointer_traits<Pointer>::element_type;

    explicit HandleTable(std::int32_t maximumSize) : maximumSize_(maximumSize) {}

    bool Full() const { return count_ == maximumSize_; }
    std::int32_t Count() const { return count_; }

    // Throws std::length_error when the table is full.
    std::int32_t AddObject(Pointer object) {
        if (Full()) {
            throw std::length_error(fmt::format("Handle objects container capacity ({}) exceeded", maximumSize_));
        }
        const auto index = std::find(slots_.begin(), slots_.end(), nullptr) - slots_.begin();
        if (index == std::ssize(slots_)) {
            slots_.emplace_back();
        }
        slots_[index] = std::move(object);
        ++count_;
        return static_cast<std::int32_t>(index + 1);
    }

    // Null for a handle that is not in use, whatever its value.
    Object* FindObject(std::int64_t handle) const {
        return handle >= 1 && handle <= std::ssize(slots_) ? std::to_address(slots_[handle - 1]) : nullptr;
    }

    // Frees the handle and hands its object back; null for a handle that is not in use.
    Pointer RemoveObject(std::int64_t handle) {
        if (!FindObject(handle)) {
            return nullptr;
        }
        --count_;
        return std::exchange(slots_[handle - 1], nullptr);
    }

    // Calls visit(handle, object) in handle order. The visitor may remove objects.
    template <typename Visitor>
    void ForEach(Visitor visit) const {
        for (std::int32_t handle = 1; handle <= std::ssize(slots_); ++handle) {
            if (Object* object = FindObject(handle)) {
                visit(handle, *object);
            }
        }
    }

    void Clear() {
        ForEach([this](std::int32_t handle, Object&) { RemoveObject(handle); });
    }

private:
    std::int32_t maximumSize_;
    std::int32_t count_ = 0;
    std::vector<Pointer> slots_;
};

}  // namespace dovudu
