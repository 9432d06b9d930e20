#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/dataset/value.h"

namespace platform {

// Where a row stands in its dataset, as bytes that only that dataset reads. Empty: no row. It holds until the dataset
// is closed, its order is changed, or the row's key is.
using Bookmark = std::string;

// A snapshot of one row. Each kind of dataset derives its own, which holds the stored values.
struct Row {
    virtual ~Row() = default;

    Bookmark bookmark;
    int number = 0;  // its place in the dataset when it was read, from 1; 0 when that is not known

    // Calculated and lookup values, worked out when first read.
    mutable std::vector<std::optional<Value>> derived;
    mutable bool calculated = false;

    void ForgetDerived() {
        derived.clear();
        calculated = false;
    }
};

using RowPtr = std::unique_ptr<Row>;

}  // namespace platform
