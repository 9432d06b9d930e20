/*
 * Lays out the report once: it compiles the pages of the design, runs the start script, walks the
 * data of each page and hands the finished blocks to a pager. PagePass drives that pager and also
 * serves as its PageFrame, so Underlay, Head and Foot evaluate their bands at whatever row the
 * datasets stand on when the pager calls them. Much of the order below follows from this: a page
 * must be opened or ended while the right row is current. Groups and headings are opened and
 * closed as a stack held in Walk.
 */
#include "platform/report/layout/layout_pass.h"

#include <list>

#include "platform/report/layout/page_plan.h"
#include "platform/report/layout/pager.h"

namespace platform::report {
namespace {

// The rows of a data band: those of its dataset, or a fixed number.
class Rows {
public:
    // Making a Rows rewinds the dataset. The cursor belongs to the dataset, so two Rows over the
    // same one would move each other.
    explicit Rows(const DataPlan& data) : dataset_(data.dataset), fixed_(data.row->band->rowCount) {
        if (dataset_)
            dataset_->First();
    }

    bool AtEnd() const { return dataset_ ? dataset_->Eof() : passed_ >= fixed_; }
    int Passed() const { return passed_; }
    int Count() const { return dataset_ ? dataset_->RecordCount() : fixed_; }

    void Next() {
        ++passed_;
        // Adds up what MoveBy returns rather than the number of calls, so that OnLastPrinted goes
        // back by that same distance.
        if (dataset_)
            sincePrinted_ += dataset_->MoveBy(1);
    }
    void MarkPrinted() { sincePrinted_ = 0; }

    // Runs `action` on the row that was printed last.
    void OnLastPrinted(const std::function<void()>& action) {
        // Rows that were passed over without printing count too. If row 4 was printed, 5 and 6
        // were not, and the cursor is on 7, it goes back 3 and afterwards forward 3.
        if (dataset_ && sincePrinted_ > 0)
            dataset_->MoveBy(-sincePrinted_);
        action();
        if (dataset_ && sincePrinted_ > 0)
            dataset_->MoveBy(sincePrinted_);
    }

private:
    Dataset* dataset_;
    int fixed_;
    int passed_ = 0;
    int sincePrinted_ = 0;
};

bool Includes(OnPages pages, bool first, bool last) {
    switch (pages) {
        case OnPages::First: return first;
        case OnPages::NotFirst: return !first;
        case OnPages::Last: return last;
        case OnPages::NotLast: return !last;
        case OnPages::All: break;
    }
    return true;
}

// A row is printed only when one of its details has a row to print, unless its band says otherwise.
bool RowPrints(const DataPlan& data) {
    // Looks through the details recursively and stops at the first row that prints. The details'
    // cursors are left where the search ended; PrintData rewinds them through a new Rows.
    if (data.details.empty() || data.row->band->printIfDetailEmpty)
        return true;
    for (const DataPlan* detail : data.details) {
        for (Rows rows(*detail); !rows.AtEnd(); rows.Next()) {
            if (RowPrints(*detail))
                return true;
        }
    }
    return false;
}

// Sorting ignores case, so grouping does too.
bool SameGroup(const Value& a, const Value& b) {
    return a == b || a.AsString().compare(b.AsString(), Qt::CaseInsensitive) == 0;
}

// Prints one design page.
class PagePass final : public PageFrame {
public:
    PagePass(const Report& report, Compiler& compiler, const PagePlan& plan, Document& document, Numbering& numbering)
        : report_(report),
          compiler_(compiler),
          plan_(plan),
          numbering_(numbering),
          footers_(plan.BandsOf(BandKind::PageFooter)),
          pager_(document, numbering, plan.GetPage().paper, *this) {}

    void Run() {
        // Each master is put on its first row before anything prints, because the head of the
        // first page may read from any of them.
        for (const DataPlan* master : plan_.Masters()) {
            if (master->dataset)
                master->dataset->First();
        }
        for (DataPlan* master : plan_.Masters())
            PrintData(*master, 0);
        for (const BandPlan* summary : plan_.BandsOf(BandKind::Summary)) {
            Prelude(*summary);
            Block block = Evaluate(summary);
            summary->band->pinToFoot ? pager_.PlaceAtFoot(std::move(block)) : pager_.Place(std::move(block));
        }
        pager_.Finish();
    }

    Block Underlay(bool first) override {
        Block block;
        // Overlays all go to the origin of the block, one over the other, instead of being
        // appended like the bands of Head.
        for (const BandPlan* overlay : OnThisPage(BandKind::Overlay, first))
            block.Add(Evaluate(overlay), {});
        return block;
    }

    Block Head(bool first) override {
        Block block;
        // The flag decides here, not `first`: the titles print with the first head that this pass
        // is asked for and never again.
        if (!std::exchange(titled_, true)) {
            for (const BandPlan* title : plan_.BandsOf(BandKind::Title))
                block.Append(Evaluate(title));
        }
        for (const BandPlan* header : OnThisPage(BandKind::PageHeader, first))
            block.Append(Evaluate(header));
        return block;
    }

    // Its room is set aside before the page is filled, so a page footer does not grow.
    Block Foot(bool first, bool last) override {
        Block block;
        for (const BandPlan* footer : footers_) {
            if (Includes(footer->band->pages, first, last))
                block.Append(Evaluate(footer, false));
        }
        return block;
    }

    // Adds up designed heights and evaluates nothing, so asking runs no script and resets no
    // tally. A footer of 10 with a child of 5 counts as 15, even if its condition would hide it.
    double FootHeight(bool first, bool last) const override {
        double height = 0;
        for (const BandPlan* footer : footers_) {
            if (!Includes(footer->band->pages, first, last))
                continue;
            for (const BandPlan* link = footer; link; link = link->child)
                height += link->band->height;
        }
        return height;
    }

private:
    // What OpenHeading began with the pager and CloseHeading therefore has to end.
    struct Heading {
        bool repeated = false;
        bool kept = false;
    };

    // The state of one walk over the rows of a data band.
    struct Walk {
        // `data` must stay ahead of `rows`, which is initialised from it. Once the first row has
        // printed, `headings` holds one entry more than `keys`, with an entry even for a header
        // that does not exist.
        DataPlan& data;
        int depth;  // in the outline
        Rows rows{data};
        Values keys;                    // of the open groups
        std::vector<Heading> headings;  // the band's header, then that of each open group
        Block labels;                   // the line of labels being filled
        int labelCount = 0;
    };

    std::vector<const BandPlan*> OnThisPage(BandKind kind, bool first) {
        std::vector<const BandPlan*> bands = plan_.BandsOf(kind);
        std::erase_if(bands, [&](const BandPlan* plan) {
            const OnPages pages = plan->band->pages;
            const bool needsTotal = pages == OnPages::Last || pages == OnPages::NotLast;
            // Total() records that it was read, so it is asked only for bands that depend on which
            // page is the last.
            return !Includes(pages, first, needsTotal && numbering_.Page() == numbering_.Total());
        });
        return bands;
    }

    // A band with its children, each of which decides for itself whether it prints.
    Block Evaluate(const BandPlan* plan, bool mayGrow = true) {
        Block block;
        for (const BandPlan* link = plan; link; link = link->child) {
            // The callback and the script run before the overrides are read, so a script can still
            // hide its own band. A hidden band skips its afterPrint, but the loop goes on to its
            // children.
            report_.BeforePrint(*link->band);
            if (link->beforePrint)
                link->beforePrint.read();
            const Value visible = compiler_.OverridesOf(link->band->name).visible;
            if (visible.IsNull() ? !link->printIf.Holds() : !visible.AsBoolean())
                continue;
            block.Append(PrintItems(link->items, link->band->height, mayGrow));
            if (link == plan)
                block.outline = link->outline.Text();
            if (link->afterPrint)
                link->afterPrint.read();
        }
        // Reset only after the children have printed, because the tallies used in a child are kept
        // with the band at the top of the chain.
        if (plan)
            std::ranges::for_each(plan->tallies, &Tally::Reset);
        return block;
    }

    // A band that its condition hides does not start a page either.
    static bool StartsPage(const BandPlan& plan) { return plan.band->newPage && plan.printIf.Holds(); }

    // Opens the page first, so that the scripts of its head run before those of its body.
    void Prelude(const BandPlan& plan) {
        if (StartsPage(plan))
            pager_.Break();
        pager_.Open();
    }

    void PrintData(DataPlan& data, int depth) {
        Walk walk{data, depth};
        // Lines count from 1 in each walk. A line still at 0 after the loop means that no row was
        // printed, so no heading was opened and none must be closed.
        data.line = 0;
        const int count = depth == 0 && report_.OnProgress ? walk.rows.Count() : 0;
        for (; !walk.rows.AtEnd(); walk.rows.Next()) {
            if (RowPrints(data))
                PrintGroupedRow(walk);
            // Keeps the calls to about a hundred at most: 250 rows give a step of 3. The product
            // is taken in 64 bits, as 100 times the row number could overflow an int.
            if (count > 0 && walk.rows.Passed() % (count / 100 + 1) == 0)
                report_.OnProgress(static_cast<int>(100LL * walk.rows.Passed() / count));
        }
        if (data.line == 0)
            return;
        walk.rows.OnLastPrinted([&] {
            CloseGroups(walk, 0);
            CloseHeading(walk, data.footer);
        });
    }

    void PrintGroupedRow(Walk& walk) {
        const auto& groups = walk.data.groups;
        Values keys;
        for (const DataPlan::Group& group : groups)
            keys.push_back(group.header->groupBy ? group.header->groupBy.read() : Value());
        // The index of the outermost group whose key differs; the groups inside it end as well.
        // Going from keys (A, 1) to (B, 1) gives 0 and ends both. On the first row walk.keys is
        // empty, so the result is 0 and nothing is closed.
        const auto changed = static_cast<size_t>(std::ranges::mismatch(keys, walk.keys, SameGroup).in1 - keys.begin());
        if (changed < walk.keys.size())
            EndGroupsBeforeNext(walk, changed);

        if (walk.data.line == 0) {
            if (walk.data.header)
                Prelude(*walk.data.header);
            // Called even without a header, so that the closing footer finds an entry to take off
            // the stack.
            OpenHeading(walk, walk.data.header, 0);
        }
        for (size_t level = changed; level < groups.size(); ++level)
            OpenHeading(walk, groups[level].header, static_cast<int>(level));
        // Replaced only now, since CloseGroups counts the open groups by the old keys.
        walk.keys = std::move(keys);
        PrintRow(walk);
    }

    // Footers, the page's among them, read the last row of the groups that end.
    void EndGroupsBeforeNext(Walk& walk, size_t from) {
        bool newPage = false;
        bool restart = false;
        for (const DataPlan::Group& group : std::span(walk.data.groups).subspan(from)) {
            // Evaluated before the cursor goes back, so the conditions of the headers read the row
            // that opens the new groups. The break itself happens inside OnLastPrinted, where the
            // foot of the old page reads the last row of the old groups. A restart of the
            // numbering takes precedence over a plain break.
            newPage |= StartsPage(*group.header);
            restart |= group.header->band->restartNumbering;
        }
        walk.rows.OnLastPrinted([&] {
            CloseGroups(walk, from);
            if (restart) {
                pager_.Finish();
                numbering_.Restart();
            } else if (newPage) {
                pager_.Break();
            }
        });
    }

    void OpenHeading(Walk& walk, const BandPlan* plan, int level) {
        Heading& heading = walk.headings.emplace_back();
        if (!plan)
            return;
        pager_.Open();
        heading.kept = plan->band->keepTogether;
        // Keeping begins before the heading is placed, so the heading is part of what is kept. The
        // hold set next is followed by Release in PrintRow, once the row has been handed on.
        if (heading.kept)
            pager_.BeginKeep();
        pager_.HoldForNext();
        Block block = Evaluate(plan);
        block.outlineLevel = walk.depth + level;
        // A heading that came out empty is placed but not repeated. The height is read before the
        // block is moved away.
        heading.repeated = plan->band->repeatOnNewPage && block.height > 0;
        heading.repeated ? pager_.BeginRepeat(std::move(block)) : pager_.Place(std::move(block));
    }

    void CloseGroups(Walk& walk, size_t from) {
        // Innermost first: with three open groups and `from` at 1, level 2 closes and then level
        // 1. Testing before the decrement takes effect lets the unsigned level stop at 0.
        for (size_t level = walk.keys.size(); level-- > from;)
            CloseHeading(walk, walk.data.groups[level].footer);
    }

    void CloseHeading(Walk& walk, const BandPlan* footer) {
        // A line of labels that is only partly filled must come out before the footer. The repeat
        // and the keep then end in the reverse of the order in which they began.
        PlaceLabels(walk);
        if (footer)
            pager_.Place(Evaluate(footer));
        if (walk.headings.back().repeated)
            pager_.EndRepeat();
        if (walk.headings.back().kept)
            pager_.EndKeep();
        walk.headings.pop_back();
    }

    void PrintRow(Walk& walk) {
        DataPlan& data = walk.data;
        const Band& band = *data.row->band;
        ++data.line;
        walk.rows.MarkPrinted();
        // Comes before the tallies take in this row, so that the footers of a page ended here do
        // not count it. The row is evaluated after them and can show a running sum that includes
        // itself.
        Prelude(*data.row);
        for (Tally* tally : data.tallies)
            tally->Add(tally->Sample());

        Block block = Evaluate(data.row);
        block.outlineLevel = walk.depth + static_cast<int>(data.groups.size());
        // Sums for page footers are not added here but travel with the block, as the page it will
        // land on is not settled yet.
        for (Tally* tally : data.pageTallies)
            block.pageShares.push_back({tally, tally->Sample()});

        if (band.keepTogether)
            pager_.BeginKeep();
        if (band.columns > 1)
            AddLabel(walk, std::move(block));
        else
            pager_.Place(std::move(block));
        pager_.Release();
        // Outline levels follow the nesting: at depth 0 with two groups, the headings are at 0 and
        // 1, the row at 2 and its details at 3.
        for (DataPlan* detail : data.details)
            PrintData(*detail, walk.depth + static_cast<int>(data.groups.size()) + 1);
        if (band.keepTogether)
            pager_.EndKeep();
    }

    void AddLabel(Walk& walk, Block label) {
        const Band& band = *walk.data.row->band;
        // A column width of 60 with a gap of 5 puts labels at 0, 65 and 130. Without a width, the
        // printable width is shared equally.
        const double pitch = band.columnWidth > 0 ? band.columnWidth + band.columnGap
                                                  : plan_.GetPage().paper.PrintArea().width() / band.columns;
        const bool shown = label.height > 0;
        walk.labels.Add(std::move(label), {walk.labelCount * pitch, 0});
        // A label without height takes up no place in the line, so the next one closes the gap.
        if (shown && ++walk.labelCount == band.columns)
            PlaceLabels(walk);
    }

    void PlaceLabels(Walk& walk) {
        // Does nothing when no label is waiting, so CloseHeading can call it for any band.
        if (std::exchange(walk.labelCount, 0) > 0)
            pager_.Place(std::exchange(walk.labels, {}));
    }

    const Report& report_;
    Compiler& compiler_;
    const PagePlan& plan_;
    Numbering& numbering_;
    std::vector<const BandPlan*> footers_;
    Pager pager_;
    bool titled_ = false;
};

}  // namespace

Document LayOut(const Report& report, const Design& design, Numbering& numbering) {
    Compiler compiler(report, design, numbering);
    // A list, because compiled expressions and plans hold addresses inside one another and its
    // elements do not move as it grows.
    std::list<PagePlan> plans;
    for (const Page& page : design.pages) {
        if (!page.dialog)
            plans.emplace_back(page, compiler);
    }
    compiler.RunStartScript();

    Document document{.title = report.Name()};
    for (const PagePlan& plan : plans) {
        // Read only now, so the condition sees what the start script and the pages before it have
        // done.
        if (plan.PrintIf().Holds())
            PagePass(report, compiler, plan, document, numbering).Run();
    }
    // Must wait until the last page is finished, when the totals are known, and come before the
    // blank sheet, which has no page number.
    numbering.FillIn(document);
    if (document.sheets.empty())
        document.sheets.push_back({.size = Paper().Size()});
    report.OnProgress(100);
    return document;
}

}  // namespace platform::report
