/*
 * Turns the flat list of bands on a design page into a tree of data plans with their headers,
 * footers, groups and details, then compiles every band against the rows it belongs to. Arrange
 * has to run first, since Compile needs the data plan of a band and its dataset. Aggregates met
 * during compilation come back through the scope to AddTally, which ties a tally to the rows that
 * feed it and to the footer that resets it.
 */
#include "platform/report/layout/page_plan.h"

#include "platform/core/errors.h"
#include "platform/report/design/properties.h"

namespace platform::report {
namespace {

using enum BandKind;

bool IsDataHeader(BandKind kind) {
    return kind == MasterHeader || kind == DetailHeader || kind == SubDetailHeader;
}

// On the same scale as DataLevel, so that the result can index the open data bands; -1 for any
// other band.
int FooterLevel(BandKind kind) {
    return kind == MasterFooter ? 0 : kind == DetailFooter ? 1 : kind == SubDetailFooter ? 2 : -1;
}

void Require(bool condition, const Band& band) {
    if (!condition)
        throw UserError(QString("The report design has a %1 band out of place: the band it belongs to is missing.")
                            .arg(BandKindNames()[static_cast<int>(band.kind)].toLower()));
}

// Gives a group footer to the innermost group of the open data bands that has none.
bool CloseGroup(const std::vector<DataPlan*>& open, BandPlan& footer) {
    // Both loops run from the inside out: with groups by country and then by city, the first
    // footer closes the city and the second the country.
    for (auto data = open.rbegin(); data != open.rend(); ++data) {
        for (auto group = (*data)->groups.rbegin(); group != (*data)->groups.rend(); ++group) {
            if (!group->footer) {
                group->footer = &footer;
                footer.data = *data;
                return true;
            }
        }
    }
    return false;
}

// Passes the address of the line counter, so compiled expressions follow it as PrintData advances
// it.
Scope RowScope(DataPlan* data) {
    return data ? Scope{data->dataset, &data->line} : Scope();
}

}  // namespace

PagePlan::PagePlan(const Page& page, Compiler& compiler)
    : page_(page), printIf_(compiler.Expression(page.printIf, {})) {
    // All bands are in place before Arrange takes their addresses.
    for (const Band& band : page.bands)
        bands_.push_back({.band = &band});
    Arrange();
    // Every dataset is set before the first Compile, because SourceOfTally looks through all data
    // plans, later ones included.
    for (DataPlan& data : data_) {
        if (!data.row->band->dataset.isEmpty())
            data.dataset = &compiler.DatasetNamed(data.row->band->dataset);
    }
    for (BandPlan& plan : bands_)
        Compile(plan, compiler);
}

std::vector<const BandPlan*> PagePlan::BandsOf(BandKind kind) const {
    std::vector<const BandPlan*> found;
    for (const BandPlan& plan : bands_) {
        if (plan.band->kind == kind)
            found.push_back(&plan);
    }
    return found;
}

void PagePlan::Arrange() {
    std::vector<DataPlan*> open;     // the latest master, its latest detail, and that one's sub-detail
    std::vector<BandPlan*> waiting;  // headers before their data band
    BandPlan* previous = nullptr;
    for (BandPlan& plan : bands_) {
        const Band& band = *plan.band;
        if (band.kind == Child) {
            Require(previous, band);
            // A child can itself be `previous`, so several in a row form a chain.
            previous->child = &plan;
            plan.parent = previous;
        } else if (band.kind == GroupHeader || IsDataHeader(band.kind)) {
            waiting.push_back(&plan);
        } else if (band.kind == GroupFooter) {
            Require(CloseGroup(open, plan), band);
        } else if (const int footed = FooterLevel(band.kind); footed >= 0) {
            // The footer needs an open data band of its level that has no footer yet.
            Require(footed < std::ssize(open) && !open[footed]->footer, band);
            plan.data = open[footed];
            plan.data->footer = &plan;
        } else if (const int level = DataLevel(band.kind); level >= 0) {
            Require(level <= std::ssize(open), band);
            // `open`, the bands and the details keep pointers to earlier data plans, so data_ must
            // not move its elements when it grows.
            DataPlan& data = data_.emplace_back(DataPlan{.row = &plan});
            plan.data = &data;
            // Ends the bands at this level and deeper. With a master, detail and sub-detail open,
            // a new detail leaves only the master, hangs from it and becomes the latest.
            open.resize(level);
            (open.empty() ? masters_ : open.back()->details).push_back(&data);
            open.push_back(&data);
            for (BandPlan* header : std::exchange(waiting, {})) {
                header->data = &data;
                if (header->band->kind == GroupHeader) {
                    // Groups keep the order of their headers, outermost first, which the
                    // comparison of keys in the layout pass relies on.
                    data.groups.push_back({header});
                } else {
                    Require(!data.header, *header->band);
                    data.header = header;
                }
            }
        }
        previous = &plan;
    }
    // Headers left over here never met a data band; the first of them is reported.
    if (!waiting.empty())
        Require(false, *waiting.front()->band);
}

void PagePlan::Compile(BandPlan& plan, Compiler& compiler) {
    // A parent comes earlier in bands_ and is compiled already, so its data is settled. Other
    // bands without rows of their own, such as titles, read those of the first master.
    if (plan.parent)
        plan.data = plan.parent->data;
    else if (!plan.data && !masters_.empty())
        plan.data = masters_.front();

    Scope scope = RowScope(plan.data);
    // Without a data plan there are no rows to sum, so the scope offers no aggregates.
    // SourceOfTally relies on this when it falls back to the user's own rows.
    if (plan.data) {
        scope.aggregate = [&](Aggregate aggregate, const QString& argument, const QString& band) {
            return AddTally(plan, aggregate, argument, band, compiler);
        };
    }
    const Band& band = *plan.band;
    plan.printIf = compiler.Expression(band.printIf, scope);
    plan.groupBy = compiler.Expression(band.groupBy, scope);
    plan.outline = compiler.Text(band.outline, {}, scope);
    plan.beforePrint = compiler.Script(band.beforePrint, scope);
    plan.afterPrint = compiler.Script(band.afterPrint, scope);
    for (const Item& item : band.items)
        plan.items.emplace_back(item, compiler, scope);
}

Term PagePlan::AddTally(BandPlan& user, Aggregate aggregate, const QString& argument, const QString& band,
                        Compiler& compiler) {
    DataPlan& source = SourceOfTally(user, argument, band);
    // The argument is read in the scope of the rows that are summed, not in that of the band
    // showing the result.
    Tally& tally = tallies_.emplace_back(aggregate, compiler.Expression(argument, RowScope(&source)));

    BandPlan* owner = &user;
    // Evaluate resets tallies at the top of a chain of children, so that is where they must be
    // registered.
    while (owner->parent)
        owner = owner->parent;
    const BandKind kind = owner->band->kind;
    (kind == PageFooter ? source.pageTallies : source.tallies).push_back(&tally);
    // Only footers start their sums afresh after printing. A tally used in any other band runs on.
    if (kind == PageFooter || kind == GroupFooter || FooterLevel(kind) >= 0)
        owner->tallies.push_back(&tally);
    // The term reads the tally when it is printed, not now, so the tally must stay at its address.
    return {[&tally] { return Value(tally.Result()); }, tally.Type()};
}

// The band that is named; else the deepest one whose dataset the argument names; else the user's own.
DataPlan& PagePlan::SourceOfTally(const BandPlan& user, const QString& argument, const QString& band) {
    DataPlan* source = nullptr;
    for (DataPlan& data : data_) {
        const Band& row = *data.row->band;
        if (!band.isEmpty() && row.name == band)
            return data;
        const bool named = data.dataset && argument.contains(row.dataset + '.', Qt::CaseInsensitive);
        const int deepest = source ? DataLevel(source->row->band->kind) : -1;
        // A deeper band wins. At equal depth the user's own band replaces one found earlier, but
        // another does not.
        if (named && (DataLevel(row.kind) > deepest || (DataLevel(row.kind) == deepest && &data == user.data)))
            source = &data;
    }
    if (!band.isEmpty())
        throw UserError(QString("The report design names the unknown data band \"%1\".").arg(band));
    return source ? *source : *user.data;
}

}  // namespace platform::report
