// Sorting, finding, filtering and grouping, the choice of columns, and the saved layout.

#include <QContextMenuEvent>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QMenu>
#include <climits>

#include "platform/forms/forms.h"
#include "platform/forms/grid/grid.h"
#include "platform/forms/grid/grid_header.h"

namespace platform {
namespace {

constexpr std::size_t kMostGroupLevels = 2;
constexpr int kRowsReadBeforeSkimming = 4096;

void AddTicked(QMenu& menu, const QString& caption, bool ticked, Action action) {
    // simplified() turns line breaks in a caption into spaces, so that it fits on one menu line.
    QAction* item = menu.addAction(caption.simplified(), Guarded(std::move(action)));
    item->setCheckable(true);
    item->setChecked(ticked);
}

}  // namespace

// Sorting, grouping, filtering and narrowing all pass through here. The editor and the edited row
// are settled first, while the old view still holds. The arrangement is then dropped, because it
// was built for that view, and ColumnsChanged follows once the new settings are in place.
void Grid::ViewChanged(const Action& change) {
    CloseEditor();
    if (source_.Editing())
        Rows()->CheckBrowseMode();
    arrangement_.reset();
    change();
    ColumnsChanged();
}

void Grid::SortBy(const GridColumn* column, bool descending) {
    ViewChanged([&] {
        view_.sortBy = column;
        view_.descending = descending;
    });
}

void Grid::GroupBy(std::vector<const GridColumn*> columns) {
    // Levels beyond the second are dropped from the end.
    columns.resize(std::min(columns.size(), kMostGroupLevels));
    ViewChanged([&] {
        view_.groupBy = std::move(columns);
        // The folded groups are kept by path, and the paths of the old grouping mean nothing in
        // the new one.
        view_.collapsed.clear();
    });
}

void Grid::FilterBy(const GridColumn& column, const std::optional<QString>& text) {
    // No text removes the column's filter, whereas an empty text is a filter in itself, for blank
    // cells.
    ViewChanged([&] { text ? void(view_.filters[&column] = *text) : void(view_.filters.erase(&column)); });
}

void Grid::ShowOnly(GridColumn::RowTest test) {
    ViewChanged([&] { view_.admits = std::move(test); });
}

void Grid::SetSkim(RowSkim skim) {
    ViewChanged([&] { view_.skim = std::move(skim); });
}

void Grid::Find(const QString& text, bool narrow) {
    findWords_ = text.simplified().split(' ', Qt::SkipEmptyParts);
    // When narrowing, rows without the words are left out of the view; otherwise the list of words
    // there is empty and the search only moves. The view is rebuilt only if that list differs, so
    // repeating a search does not cost a new arrangement.
    if (const QStringList words = narrow ? findWords_ : QStringList(); words != view_.words)
        ViewChanged([&] { view_.words = words; });
    Invalidate();
    if (!source_.Active())
        return;
    wantsFirstLine_ = NeedsArrangement();
    if (!wantsFirstLine_)
        Rows()->First();
    // The current row is tested here because FindNext begins with the one after it.
    if (!narrow && HasRow() && !RowHasWords(shown_, findWords_))
        FindNext();
}

bool Grid::FindNext(Step direction) {
    if (findWords_.isEmpty() || !HasRow())
        return false;
    Dataset& rows = *Rows();
    WordSearch words(shown_, findWords_);
    // The RowView lets the words be tested against a row that was only peeked at, without moving
    // the dataset to it. A row that is gone matches nothing.
    const auto matches = [&](const RowPtr& row) {
        const Dataset::RowView view(rows, row.get());
        return row && words.RowHasWords();
    };
    constexpr int kRowsPerRead = 128;
    // Arranged rows are searched line by line in the order shown, others in batches straight from
    // the dataset.
    if (LeaveRow()) {
        const int step = static_cast<int>(direction);
        // The list is read on only as far as the search gets: it may be long, and the row near.
        for (int line = currentLine_ + step; line >= 0; line += step) {
            // What has not been read yet is matched as it is read, so that each row is read once.
            if (line >= arrangement_->Count()) {
                const auto wanted = [&] { return words.RowHasWords(); };
                // Without a way to skim, the rest is simply read until a row matches or the list
                // ends.
                if (direction != Step::Next || !view_.skim.mayHold) {
                    const int found = arrangement_->ReadUntilFound(wanted);
                    return found >= 0 && GoToLine(found, step);
                }
                // The window may tell which rows cannot hold the words, so that those are passed unread; but working
                // that out costs as much as reading some thousands, so in a long list those are read first, in case
                // the row is near.
                if (rows.RecordCount() > kRowsReadBeforeSkimming) {
                    // The reading stops for one of two reasons, a match or 4096 rows without one,
                    // and matched tells them apart. After the second, the search goes on below by
                    // skimming from where the reading stopped.
                    bool matched = false;
                    int taken = 0;
                    const int found = arrangement_->ReadUntilFound(
                        [&] { return (matched = wanted()) || ++taken == kRowsReadBeforeSkimming; });
                    if (found < 0 || matched)
                        return found >= 0 && GoToLine(found, step);
                }
                const RowSkim::MayHold mayHold = view_.skim.mayHold(findWords_, shown_);
                // mayHold may come back empty for these words, and then the rest is read in the
                // ordinary way.
                const int found =
                    mayHold ? arrangement_->SkimUntilFound(mayHold, wanted) : arrangement_->ReadUntilFound(wanted);
                return found >= 0 && GoToLine(found, step);
            }
            // Group and detail lines are passed over, as only data lines have a row to match.
            if ((*arrangement_)[line].kind == LineKind::Data && matches(rows.Peek(arrangement_->BookmarkAt(line))))
                return GoToLine(line, step);
        }
        return false;
    }
    for (Bookmark from = rows.GetBookmark();;) {
        const std::vector<RowPtr> read = rows.Peek(from, direction, kRowsPerRead);
        if (const auto found = std::ranges::find_if(read, matches); found != read.end())
            return rows.GotoBookmark((*found)->bookmark);
        // A batch shorter than asked for means that the data has ended. A full one is followed by
        // another, starting from its last row.
        if (read.size() < kRowsPerRead)
            return false;
        from = read.back()->bookmark;
    }
}

void Grid::ForEachShownRow(const std::function<void()>& visit) {
    Update();
    if (!arrangement_)
        return Rows()->ForEach(visit);
    // The arrangement is read piecemeal as it is needed, so the whole of it has to be read before
    // its lines are counted.
    arrangement_->ReadUntil(INT_MAX);
    for (int line = 0; line < arrangement_->Count(); ++line) {
        if ((*arrangement_)[line].kind != LineKind::Data)
            continue;
        // A row that has gone since it was arranged is skipped. For the others, the view makes the
        // columns read from that row while visit runs.
        if (const RowPtr row = Rows()->Peek(arrangement_->BookmarkAt(line))) {
            const Dataset::RowView view(*Rows(), row.get());
            visit();
        }
    }
}

// Folds or unfolds the focused group or row; turns it over when `unfold` is not given.
bool Grid::Fold(std::optional<bool> unfold) {
    // unfolded has no value on a line that cannot be folded, and false tells the caller to try
    // something else with the key.
    if (FocusedLine() < 0 || !lines_[focusedLine_].unfolded)
        return false;
    const bool open = unfold.value_or(!*lines_[focusedLine_].unfolded);
    // Groups are recorded when folded and rows when unfolded. So a group that has just appeared is
    // open, while a row starts out closed and gets its details when it is opened.
    if (lines_[focusedLine_].kind == LineKind::GroupHeader) {
        const QString path = arrangement_->GroupAt(currentLine_).path;
        open ? void(view_.collapsed.erase(path)) : void(view_.collapsed.insert(path));
    } else if (open) {
        view_.expanded[Rows()->GetBookmark()] = details_();
    } else {
        view_.expanded.erase(Rows()->GetBookmark());
    }
    // Folding changes neither the choice nor the order of rows, so the arrangement is laid out
    // again and not thrown away as in ViewChanged.
    arrangement_->LayOut();
    Invalidate();
    return true;
}

void Grid::UnfoldAll(bool unfold) {
    ViewChanged([&] {
        view_.expanded.clear();
        if (unfold)
            Rows()->ForEach([this] { view_.expanded[Rows()->GetBookmark()] = details_(); });
    });
}

void Grid::FoldGroups(bool fold) {
    std::set<QString> paths;
    Update();
    // The paths are gathered before ViewChanged, which drops the arrangement they come from. It is
    // read to its end first, so that groups further down are folded too. When unfolding, the set
    // stays empty, which leaves every group open.
    if (fold && arrangement_) {
        arrangement_->ReadUntil(INT_MAX);
        for (const Arrangement::Group& group : arrangement_->Groups())
            paths.insert(group.path);
    }
    ViewChanged([&] { view_.collapsed = std::move(paths); });
}

void Grid::ChooseColumns() {
    Window dialog("fColumns", "Customise Columns");
    CheckList list("lbColumns");
    std::vector<GridColumn*> offered = Columns();
    // A column without a caption could not be told apart in the list, so it is not offered.
    std::erase_if(offered, [](const GridColumn* column) { return !column->Allowed() || column->Caption().isEmpty(); });
    for (const GridColumn* column : offered)
        list.Add(column->Caption().simplified(), {}, column->Visible());
    // Refuses to accept the dialog with nothing ticked, which would leave a grid without columns.
    dialog.BeforeAccept += [&] {
        if (list.CheckedValues().empty())
            list.Refuse("At least one column must be shown.");
    };
    Stack{"Tick the columns to show.", list, Buttons{dialog.OkButton(), dialog.CancelButton()}}.AttachTo(&dialog);
    dialog.SetPreferredSize(300, 420);
    CloseEditor();
    if (!dialog.ShowModal())
        return;
    // The list was filled in the order of offered, so the same index means the same column in
    // both.
    for (int i = 0; i < std::ssize(offered); ++i)
        offered[i]->SetVisible(list.Checked(i));
}

void Grid::ChooseFilter(const GridColumn& column) {
    std::map<QString, QString> texts;  // in case-blind order
    Rows()->ForEach([&] {
        const QString text = column.CellText();
        // The key sorts without regard to case yet keeps texts that differ only in case. Oslo and
        // oslo get the keys osloOslo and oslooslo, which stand together as two entries.
        texts.emplace(text.toLower() + text, text);
    });
    // The number -1 stands for no filter, and each text is stored behind an equals sign. Blank is
    // then a lone equals sign and not an empty value, and no cell text can be mistaken for the
    // number.
    Choices choices{{"(All)", -1}};
    for (const auto& [order, text] : texts)
        choices.emplace_back(text.isEmpty() ? "(Blanks)" : text.simplified(), '=' + text);

    Window dialog("fColumnFilter", "Filter");
    ComboBox box("eValue", choices);
    const auto present = view_.filters.find(&column);
    box.SetValue(present == view_.filters.end() ? Value(-1) : Value('=' + present->second));
    Stack{Form{{column.Caption().simplified(), box.SetWidth(36)}}, Buttons{dialog.OkButton(), dialog.CancelButton()}}
        .AttachTo(&dialog);
    // A string means that a text was chosen, and mid(1) takes the sign off again: =Oslo filters by
    // Oslo. The number gives nullopt, which removes the filter.
    if (dialog.ShowModal())
        FilterBy(column, box.GetValue().Is<QString>() ? std::optional(box.AsString().mid(1)) : std::nullopt);
}

void Grid::FillViewMenu(QMenu& menu) {
    // A tool that is switched off leaves its menu null, and the code below skips it.
    QMenu* sorting = tools_.sorting ? menu.addMenu("&Sort By") : nullptr;
    QMenu* filtering = tools_.filtering ? menu.addMenu("&Filter By") : nullptr;
    QMenu* grouping = tools_.grouping ? menu.addMenu("&Group By") : nullptr;
    if (sorting)
        AddTicked(*sorting, "(Usual Order)", !view_.sortBy, [this] { SortBy(nullptr); });
    for (const GridColumn* column : VisibleColumns()) {
        const QString caption = column->Caption();
        if (caption.isEmpty())
            continue;
        const bool sorted = view_.sortBy == column;
        // Choosing the sorted column again turns the order round, and another column starts
        // ascending.
        if (sorting)
            AddTicked(*sorting, caption, sorted, [=, this] { SortBy(column, sorted && !view_.descending); });
        if (filtering)
            AddTicked(*filtering, caption, view_.filters.contains(column), [=, this] { ChooseFilter(*column); });
        if (grouping) {
            // levels is what the grouping will be if this item is chosen. A column already grouped
            // by is taken out. A new one becomes the last level, replacing the second if there are
            // two: A, B with C chosen gives A, C.
            std::vector<const GridColumn*> levels = view_.groupBy;
            const bool grouped = std::erase(levels, column) > 0;
            if (!grouped) {
                levels.resize(std::min(levels.size(), kMostGroupLevels - 1));
                levels.push_back(column);
            }
            AddTicked(*grouping, caption, grouped, [=, this] { GroupBy(levels); });
        }
    }
    if (tools_.customising)
        menu.addAction("&Customise Columns", Guarded([this] { ChooseColumns(); }));
}

void Grid::contextMenuEvent(QContextMenuEvent* event) {
    ShowViewMenu(event->globalPos());
}

void Grid::ShowViewMenu(const QPoint& at) {
    QMenu menu(this);
    if (source_.Active())
        FillViewMenu(menu);
    // With the source inactive or all tools off, there is nothing to show and no empty menu pops
    // up.
    if (!menu.isEmpty())
        menu.exec(PlaceBeside(menu, *this, QRect(mapFromGlobal(at), QSize(1, 1))));
}

QString Grid::State() const {
    // The order of this array matters, since SetState places the columns from left to right as it
    // reads them. A width of 0 records that the user has not set one.
    QJsonArray columns;
    for (const GridColumn* column : Columns())
        columns.append(
            QJsonObject{{"name", column->Name()}, {"width", column->userWidth_}, {"shown", column->visible_}});
    QJsonArray groups;
    for (const GridColumn* column : view_.groupBy)
        groups.append(column->Name());
    const QJsonObject layout{{"columns", columns},
                             {"groupBy", groups},
                             {"sortBy", view_.sortBy ? view_.sortBy->Name() : QString()},
                             {"descending", view_.descending}};
    return QString::fromUtf8(QJsonDocument(layout).toJson(QJsonDocument::Compact));
}

// Only what the user could have changed is taken, and nothing about a column that is not allowed.
void Grid::SetState(const QString& state) {
    // Text that is not a JSON object gives an empty layout, and the grid stays as it is.
    const QJsonObject layout = QJsonDocument::fromJson(state.toUtf8()).object();
    if (layout.isEmpty())
        return;
    // Gives null for a name that is empty, unknown or not allowed; sorting by null means the usual
    // order.
    const auto allowed = [this](const QJsonValue& name) {
        GridColumn* column = name.toString().isEmpty() ? nullptr : FindColumn(name.toString());
        return column && column->Allowed() ? column : nullptr;
    };
    int position = 0;
    for (const QJsonValue saved : layout["columns"].toArray()) {
        // A saved column that no longer exists takes up no position. If A, X and B were saved and
        // X is gone, A goes to 0 and B to 1.
        GridColumn* column = FindColumn(saved["name"].toString());
        if (!column)
            continue;
        // A missing width reads as 0, so the column is sized by its contents again.
        column->userWidth_ = std::clamp(saved["width"].toInt(), 0, 4000);
        if (tools_.customising) {
            // A layout that does not say whether a column is shown has it shown.
            column->visible_ = saved["shown"].toBool(true);
            header_->Place(*column, position++);
        }
    }
    std::vector<const GridColumn*> groups;
    for (const QJsonValue name : layout["groupBy"].toArray()) {
        if (const GridColumn* column = allowed(name))
            groups.push_back(column);
    }
    // An empty list is passed on too, as it clears whatever grouping there was.
    if (tools_.grouping)
        GroupBy(std::move(groups));
    if (tools_.sorting)
        SortBy(allowed(layout["sortBy"]), layout["descending"].toBool());
    // Needed even after GroupBy and SortBy could be skipped, as widths and places may have changed
    // above.
    ColumnsChanged();
}

}  // namespace platform
