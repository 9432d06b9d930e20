/*
 * Turns the rows of a dataset into the numbered lines of a list. TakeRow puts a row into items_
 * and, unless the list sorts or groups, its lines into lines_; a list that does gets its lines
 * from LayOut once all rows are in. readUpTo_ keeps the place where reading or searching stopped,
 * and the next call goes on from there. Rows that a search passes unread can wait in gaps_, and
 * Made turns a line number into an index in lines_, filling the gap that it hits. The gaps'
 * numbers, gapRows_ and the two deques therefore have to change together.
 */
#include "platform/forms/grid/arrangement.h"

#include <algorithm>
#include <climits>
#include <iterator>

namespace platform {
namespace {

// A screen near the row that a search finds makes the lines of no more rows than this.
constexpr int kRowsPerGap = 4096;

}  // namespace

// Sums and sorted or grouped lines depend on the last row as much as on the first, so such a list
// is read to its end here; another list reads nothing until it is asked for lines.
Arrangement::Arrangement(Dataset& rows, std::vector<GridColumn*> columns, const ListView& view)
    : rows_(rows), columns_(std::move(columns)), view_(view) {
    summed_ = std::ranges::any_of(columns_, [](auto* column) { return column->SummaryKind() != Summary::None; });
    totals_.sums.resize(columns_.size());
    if (summed_ || view_.Reorders())
        ReadUntil(INT_MAX);
}

// Tests the row that the columns show at the moment, so the caller has to stand on it, or hold a
// RowView of it, first.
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

// Keeps what the list needs of the current row while its columns can still be read. Grouped by one
// column and sorted by another, a row gets two keys, the group's first, and one group text; Sort
// and AddGroupLines rely on that order.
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
        // A column without a sum or an average still adds a 0, so that amounts, totals_.sums and
        // columns_ share one index.
        for (std::size_t i = 0; summed_ && i < columns_.size(); ++i) {
            const Summary kind = columns_[i]->SummaryKind();
            arranged.amounts.push_back(
                kind == Summary::Sum || kind == Summary::Average ? columns_[i]->CellValue().AsFloat() : 0);
        }
    }
    AddUp(totals_, item);
    // A list that reorders has no lines until Sort has run, so Count() stays 0 while it is being
    // read.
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
    // The test runs after rows that are left out too, so the deadline also ends a long stretch in
    // which nothing passes. A deadline already past still lets one row be read.
    ReadWhileNot([&](bool) { return Count() >= lines || deadline.hasExpired(); });
}

int Arrangement::ReadUntilFound(const std::function<bool()>& wanted) {
    if (complete_)
        return -1;
    // wanted is asked while the row just taken is still the current one, so it can look at the
    // columns.
    ReadWhileNot([&](bool taken) { return taken && wanted(); });
    return LastDataLine();
}

int Arrangement::SkimUntilFound(const RowSkim::MayHold& mayHold, const std::function<bool()>& wanted) {
    if (complete_)
        return -1;
    if (!mayHold || !view_.skim.walk || summed_ || view_.Reorders() || !view_.filters.empty() || !view_.words.isEmpty())
        return ReadUntilFound(wanted);
    // A row shown with its details has more lines than a gap counts, so then every line is made at once.
    const bool lazy = view_.expanded.empty() && lines_.size() == items_.size();
    // The gaps outlive this call and ask the test again when their lines are made, so they share
    // one copy of it.
    const auto held = std::make_shared<const RowSkim::MayHold>(mayHold);
    WordSearch words(columns_, view_.words);
    Bookmark last = readUpTo_;
    bool found = false;
    Gap gap{.mayHold = held};
    const auto endGap = [&] {
        if (gap.rows == 0)
            return;
        gap.last = last;
        AddGap(std::move(gap));
        gap = Gap{.mayHold = held};
    };
    const auto read = [&](const Bookmark& bookmark) {
        // The gap has to be closed before the row is taken: AddGap numbers it from Count(), and
        // the row's line comes after it.
        endGap();
        if (const RowPtr row = rows_.Peek(bookmark)) {  // none when it has gone since, as a read would find
            const Dataset::RowView view(rows_, row.get());
            if (Passes(words)) {
                TakeRow();
                found = wanted();
            }
        }
        // Moves on past a row that has gone or was left out as well, so that a later gap or read
        // starts after it.
        last = bookmark;
        return !found;
    };
    bool walked = false;
    if (lazy && view_.skim.runs) {
        walked = view_.skim.runs(
            readUpTo_, mayHold,
            [&](int rows, const Bookmark& bookmark) {
                // With 3000 rows in the gap, a run of 2000 would make 5000, above 4096: the gap
                // ends at 3000 and the run starts another, whose `after` is the last row of the
                // first.
                if (gap.rows > 0 && gap.rows + rows > kRowsPerGap)
                    endGap();
                if (gap.rows == 0)
                    gap.after = last;
                gap.rows += rows;
                last = bookmark;
                return true;
            },
            [&](const Bookmark& bookmark, int) { return read(bookmark); });
    } else {
        walked = view_.skim.walk(readUpTo_, [&](const Bookmark& bookmark, int id) {
            if (mayHold(id))
                return read(bookmark);
            if (!lazy) {
                // When lines and items do not match one to one, the row gets its line now, still
                // unread.
                TakeRow(bookmark);
            } else if (gap.rows++ == 0) {
                // last is still the row before this one here, which is where making the gap must
                // start its walk.
                gap.after = last;
            }
            last = bookmark;
            if (gap.rows == kRowsPerGap)
                endGap();
            return true;
        });
    }
    // A walk that cannot be made gives false before its first call, so nothing has been taken and
    // reading can start from readUpTo_ as it stands.
    if (!walked)
        return ReadUntilFound(wanted);
    endGap();
    readUpTo_ = last;
    complete_ = !found;
    return LastDataLine();
}

std::vector<Arrangement::Gap>::iterator Arrangement::GapAfter(int line) {
    return std::ranges::partition_point(gaps_, [line](const Gap& gap) { return gap.line + gap.rows <= line; });
}

int Arrangement::Made(int line) {
    const auto gap = GapAfter(line);
    if (gap == gaps_.end())
        return line - gapRows_;
    if (gap->line > line)
        return line - gap->before;
    const auto index = static_cast<std::size_t>(gap - gaps_.begin());
    Fill(index, index + 1);
    return Made(line);
}

void Arrangement::AddGap(Gap gap) {
    // Read before gapRows_ grows, so the gap starts right after the last line so far, and gaps_
    // stays in order.
    gap.line = Count();
    gap.before = gapRows_;
    gapRows_ += gap.rows;
    totals_.count += gap.rows;
    gaps_.push_back(std::move(gap));
}

// The rows are those that the walk gives now, each taken or left out as the skim would have. Their number stays as it
// was, so that the lines after them keep theirs: a row that has gone since becomes an empty line, as a line does whose
// row another workstation deletes, and a row that has come since moves the later lines on.
void Arrangement::Fill(std::size_t first, std::size_t end) {
    if (first >= end)
        return;
    std::deque<Item> items;
    int filled = 0;  // rows of the gaps made
    int grown = 0;   // rows that have come since
    const auto make = [&](const Gap& gap) {
        grown += MakeRows(gap, items) - gap.rows;
        filled += gap.rows;
    };
    if (end - first == 1) {
        // One gap, as a screen or a step asks for: its rows go in where it stands, and only the lines after it move.
        const Gap& gap = gaps_[first];
        // The gap's place among the lines already made: its line number less the rows of the gaps
        // before it.
        const auto at = static_cast<std::ptrdiff_t>(gap.line - gap.before);
        make(gap);
        items_.insert(items_.begin() + at, std::make_move_iterator(items.begin()),
                      std::make_move_iterator(items.end()));
        // The elements were moved out one by one, so items still has its size. In a list with gaps
        // a line's index is also its item's, so the lines from here on are simply numbered again.
        lines_.insert(lines_.begin() + at, items.size(), Line{});
        for (auto line = at; line < std::ssize(lines_); ++line)
            lines_[line] = {LineKind::Data, static_cast<int>(line)};
    } else {
        // Several gaps are merged in one pass, the kept items and the new ones taking turns, so
        // that no item is shifted once for each gap.
        std::size_t kept = 0;  // the items that are in `items` already
        for (std::size_t i = first; i < end; ++i) {
            const auto at = static_cast<std::size_t>(gaps_[i].line - gaps_[i].before);
            std::move(items_.begin() + static_cast<std::ptrdiff_t>(kept),
                      items_.begin() + static_cast<std::ptrdiff_t>(at), std::back_inserter(items));
            kept = at;
            make(gaps_[i]);
        }
        std::move(items_.begin() + static_cast<std::ptrdiff_t>(kept), items_.end(), std::back_inserter(items));
        items_ = std::move(items);
        lines_.clear();
        for (int item = 0; item < std::ssize(items_); ++item)
            lines_.push_back({LineKind::Data, item});
    }
    gaps_.erase(gaps_.begin() + static_cast<std::ptrdiff_t>(first), gaps_.begin() + static_cast<std::ptrdiff_t>(end));
    // If a gap that counted 5 rows makes 6, lines_ gains 6 and gapRows_ loses 5, so Count() rises
    // by 1: later gaps start one line further down and have 5 fewer unmade rows before them.
    for (auto later = gaps_.begin() + static_cast<std::ptrdiff_t>(first); later != gaps_.end(); ++later) {
        later->line += grown;
        later->before -= filled;
    }
    gapRows_ -= filled;
    totals_.count += grown;
}

int Arrangement::MakeRows(const Gap& gap, std::deque<Item>& into) {
    WordSearch words(columns_, view_.words);
    int taken = 0;
    view_.skim.walk(gap.after, [&](const Bookmark& bookmark, int id) {
        // Stops the walk when the gap's last row has itself gone and would never be met.
        if (rows_.CompareBookmarks(bookmark, gap.last) > 0)
            return false;
        // A row that fails the test is taken unread, as the skim took it. The skim ended its gap
        // at a row that passed, so one met here has come or changed since, and is read.
        if (!(*gap.mayHold)(id)) {
            into.push_back(Item{bookmark});
            ++taken;
        } else if (const RowPtr row = rows_.Peek(bookmark)) {
            const Dataset::RowView view(rows_, row.get());
            if (Passes(words)) {
                into.push_back(Item{bookmark});
                ++taken;
            }
        }
        return bookmark != gap.last;
    });
    for (; taken < gap.rows; ++taken)
        into.push_back(Item{});
    return taken;
}

int Arrangement::LastDataLine() {
    if (complete_)
        return -1;
    // Needs a row to have been taken. With two detail rows, its lines are the row, the detail
    // header and two details, so this steps back three.
    int line = Count() - 1;
    while ((*this)[line].kind != LineKind::Data)  // its details follow it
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
                // Asked again after each row, so that reading can hand over to the skim partway;
                // readUpTo_ then tells the skim where to begin.
                skims = !paused && Skimming();
                if (paused || skims)
                    readUpTo_ = rows_.GetBookmark();
                return !paused && !skims;
            },
            readUpTo_);
        // Stopping on the very last row leaves this false; the next read finds the end.
        complete_ = !paused && !skims;
    }
    if (skims && !SkimWhileNot(enough)) {
        // skimTried_ stays true, so Skimming now gives false and the second call reads the rows in
        // the ordinary way instead of trying again.
        skimmed_ = nullptr;
        return ReadWhileNot(enough);
    }
    if (complete_ && view_.Reorders()) {
        Sort();
        LayOut();
    }
}

// Working out which rows may hold the words costs as much as reading some of them, more so the longer the list, so
// the first are read, in case they fill the screen; unless the window says that it works them out quickly.
bool Arrangement::Skimming() {
    constexpr int kMostRowsReadFirst = 4096;
    constexpr int kRowsPerRowReadFirst = 32;
    const auto quick = [this] {
        if (!skimQuick_)
            skimQuick_ = view_.skim.quick && view_.skim.quick(view_.words, columns_);
        return *skimQuick_;
    };
    if (!skimTried_ && !view_.words.isEmpty() && view_.skim.walk && view_.skim.mayHold &&
        (rowsRead_ >= std::min(kMostRowsReadFirst, rows_.RecordCount() / kRowsPerRowReadFirst) || quick())) {
        skimTried_ = true;
        skimmed_ = view_.skim.mayHold(view_.words, columns_);
    }
    return bool(skimmed_);
}

// enough is asked only after a row that was read. On false nothing has been taken and readUpTo_
// has not moved, so the caller can read on from the same place.
bool Arrangement::SkimWhileNot(const std::function<bool(bool taken)>& enough) {
    WordSearch words(columns_, view_.words);
    Bookmark last = readUpTo_;
    bool paused = false;
    const auto read = [&](const Bookmark& bookmark, int) {
        if (const RowPtr row = rows_.Peek(bookmark)) {  // none when it has gone since, as a read would find
            const Dataset::RowView view(rows_, row.get());
            const bool taken = Passes(words);
            if (taken)
                TakeRow();
            paused = enough(taken);
        }
        last = bookmark;
        return !paused;
    };
    // The others are not shown: each lacks a word.
    const auto passed = [](int, const Bookmark&) { return true; };
    const auto each = [&](const Bookmark& bookmark, int id) { return !skimmed_(id) || read(bookmark, id); };
    const bool walked =
        view_.skim.runs ? view_.skim.runs(readUpTo_, skimmed_, passed, read) : view_.skim.walk(readUpTo_, each);
    if (!walked)
        return false;
    readUpTo_ = last;
    complete_ = !paused;
    return true;
}

void Arrangement::Sort() {
    std::ranges::stable_sort(items_, [this](const Item& a, const Item& b) {
        for (std::size_t i = 0; i < a.arranged->keys.size(); ++i) {
            // Only the sort column follows `descending`, whether its key stands after the groups'
            // or it is a group column itself; the other groups go upwards. The size test comes
            // first because the last key has no entry in groupBy. Rows with equal keys keep the
            // dataset's order.
            const bool sorted = i == view_.groupBy.size() || view_.groupBy[i] == view_.sortBy;
            if (const int order = Compare(a.arranged->keys[i], b.arranged->keys[i], Qt::CaseInsensitive))
                return (order < 0) != (sorted && view_.descending);
        }
        return false;
    });
}

void Arrangement::LayOut() {
    // The gaps go first, since the lines are built again from items_ alone and a row still in a
    // gap would get none.
    Fill(0, gaps_.size());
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

// Needs items_ sorted by the group keys, so that a group's rows lie together from first up to
// last. At the innermost level, or with no groups at all, it adds the rows themselves.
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
        // Compares as Sort does, ignoring case, so texts that differ only in case share a group
        // under the first row's text. The totals are complete before the lines are added, so a
        // collapsed group shows them too.
        for (; end < last && Compare(items_[end].arranged->keys[level], items_[first].arranged->keys[level],
                                     Qt::CaseInsensitive) == 0;
             ++end)
            AddUp(group.totals, items_[end]);

        // The index is taken before the inner groups are added, so that the header and the footer
        // point to the same group.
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
        // Reads on only while the row may still lie ahead: once readUpTo_ is at or past it in the
        // dataset's order, a row not found among the lines is not shown.
        if (line == Count() && (readUpTo_.empty() || rows_.CompareBookmarks(readUpTo_, bookmark) < 0))
            ReadUntil(line + kLinesPerRead);
        if (line == Count())
            return -1;
        // A gap is made only when the row lies within it.
        if (const auto gap = GapAfter(line);
            gap != gaps_.end() && gap->line <= line &&
            ((!gap->after.empty() && rows_.CompareBookmarks(bookmark, gap->after) <= 0) ||
             rows_.CompareBookmarks(bookmark, gap->last) > 0)) {
            line = gap->line + gap->rows - 1;
            continue;
        }
        // A group header's item is its group's first row, so without the test of the kind the
        // header could be taken for the row.
        if ((*this)[line].kind == LineKind::Data && BookmarkAt(line) == bookmark)
            return line;
    }
}

}  // namespace platform
