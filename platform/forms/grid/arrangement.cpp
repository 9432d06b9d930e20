#include "platform/forms/grid/arrangement.h"

#include <algorithm>
#include <climits>

namespace platform {

Arrangement::Arrangement(Dataset& rows, std::vector<GridColumn*> columns, const ListView& view)
    : rows_(rows), columns_(std::move(columns)), view_(view) {
    summed_ = std::ranges::any_of(columns_, [](auto* column) { return column->SummaryKind() != Summary::None; });
    totals_.sums.resize(columns_.size());
    if (summed_ || view_.Reorders())
        ReadUntil(INT_MAX);
}

bool Arrangement::Passes(WordSearch& words) const {
    for (const auto& [column, text] : view_.filters) {
        if (column->CellText() != text)
            return false;
    }
    return words.RowHasWords() && (!view_.admits || view_.admits());
}

void Arrangement::AddUp(Totals& totals, const Item& item) {
    ++totals.count;
    for (std::size_t i = 0; item.arranged && i < item.arranged->amounts.size(); ++i)
        totals.sums[i] += item.arranged->amounts[i];
}

void Arrangement::TakeRow() {
    Item& item = items_.emplace_back(Item{rows_.GetBookmark()});
    if (view_.Reorders() || summed_) {
        Arranged& arranged = *(item.arranged = std::make_unique<Arranged>());
        for (const GridColumn* column : view_.groupBy) {
            arranged.keys.push_back(column->SortValue());
            arranged.groupTexts.append(column->CellText());
        }
        if (view_.sortBy)
            arranged.keys.push_back(view_.sortBy->SortValue());
        for (std::size_t i = 0; summed_ && i < columns_.size(); ++i) {
            const Summary kind = columns_[i]->SummaryKind();
            arranged.amounts.push_back(
                kind == Summary::Sum || kind == Summary::Average ? columns_[i]->CellValue().AsFloat() : 0);
        }
    }
    AddUp(totals_, item);
    if (!view_.Reorders())
        AddRowLines(static_cast<int>(items_.size()) - 1);
}

void Arrangement::TakeRow(const Bookmark& bookmark) {
    items_.emplace_back(Item{bookmark});
    AddUp(totals_, items_.back());
    AddRowLines(static_cast<int>(items_.size()) - 1);
}

void Arrangement::ReadUntil(int lines, QDeadlineTimer deadline) {
    if (complete_ || Count() >= lines)
        return;
    ReadWhileNot([&](bool) { return Count() >= lines || deadline.hasExpired(); });
}

int Arrangement::ReadUntilFound(const std::function<bool()>& wanted) {
    if (complete_)
        return -1;
    ReadWhileNot([&](bool taken) { return taken && wanted(); });
    return LastDataLine();
}

int Arrangement::SkimUntilFound(const RowSkim::MayHold& mayHold, const std::function<bool()>& wanted) {
    if (complete_)
        return -1;
    if (!mayHold || !view_.skim.walk || summed_ || view_.Reorders() || !view_.filters.empty() || !view_.words.isEmpty())
        return ReadUntilFound(wanted);
    WordSearch words(columns_, view_.words);
    Bookmark last = readUpTo_;
    bool found = false;
    const bool walked = view_.skim.walk(readUpTo_, [&](const Bookmark& bookmark, int id) {
        if (!mayHold(id)) {
            TakeRow(bookmark);
        } else if (const RowPtr row = rows_.Peek(bookmark)) {  // none when it has gone since, as a read would find
            const Dataset::RowView view(rows_, row.get());
            if (Passes(words)) {
                TakeRow();
                found = wanted();
            }
        }
        last = bookmark;
        return !found;
    });
    if (!walked)
        return ReadUntilFound(wanted);
    readUpTo_ = last;
    complete_ = !found;
    return LastDataLine();
}

int Arrangement::LastDataLine() const {
    if (complete_)
        return -1;
    int line = Count() - 1;
    while (lines_[line].kind != LineKind::Data)  // its details follow it
        --line;
    return line;
}

void Arrangement::ReadWhileNot(const std::function<bool(bool taken)>& enough) {
    bool paused = false;
    bool skims = Skimming();
    if (!skims) {
        WordSearch words(columns_, view_.words);
        rows_.ForEachWhile(
            [&] {
                ++rowsRead_;
                const bool taken = Passes(words);
                if (taken)
                    TakeRow();
                paused = enough(taken);
                skims = !paused && Skimming();
                if (paused || skims)
                    readUpTo_ = rows_.GetBookmark();
                return !paused && !skims;
            },
            readUpTo_);
        complete_ = !paused && !skims;
    }
    if (skims && !SkimWhileNot(enough)) {
        skimmed_ = nullptr;
        return ReadWhileNot(enough);
    }
    if (complete_ && view_.Reorders()) {
        Sort();
        LayOut();
    }
}

// Working out which rows may hold the words costs as much as reading some of them, more so the longer the list, so
// the first are read, in case they fill the screen.
bool Arrangement::Skimming() {
    constexpr int kMostRowsReadFirst = 4096;
    constexpr int kRowsPerRowReadFirst = 32;
    if (!skimTried_ && !view_.words.isEmpty() && view_.skim.walk && view_.skim.mayHold &&
        rowsRead_ >= std::min(kMostRowsReadFirst, rows_.RecordCount() / kRowsPerRowReadFirst)) {
        skimTried_ = true;
        skimmed_ = view_.skim.mayHold(view_.words, columns_);
    }
    return bool(skimmed_);
}

bool Arrangement::SkimWhileNot(const std::function<bool(bool taken)>& enough) {
    WordSearch words(columns_, view_.words);
    Bookmark last = readUpTo_;
    bool paused = false;
    const bool walked = view_.skim.walk(readUpTo_, [&](const Bookmark& bookmark, int id) {
        if (!skimmed_(id))
            return true;                                // not shown: it lacks a word
        if (const RowPtr row = rows_.Peek(bookmark)) {  // none when it has gone since, as a read would find
            const Dataset::RowView view(rows_, row.get());
            const bool taken = Passes(words);
            if (taken)
                TakeRow();
            paused = enough(taken);
        }
        last = bookmark;
        return !paused;
    });
    if (!walked)
        return false;
    readUpTo_ = last;
    complete_ = !paused;
    return true;
}

void Arrangement::Sort() {
    std::ranges::stable_sort(items_, [this](const Item& a, const Item& b) {
        for (std::size_t i = 0; i < a.arranged->keys.size(); ++i) {
            const bool sorted = i == view_.groupBy.size() || view_.groupBy[i] == view_.sortBy;
            if (const int order = Compare(a.arranged->keys[i], b.arranged->keys[i], Qt::CaseInsensitive))
                return (order < 0) != (sorted && view_.descending);
        }
        return false;
    });
}

void Arrangement::LayOut() {
    lines_.clear();
    groups_.clear();
    AddGroupLines(0, static_cast<int>(items_.size()), 0, {});
}

void Arrangement::AddRowLines(int item) {
    lines_.push_back({LineKind::Data, item});
    const auto details = view_.expanded.find(items_[item].bookmark);
    if (details == view_.expanded.end())
        return;
    lines_.push_back({LineKind::DetailHeader, item});
    for (int part = 0; part < std::ssize(details->second); ++part)
        lines_.push_back({LineKind::Detail, item, part});
}

void Arrangement::AddGroupLines(int first, int last, int level, const QString& outerPath) {
    if (level == std::ssize(view_.groupBy)) {
        for (int item = first; item < last; ++item)
            AddRowLines(item);
        return;
    }
    for (int end = first; first < last; first = end) {
        const QString& text = items_[first].arranged->groupTexts[level];
        Group group{outerPath + '\n' + text, view_.groupBy[level]->Caption().simplified() + ": " + text, level};
        group.totals.sums.resize(columns_.size());
        for (; end < last && Compare(items_[end].arranged->keys[level], items_[first].arranged->keys[level],
                                     Qt::CaseInsensitive) == 0;
             ++end)
            AddUp(group.totals, items_[end]);

        const int part = static_cast<int>(groups_.size());
        groups_.push_back(group);
        lines_.push_back({LineKind::GroupHeader, first, part});
        if (!view_.collapsed.contains(group.path))
            AddGroupLines(first, end, level + 1, group.path);
        if (summed_)
            lines_.push_back({LineKind::GroupFooter, first, part});
    }
}

int Arrangement::Find(const Bookmark& bookmark) {
    constexpr int kLinesPerRead = 256;
    for (int line = 0;; ++line) {
        if (line == Count() && (readUpTo_.empty() || rows_.CompareBookmarks(readUpTo_, bookmark) < 0))
            ReadUntil(line + kLinesPerRead);
        if (line == Count())
            return -1;
        if (lines_[line].kind == LineKind::Data && BookmarkAt(line) == bookmark)
            return line;
    }
}

}  // namespace platform
