#pragma once

#include <QDeadlineTimer>
#include <QStringList>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <vector>

#include "platform/forms/grid/grid_column.h"
#include "platform/forms/grid/word_search.h"

namespace platform {

enum class LineKind { Data, GroupHeader, GroupFooter, DetailHeader, Detail };

// What a window can tell of its rows without reading them, so that a search for words that few rows can hold passes
// the others unread. Both parts are the window's own; without them every row is read.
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

    int Count() const { return static_cast<int>(lines_.size()); }
    const Line& operator[](int line) const { return lines_[line]; }
    const Bookmark& BookmarkAt(int line) const { return items_[lines_[line].item].bookmark; }
    const Group& GroupAt(int line) const { return groups_[lines_[line].part]; }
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

    bool Passes(WordSearch& words) const;
    void TakeRow();
    void TakeRow(const Bookmark& bookmark);  // of a list that neither sorts, groups nor sums, without reading it
    // The line of the row last taken, after a search has stopped on it; -1 once every row has been read.
    int LastDataLine() const;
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
    Totals totals_;
    Bookmark readUpTo_;
    bool complete_ = false;
    int rowsRead_ = 0;
    bool skimTried_ = false;
    RowSkim::MayHold skimmed_;  // of the words that narrow the list, once worked out
};

}  // namespace platform
