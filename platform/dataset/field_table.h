#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/dataset/field.h"

namespace platform {

// Owns the fields of a dataset and finds one by its FieldKey in a few instructions.
class FieldTable {
public:
    Field* Find(std::uint64_t key) const {
        for (std::size_t at = key;; ++at) {
            const Slot& slot = slots_[at & (slots_.size() - 1)];
            if (!slot.field || slot.key == key)
                return slot.field;
        }
    }
    Field* Find(const QString& name) const { return Find(KeyOf(name)); }

    Field& Add(std::unique_ptr<Field> field);

    // In the order they were added.
    const std::vector<std::unique_ptr<Field>>& All() const { return fields_; }

private:
    struct Slot {
        std::uint64_t key = 0;
        Field* field = nullptr;
    };

    static std::uint64_t KeyOf(const QString& name);
    void Enter(Field& field);

    std::vector<std::unique_ptr<Field>> fields_;
    std::vector<Slot> slots_{16};  // a power of two, never more than half full
};

}  // namespace platform
