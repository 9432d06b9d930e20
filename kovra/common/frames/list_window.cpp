/*
 * Supplies the parts from which a list window is put together: a search box, buttons and the
 * layout. A derived constructor sets its rows, picks one kind of search, adds its buttons and
 * calls Arrange last, because Arrange lays out what search_, find_ and buttons_ hold by then. A
 * prefix search moves the focused row, while a text search hands the work to a FindPanel. Editing
 * ends in a reload at the saved key, with the focus back in the search box.
 */
#include "kovra/common/frames/list_window.h"

#include "platform/forms/grid/find_panel.h"

namespace kovra {

ListWindow::ListWindow(Office& office, const QString& name, const QString& caption)
    : RowsWindow(office, name, caption) {
    SetPreferredSize(560, 420);
    // Enter in a filter box ends the choice; it does not open the row.
    KeyDown += [this](KeyPress& press) {
        if (press.Is(Qt::Key_Return) && dynamic_cast<LookupBox*>(focusWidget())) {
            press.handled = true;
            CommitEditor();
            FocusSearch();
        }
    };
}

// `choices` must not be empty, as the handler takes entry 0 when there is no box. searchBy_ is
// read at each key and not now, because the box is made only after this handler is attached.
void ListWindow::SearchByPrefix(std::vector<SearchBy> choices) {
    search_ = new TextEdit("eSearch");
    search_->Typing += [this, choices] { GoToPrefix(choices.at(searchBy_ ? searchBy_->AsInteger() : 0).column); };
    if (choices.size() > 1)
        AddSearchByBox(choices);
}

void ListWindow::AddSearchByBox(const std::vector<SearchBy>& choices) {
    QStringList captions;
    for (const SearchBy& choice : choices)
        captions << choice.caption;
    // The box's value is used as an index into `choices`, so the captions must keep the same
    // order.
    searchBy_ = new ComboBox("kcSearch", Numbered(captions));
    searchBy_->Changed += [this, choices] {
        const SearchBy& choice = choices.at(searchBy_->AsInteger());
        // The cast throws if the rows are not a CompanyTable, so `order` may be given only for a
        // table and not for a query.
        if (choice.order)
            dynamic_cast<CompanyTable&>(Rows()).UseIndex(*choice.order);
        GoToPrefix(choice.column);
    };
    searchBy_->ListClosed += [this] { FocusSearch(); };
    searchBy_->SetIndex(0);
    Remember(*searchBy_);
    OnKey(Qt::Key_F3, [this] { searchBy_->OpenList(); });
}

// An empty text goes to the first row, and a text without a match leaves the focus where it is.
// Other types than text are compared as strings, row by row: "12" stops at the first of 12, 120 or
// 1203 in the present order.
void ListWindow::GoToPrefix(const AnyColumn& column) {
    const QString text = search_->Text();
    if (text.isEmpty())
        return gList.GoToFirstRow();
    if (IsText(column.Type())) {
        Rows().Locate(column, {text}, {.caseInsensitive = true, .partialKey = true});
        return;
    }
    const Field& field = Rows().FieldOf(column);
    Bookmark match;
    Rows().ForEachWhile([&] {
        // The position is kept as a bookmark and gone to after the walk. A bookmark that is no
        // longer empty also ends the walk at the first match.
        if (field.AsString().startsWith(text, Qt::CaseInsensitive))
            match = Rows().GetBookmark();
        return match.empty();
    });
    if (!match.empty())
        Rows().GotoBookmark(match);
}

void ListWindow::AddFindPanel() {
    find_ = new FindPanel(gList);
    find_->SetDelay(SearchDelay());
    // The search box belongs to the panel. Pointing search_ at it lets FocusSearch and Arrange
    // treat both kinds of search alike.
    search_ = &find_->eSearch;
    pmGrid.AddSeparator();
}

void ListWindow::RestartSearch(bool filtering) {
    find_->SetFiltering(filtering);
    find_->Clear();
    FocusSearch();
}

void ListWindow::SearchByTextWithSwitch() {
    AddFindPanel();
    Command& filter = pmGrid.Add("pmSearchFilter", "Search With Filter", {}).SetChecked(true);
    Remember(filter);
    const Action setMode = [this, &filter] { RestartSearch(filter.Checked()); };
    filter.Chosen += setMode;
    // The mode is also set just before showing, so that the panel starts in whatever state the
    // remembered switch has by then.
    BeforeShow += setMode;
}

void ListWindow::SearchByText(const QString& title) {
    AddFindPanel();
    Command& filter = pmGrid.Add("pmFilter", "Filter Matches", {}).SetChecked(true);
    Command& highlight = pmGrid.Add("pmHighlight", "Don't Filter, Highlight Matches", {}).SetChecked(false);
    Remember(filter, highlight);
    pmGrid.AddExclusive({&filter, &highlight});

    // The two commands exclude each other, so looking at `highlight` alone settles the mode for
    // both handlers.
    const Action setMode = [this, title, &highlight] {
        SetCaption(title + (highlight.Checked() ? "   (Search With Highlight)" : "   (Search With Filter)"));
        RestartSearch(!highlight.Checked());
    };
    filter.Chosen += setMode;
    highlight.Chosen += setMode;
    BeforeShow += setMode;
}

void ListWindow::SettleSearch() {
    // Only a find panel searches after a delay and can have typed text still waiting; a prefix
    // search has acted on each key already.
    if (find_)
        find_->Flush();
}

void ListWindow::EditWith(std::function<Value(const Value&)> edit, EditWithoutRow withoutRow) {
    const auto run = [this, edit = std::move(edit)](const Value& key) {
        const Value saved = edit(key);
        // A null result means that nothing was saved. The rows of a query are then left alone,
        // while a table is reloaded even so.
        if (!saved.IsNull() || dynamic_cast<CompanyTable*>(&Rows()))
            ReloadAt(saved);
        FocusSearch();
    };
    bNew.Clicked += [run] { run({}); };
    bEdit.Clicked += [this, run, withoutRow] {
        // The key is null when no row is shown, and passing it on is what makes Edit open a new
        // record.
        const Value key = CurrentKey();
        if (!key.IsNull() || withoutRow == EditWithoutRow::OpensNew)
            run(key);
    };
    buttons_.insert(buttons_.end(), {&bNew, &bEdit});
    SetMainButton(bEdit);
}

void ListWindow::EditWith(const RecordKey& dialog) {
    EditWith([this, dialog](const Value& key) { return Value(office_.Ask(dialog, {.id = key})); });
}

Button& ListWindow::AddButton(const QString& name, const QString& caption, Action action) {
    return *buttons_.emplace_back(NewButton(name, caption, std::move(action)));
}

Button& ListWindow::AddRowButton(const QString& name, const QString& caption, Action action) {
    // The row is checked at each click, so an action may rely on CurrentKey not being null.
    return AddButton(name, caption, [this, action = std::move(action)] {
        if (!CurrentKey().IsNull())
            action();
    });
}

Button& ListWindow::AddRowButton(const QString& name, const QString& caption, const DialogKey<int>& dialog) {
    Button& button = AddRowButton(name, caption, [this, dialog] { office_.Ask(dialog, CurrentKey().AsInteger()); });
    button.setEnabled(office_.Has(dialog.name));
    return button;
}

void ListWindow::SetMainButton(Button& button) {
    SetDefaultButton(button);
    gList.Activated += [&button] { button.click(); };
}

// Must be called once, after a search has been chosen: it dereferences search_, and it adds the
// Close button to buttons_.
void ListWindow::Arrange(const std::vector<LayoutItem>& filters) {
    std::vector<LayoutItem> top;
    if (find_)
        top = {find_};
    else
        top = {"&Search", search_};
    if (searchBy_)
        top.insert(top.end(), {"Search &By", searchBy_});
    top.insert(top.end(), filters.begin(), filters.end());

    Stack side;
    buttons_.push_back(&CloseButton());
    for (Button* button : buttons_) {
        // Close was added last, so the stretch before it pushes it to the bottom, away from the
        // other buttons.
        if (button == buttons_.back())
            side.Add(Stretch);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        side.Add(*button);
    }
    Across body;
    body.Add(gList, 1);
    body.Add(side);
    Stack{Across(top), body}.AttachTo(this);
    RememberLayout(gList);
    SetFirstFocus(*search_);
}

Button& ListWindow::AddDeleteButton(Deletion deletion) {
    return AddRowButton("bDelete", "&Delete",
                        [this, deletion = std::move(deletion)] { DeleteRow(office_, Rows(), deletion); });
}

// Needs a focused row with an Archive field. `gap` stands between noun and name: "item" and "Oak"
// with the default give: mark the item "Oak" for archiving.
void ListWindow::MarkForArchiving(const QString& noun, const QString& name, const QString& gap) {
    Field& archive = Rows().FieldByName("Archive");
    if (archive.AsBoolean())
        Information("This " + noun + " is already flagged for archiving.");
    else if (Question("Are you sure you want to mark the " + noun + gap + '"' + name + "\" for archiving ?"))
        EditRow(Rows(), [&] { archive.SetValue(true); });
}

}  // namespace kovra
