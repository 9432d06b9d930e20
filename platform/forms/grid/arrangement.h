#pragma once

#include <QDeadlineTimer>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "platform/forms/grid/grid_column.h"
#include "platform/forms/grid/word_search.h"

namespace platform {

enum class LineKind { Data, GroupHeader, GroupFooter, DetailHeader, Detail };

// What a window can tell of its rows without reading them, so that a search for words that few rows can hold passes
// the others unread. Its parts are the window's own; without them every row is read.
struct RowSkim {
    using Visit = std::function<bool(const Bookmark& bookmark, int id)>;
    using MayHold = std::function<bool(int id)>;
    // Calls visit for each row after `after` (empty: from the first) that the dataset holds, in its order, with an id
    // of the window's own for the row, until visit gives false. False, with no call, when it cannot do so now.
    std::function<bool(const Bookmark& after, const Visit& visit)> walk;
    // For the words of a search and the columns that they are looked for in: a test of a row's id that is false only
    // for a row that the list shows and that cannot hold every word. Null when it cannot tell, or when so many rows
    // may hold them that reading each by itself would cost more than reading them all in order.
    std::function<MayHold(const QStringList& words, const std::vector<GridColumn*>& columns)> mayHold;
    // The same walk, giving to visit only the rows whose id `mayHold` passes: the others are only counted, each run of
    // them given as it ends to passed(rows, last), with the bookmark of its last row. Optional: a window without it
    // has each row given by walk.
    using Passed = std::function<bool(int rows, const Bookmark& last)>;
    std::function<bool(const Bookmark& after, const MayHold& mayHold, const Passed& passed, const Visit& visit)> runs;
    // Optional: whether mayHold, for these words and columns, costs no more than reading a few rows, so that a list
    // asks it before reading any. Without it, a long list reads its first rows before asking.
    std::function<bool(const QStringList& words, const std::vector<GridColumn*>& columns)> quick;
};

// How a list is to be shown, when that is not simply as its dataset has it.
struct ListView {
    const GridColumn* sortBy = nullptr;
    bool descending = false;
    std::vector<const GridColumn*> groupBy;                 // outermost first
    std::map<const GridColumn*, QString> filters;           // the text that a column must show
    GridColumn::RowTest admits;                             // the window's own condition
    QStringList words;                                      // each must stand in one of the visible columns
    std::set<QString> collapsed;                            // groups, by their path
    std::map<Bookmark, std::vector<QStringList>> expanded;  // rows, with their detail rows
    RowSkim skim;

    bool Reorders() const { return sortBy || !groupBy.empty(); }
    bool Narrows() const { return admits || !filters.empty() || !words.isEmpty(); }
};

// The lines of a sorted, narrowed, grouped or totalled list. It holds bookmarks and sort keys, never whole rows. A list
// that keeps its dataset's order can be shown while it is still being read.
//
// The rows that a skim passes unread are counted and numbered, but their lines are made only when one of them is
// asked for, by its number or its bookmark: a search that passes a million rows makes a line only of those it shows.
// Such rows wait in gaps of at most a few thousand, so that a screen near the row found makes only the gap it shows.
class Arrangement {
public:
    struct Totals {
        int count = 0;
        std::vector<double> sums;  // by the index of the visible column
    };
    struct Group {
        QString path;
        QString title;
        int level = 0;
        Totals totals;
    };
    struct Line {
        LineKind kind = LineKind::Data;
        int item = 0;  // the row, or the first row of the group
        int part = 0;  // the group, or the detail row
    };

    Arrangement(Dataset& rows, std::vector<GridColumn*> columns, const ListView& view);

    // Reads on until there are `lines` lines, or no more rows, or no more time.
    void ReadUntil(int lines, QDeadlineTimer deadline = QDeadlineTimer::Forever);
    // Of a list in its dataset's order: reads on until it has taken a row for which `wanted` holds, and gives that
    // row's line; -1 at the end. Each row is read once, for the list and the test together.
    int ReadUntilFound(const std::function<bool()>& wanted);
    // The same, reading only the rows whose id `mayHold` passes: each other row is taken as the list's next line
    // unread, since the list shows it and it is not the one wanted. Only for a list that neither sorts, groups, sums
    // nor narrows, and only where the view's walk can give the rows; else as ReadUntilFound.
    int SkimUntilFound(const RowSkim::MayHold& mayHold, const std::function<bool()>& wanted);
    bool Complete() const { return complete_; }
    // After a group or a row has been collapsed or expanded.
    void LayOut();

    int Count() const { return static_cast<int>(lines_.size()) + gapRows_; }
    // These make the line first, and the others of its gap, when a skim has passed its row unread.
    const Line& operator[](int line) { return lines_[Made(line)]; }
    const Bookmark& BookmarkAt(int line) { return items_[lines_[Made(line)].item].bookmark; }
    const Group& GroupAt(int line) { return groups_[lines_[Made(line)].part]; }
    const std::vector<Group>& Groups() const { return groups_; }
    const Totals& GrandTotals() const { return totals_; }
    // The line of that row, reading on as far as it takes; -1 when it is not shown.
    int Find(const Bookmark& bookmark);

private:
    // What a list that sorts, groups or sums keeps of each row besides its bookmark.
    struct Arranged {
        Values keys;  // of the groups, then of the sorting
        QStringList groupTexts;
        std::vector<double> amounts;
    };
    // Most lists are only narrowed, and can come to a million rows: their rows take no more than the bookmark.
    struct Item {
        Bookmark bookmark;
        std::unique_ptr<Arranged> arranged;  // none in a list that neither sorts, groups nor sums
    };

    // Rows passed unread by a skim, whose lines are not made yet: the `rows` rows that its walk gives after `after`
    // (empty: from the first) up to `last`, numbered from `line`, after `before` rows of earlier gaps. `mayHold` is the
    // skim's, so that making them takes and leaves out the rows that the skim would have.
    struct Gap {
        int line = 0;
        int before = 0;
        int rows = 0;
        Bookmark after;
        Bookmark last;
        std::shared_ptr<const RowSkim::MayHold> mayHold;
    };

    bool Passes(WordSearch& words) const;
    // The index in lines_ of that line, made first if it is in a gap.
    int Made(int line);
    // The first gap whose lines end after `line`; gaps_.end() when there is none.
    std::vector<Gap>::iterator GapAfter(int line);
    void AddGap(Gap gap);
    // Makes the lines of the gaps from `first` on, up to `end`.
    void Fill(std::size_t first, std::size_t end);
    // Puts the gap's rows at the end of `into`, as many as the gap counts or more; gives how many.
    int MakeRows(const Gap& gap, std::deque<Item>& into);
    void TakeRow();
    void TakeRow(const Bookmark& bookmark);  // of a list that neither sorts, groups nor sums, without reading it
    // The line of the row last taken, after a search has stopped on it; -1 once every row has been read.
    int LastDataLine();
    // Reads on, taking each row that passes, until `enough` holds after a row.
    void ReadWhileNot(const std::function<bool(bool taken)>& enough);
    // Whether a list narrowed by words now passes unread the rows that the window can tell cannot hold them.
    bool Skimming();
    // The same as ReadWhileNot, reading only the rows that may hold the words; false when the walk cannot be made now.
    bool SkimWhileNot(const std::function<bool(bool taken)>& enough);
    void Sort();
    void AddRowLines(int item);
    void AddGroupLines(int first, int last, int level, const QString& outerPath);
    static void AddUp(Totals& totals, const Item& item);

    Dataset& rows_;
    std::vector<GridColumn*> columns_;
    const ListView& view_;
    bool summed_ = false;
    // Not vectors: a list of a million rows would move its lines each time it outgrew them.
    std::deque<Item> items_;
    std::vector<Group> groups_;
    std::deque<Line> lines_;
    std::vector<Gap> gaps_;  // in the order of their lines
    int gapRows_ = 0;
    Totals totals_;
    Bookmark readUpTo_;
    bool complete_ = false;
    int rowsRead_ = 0;
    bool skimTried_ = false;
    std::optional<bool> skimQuick_;  // the skim's quick, once asked
    RowSkim::MayHold skimmed_;       // of the words that narrow the list, once worked out
};

}  // namespace platform
