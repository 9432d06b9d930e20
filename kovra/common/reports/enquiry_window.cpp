/*
 * Builds a window of filters over a grid from one definition and reads its rows. The constructor
 * picks the source of the rows and wires the events, the first showing lays the parts out, and the
 * first completed read adds the columns. Each read gathers the conditions afresh through Where(),
 * then either filters the live table or runs the query, whose rows may be copied to memory and
 * reworked there. `arranged_` holds back the reads that tabs and filters would start before the
 * layout exists.
 */
#include "kovra/common/reports/enquiry_window.h"

#include <ranges>
#include <utility>

namespace kovra {

// The base class reads `definition` before it is moved from, as bases are initialised first. The
// members follow in the order of their declaration, not of this list, so `definition_`, `table_`,
// `query_` and `memory_` must stay declared before `grid_`, which needs Rows().
EnquiryWindow::EnquiryWindow(Office& office, EnquiryDefinition definition)
    : KovraWindow(office, definition.window, definition.caption),
      definition_(std::move(definition)),
      table_(definition_.table.index ? std::make_unique<CompanyTable>(company_, *definition_.table.index) : nullptr),
      grid_(definition_.grid, Rows()),
      filtersForm_(filters_.Place(definition_.filters)) {
    // With a rework the grid shows `memory_`, yet the fields still go to `query_`, from which the
    // copy is loaded.
    if (definition_.fields)
        definition_.fields(table_ ? static_cast<Dataset&>(*table_) : query_, company_);
    filtersForm_.AttachTo(&filtersPanel_);
    filtersPanel_.layout()->setContentsMargins({});

    if (definition_.customise) {
        pmGrid.Add(pmCustomise);
        pmGrid.PopUpOn(grid_);
    }
    Opens(grid_, Rows(), definition_.opens);
    if (!definition_.views.empty()) {
        tabs_ = std::make_unique<Tabs>(definition_.tabs);
        // The first view is shown in `grid_` itself, so `views_` starts at the second: the grid of
        // views[1] is views_[0].
        for (const EnquiryView& view : definition_.views | std::views::drop(1))
            Opens(*views_.emplace_back(std::make_unique<Grid>(view.grid, Rows())), Rows(), definition_.opens);
        tabs_->Changed += [this] {
            if (arranged_)
                Refresh();
        };
    }
    if (const std::optional<EnquiryDetail>& detail = definition_.detail) {
        detail_ = std::make_unique<CompanyTable>(company_, *detail->table.index);
        detail_->SetMaster(&Rows(), detail->masterFields);
        if (detail->fields)
            detail->fields(*detail_, company_);
        detailGrid_ = std::make_unique<Grid>(detail->grid, *detail_);
        Opens(*detailGrid_, *detail_, detail->opens);
        splitter_ = std::make_unique<Splitter>(detail->splitter, Qt::Vertical, detail->percent);
        Remember(*splitter_);
    }
    if (definition_.runs == EnquiryDefinition::Runs::OnRefresh) {
        OnKey(Qt::Key_F5, [this] { Refresh(); });
    } else {
        for (Editor* editor : filters_.Editors()) {
            editor->Changed += [this] {
                if (arranged_)
                    Refresh();
            };
        }
    }
    SetPreferredSize(definition_.size.width(), definition_.size.height());
    // Set before the first read, so that a filter's refusal, which leaves Refresh() by an
    // exception, does not make the next showing arrange everything again. A later showing neither
    // arranges nor reads.
    BeforeShow += [this] {
        if (arranged_)
            return;
        Arrange(filtersPanel_);
        arranged_ = true;
        if (definition_.runs == EnquiryDefinition::Runs::AtOnceAndOnChange)
            Refresh();
    };
}

// The table comes first, then the copy in memory where there is a rework, else the query.
Dataset& EnquiryWindow::Rows() {
    if (table_)
        return *table_;
    return definition_.rework ? static_cast<Dataset&>(memory_) : query_;
}

// Needs a definition with a table, as `table_` is null otherwise.
void EnquiryWindow::ShowRowsOf(Dataset& master, FieldNames masterFields) {
    table_->SetMaster(&master, std::move(masterFields));
}

// `opens` is copied into the handler, but `grid` and `rows` are held by reference and must live as
// long as the handler can be called.
void EnquiryWindow::Opens(Grid& grid, Dataset& rows, const std::function<void(Office&, const Dataset&)>& opens) {
    if (!opens)
        return;
    grid.Activated += [this, &grid, &rows, opens] {
        if (grid.HasRow())
            opens(office_, rows);
    };
}

// The splitter with the detail, if there is one, becomes the content of the first tab; the other
// tabs hold just their grid.
LayoutItem EnquiryWindow::RowsArea() {
    LayoutItem first = splitter_ ? LayoutItem(&splitter_->With(grid_, *detailGrid_)) : LayoutItem(grid_);
    if (!tabs_)
        return first;
    tabs_->Add(definition_.views.front().caption, first);
    for (std::size_t view = 1; view < definition_.views.size(); ++view)
        tabs_->Add(definition_.views[view].caption, *views_[view - 1]);
    return tabs_.get();
}

void EnquiryWindow::Arrange(QWidget& filters) {
    Stack buttons;
    if (definition_.runs == EnquiryDefinition::Runs::OnRefresh)
        buttons.Add(bRefresh);
    buttons.Add(CloseButton());
    buttons.Add(Stretch);
    Stack all{Across{filters, Stretch, buttons}};
    all.Add(RowsArea(), 1);
    all.AttachTo(this);
}

// The tab in front is looked up by its index, so the tabs must stay in the order of
// `definition_.views`.
Conditions EnquiryWindow::Where() const {
    Conditions conditions = definition_.conditions;
    conditions << filters_.Where();
    if (definition_.where)
        conditions << definition_.where(filters_);
    if (tabs_)
        conditions << definition_.views[tabs_->currentIndex()].conditions;
    return conditions;
}

void EnquiryWindow::Refresh() {
    try {
        // Runs before anything is closed or filtered, so a refusal leaves the rows untouched.
        // Abort then ends the caller's action too, after the message has been shown.
        filters_.OnCheck();
    } catch (const UserError& refusal) {
        Information(refusal.Message());
        throw Abort();
    }
    if (table_) {
        {
            // Covers the filter, the opening and the range together, and ends with this block,
            // before the detail is opened. The table is opened once; later reads only change its
            // filter and range.
            const ControlsDisabled still(*table_);
            FilterRows(*table_, Where());
            if (!table_->Active())
                table_->Open();
            if (definition_.table.range)
                table_->SetRange(definition_.table.range(filters_));
        }
        if (detail_ && !detail_->Active())
            detail_->Open();
        AddColumnsOnce();
        return grid_.Refresh();
    }
    const WaitCursor busy;
    // The place is taken before the query closes. From row 5, the end of this method goes to the
    // first row and moves on by 4; 0 (not open yet) and 1 stay on the first.
    const int at = Rows().Active() ? Rows().RecNo() : 0;
    Condition::Parameters parameters;
    // The text holds the names of the parameters and `parameters` their values, which are set once
    // the new SQL is in place. With no conditions the WHERE is left out altogether.
    const QString where = AllOf(Where()).SqlText(parameters);
    query_.Close();
    query_.SetSQL(definition_.select + (where.isEmpty() ? QString() : "\n WHERE " + where) + '\n' + definition_.order);
    for (const auto& [name, value] : parameters)
        query_.SetParam(name, value);
    query_.Open();
    if (definition_.rework) {
        memory_.Load(query_);
        definition_.rework(memory_, filters_);
    }
    AddColumnsOnce();
    Rows().First();
    if (at > 1)
        Rows().MoveBy(at - 1);
    grid_.Refresh();
}

// The flag is set as it is tested, so later reads return at once.
void EnquiryWindow::AddColumnsOnce() {
    if (std::exchange(columnsAdded_, true))
        return;
    // One slot for each name in `groupBy`, filled by AddColumns, keeps the order of grouping apart
    // from that of the columns: grouping by B then A works though A is shown first. A name without
    // a column leaves its slot null, to be erased below.
    std::vector<const GridColumn*> grouped(definition_.groupBy.size());
    AddColumns(grid_, definition_.columns, &grouped);
    for (const std::unique_ptr<Grid>& view : views_)
        AddColumns(*view, definition_.columns, nullptr);
    if (detailGrid_)
        AddColumns(*detailGrid_, definition_.detail->columns, nullptr);
    std::erase(grouped, nullptr);
    if (!grouped.empty())
        grid_.GroupBy(grouped);
    if (definition_.keepsLayout)
        RememberLayout(grid_);
}

// `grouped` is null for grids that are not to be grouped. The style handler reads from the grid's
// own dataset, so a detail grid is styled by the detail's row.
void EnquiryWindow::AddColumns(Grid& grid, const std::vector<EnquiryColumn>& columns,
                               std::vector<const GridColumn*>* grouped) {
    Dataset& rows = *grid.Rows();
    for (const EnquiryColumn& shown : columns) {
        GridColumn& column = grid.Add(shown.field, shown.caption.isEmpty() ? shown.field : shown.caption);
        if (shown.width > 0)
            column.SetWidth(shown.width);
        if (!shown.format.isEmpty())
            column.SetFormat(shown.format);
        if (shown.shown == EnquiryColumn::Grows)
            column.SetGrows();
        if (shown.shown == EnquiryColumn::Hidden)
            column.Hide();
        if (shown.alignment)
            column.SetAlignment(shown.alignment);
        if (shown.summary != Summary::None)
            column.SetSummary(shown.summary, shown.summaryFormat.isEmpty() ? shown.format : shown.summaryFormat);
        if (!shown.searched)
            column.SetSearched(false);
        if (shown.style)
            column.SetStyle([this, &rows, style = shown.style] { return style(company_, rows); });
        // indexOf gives -1 for a column that is not grouped by, which must not be used as an
        // index.
        if (const qsizetype group = definition_.groupBy.indexOf(shown.field); grouped && group >= 0)
            (*grouped)[group] = &column;
    }
    grid.SetTools(definition_.tools);
}

void AddEnquiries(WindowRegistry& registry, const std::vector<EnquiryDefinition>& definitions) {
    for (const EnquiryDefinition& definition : definitions) {
        // The definition is captured by value, so the registry does not depend on the vector after
        // this call, and each window opened gets its own copy.
        registry.AddChild(definition.window,
                          [definition](Office& office) { return std::make_unique<EnquiryWindow>(office, definition); });
    }
}

}  // namespace kovra
