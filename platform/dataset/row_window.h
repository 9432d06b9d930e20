#pragma once

#include <vector>

#include "platform/dataset/dataset.h"

namespace platform {

// The few rows around a dataset's current row that fit a screen. Reading them does not move the dataset, and costs the
// same whatever the number of rows.
class RowWindow {
public:
    // Reads up to `capacity` rows, so that the current row stays where it was on screen if it still is on screen, and
    // else is at the edge it left by. A row being inserted is among them.
    void Read(Dataset& dataset, int capacity);
    // The same, with the current row at `index` if enough rows come before it.
    void ReadAt(Dataset& dataset, int capacity, int index);
    void Clear();

    int Count() const { return static_cast<int>(rows_.size()); }
    int CurrentIndex() const { return current_; }  // -1 when the dataset is empty or closed
    bool AtStart() const { return atStart_; }
    bool AtEnd() const { return atEnd_; }
    // For a Dataset::RowView; null for the current row, which shows what is being edited.
    Row* operator[](int index) const { return rows_[index].get(); }

private:
    int PlaceOfCurrent(Dataset& dataset, int capacity) const;

    std::vector<RowPtr> rows_;
    Bookmark currentMark_;
    int current_ = -1;
    bool atStart_ = true;
    bool atEnd_ = true;
};

}  // namespace platform
