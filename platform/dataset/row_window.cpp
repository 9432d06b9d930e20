/*
 * Reads the rows around the current one through Peek. Read works out which line the current row
 * should keep, by comparing its bookmark with the window read last, and ReadAt then fills the
 * lines before and after it. The current row itself is a null entry at current_.
 */
#include "platform/dataset/row_window.h"

#include <algorithm>

namespace platform {

void RowWindow::Clear() {
    *this = {};
}

void RowWindow::Read(Dataset& dataset, int capacity) {
    // The place is worked out before ReadAt clears the old window it depends on.
    ReadAt(dataset, capacity, dataset.Active() ? PlaceOfCurrent(dataset, capacity) : 0);
}

int RowWindow::PlaceOfCurrent(Dataset& dataset, int capacity) const {
    const Bookmark& mark = dataset.Inserting() ? dataset.InsertPlace() : dataset.GetBookmark();
    // A row without a place takes the bottom line.
    if (mark.empty())
        return capacity - 1;
    if (rows_.empty())
        return capacity / 2;
    // A row that has just been posted stays where it was typed.
    if (currentMark_.empty() && !dataset.Inserting() && !atEnd_)
        return current_;

    // Counts the old rows that come before the mark. With marks 10, 20, 30, a current row at 20
    // gives 1; one at 50 gives 3, which ReadAt limits to the last line.
    int index = 0;
    for (const RowPtr& row : rows_) {
        const Bookmark& other = row ? row->bookmark : currentMark_;
        if (other.empty())
            continue;
        if (dataset.CompareBookmarks(mark, other) <= 0)
            break;
        ++index;
    }
    return index;
}

void RowWindow::ReadAt(Dataset& dataset, int capacity, int index) {
    Clear();
    if (!dataset.Active() || dataset.IsEmpty())
        return;

    // One row more than can be shown is asked for on each side, to learn whether the window touches that end.
    const Bookmark mark = dataset.Inserting() ? dataset.InsertPlace() : dataset.GetBookmark();
    index = std::clamp(index, 0, std::max(capacity, 1) - 1);
    const int roomAfter = std::max(capacity, 1) - 1;
    std::vector<RowPtr> after;
    if (!mark.empty()) {
        after = dataset.Peek(mark, Step::Next, roomAfter + 1);
        // The row at the insert place comes right after the new one.
        if (RowPtr pushedDown = dataset.Inserting() ? dataset.Peek(mark) : nullptr)
            after.insert(after.begin(), std::move(pushedDown));
    }
    // Lines that the rows after cannot fill go to rows before: with capacity 5, index 1 and one
    // row after, max(1, 4 - 1) asks for 3, and one more as the test for the start.
    const int wantedBefore = std::max<int>(index, roomAfter - std::ssize(after));
    std::vector<RowPtr> before = dataset.Peek(mark, Step::Prior, wantedBefore + 1);

    atStart_ = std::ssize(before) <= wantedBefore;
    current_ = std::min<int>(std::ssize(before), wantedBefore);
    atEnd_ = std::ssize(after) <= roomAfter - current_;
    before.resize(current_);
    after.resize(std::min<int>(std::ssize(after), roomAfter - current_));

    // The rows before arrive nearest first, so they are turned round.
    std::move(before.rbegin(), before.rend(), std::back_inserter(rows_));
    rows_.push_back(nullptr);
    std::ranges::move(after, std::back_inserter(rows_));
    currentMark_ = dataset.GetBookmark();
}

}  // namespace platform
