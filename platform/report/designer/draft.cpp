/*
 * An edit runs on a copy of the whole state, design and selection together, and Change puts the
 * copy in place, keeps the old state for undo and raises Changed. Undo and redo only move whole
 * states between two stacks, so the selection comes back with the design. The free functions work
 * on the state inside such a change and keep the places in the selection in step with the items
 * they move.
 */
#include "platform/report/designer/draft.h"

#include "platform/core/errors.h"
#include "platform/report/design/stored_form.h"

namespace platform::report {
namespace {

constexpr double kNewBandHeight = 8;
constexpr double kPasteOffset = 2;

// A child goes behind the selected band; any other kind behind the last band that does not rank after it.
int PlaceForBand(const Page& page, BandKind kind, int selected) {
    if (kind == BandKind::Child && selected >= 0)
        return selected + 1;
    int place = 0;
    for (int i = 0; i < std::ssize(page.bands); ++i) {
        const BandKind other = page.bands[i].kind;
        // A child counts only when it directly follows the place found so far, so it stays with
        // its band. With ranks 0, 3, child, 5 and a new band of rank 3, place goes 1, 2, 3 and
        // stays 3: behind the child.
        if (other == BandKind::Child ? place == i : other <= kind)
            place = i + 1;
    }
    return place;
}

}  // namespace

std::vector<std::pair<int, Item>> TakeSelectedItems(Draft::State& state) {
    std::vector<ItemPlace> places = std::exchange(state.selection.items, {});
    // The last places go first, because erasing an item shifts those behind it: of items 1 and 3,
    // 3 is erased before 1. Putting each at the front of taken restores the ascending order.
    std::ranges::sort(places, std::greater());
    std::vector<std::pair<int, Item>> taken;
    for (const ItemPlace& place : places) {
        taken.emplace(taken.begin(), place.band, state.ItemAt(place));
        std::vector<Item>& items = state.BandAt(place.band).items;
        items.erase(items.begin() + place.item);
    }
    return taken;
}

void PutItem(Draft::State& state, int band, Item item) {
    std::vector<Item>& items = state.BandAt(band).items;
    state.selection.band = band;
    // The size before the push is the new item's index. KeepSelectedInside looks items up by these
    // places, so it has to come last.
    state.selection.items.push_back({band, static_cast<int>(items.size())});
    items.push_back(std::move(item));
    KeepSelectedInside(state);
}

void KeepSelectedInside(Draft::State& state) {
    for (const ItemPlace& place : state.selection.items) {
        QRectF& box = state.ItemAt(place).box;
        const double room = state.CurrentPage().paper.PrintArea().width() - box.width();
        // With 190 of width, a box 40 wide at 170 has room up to 150 and moves there. A box wider
        // than the page has negative room; it goes to 0 and keeps its width.
        box.moveTo(std::clamp(box.left(), 0.0, std::max(room, 0.0)), std::max(box.top(), 0.0));
        double& height = state.BandAt(place.band).height;
        height = std::max(height, box.bottom());
    }
}

void Draft::SelectItems(std::vector<ItemPlace> items) {
    const int band = items.empty() ? Selected().band : items.front().band;
    Select({Selected().page, band, std::move(items)});
}

void Draft::Select(Selection selection) {
    // Stopping here when nothing differs keeps listeners that select again from raising Changed
    // without end.
    if (selection == state_.selection)
        return;
    EndSeries();
    state_.selection = std::move(selection);
    Changed();
}

void Draft::Change(const std::function<void(State&)>& change, const QString& series) {
    State changed = state_;
    change(changed);
    // A change that leaves the design equal is a mere selection: it makes no step and keeps the
    // redo states.
    if (changed.design == state_.design)
        return Select(changed.selection);
    // Typing three letters under one series pushes the state before the first only, so one undo
    // removes all three. An empty series makes a step each time.
    if (series.isEmpty() || series != series_)
        undo_.push_back(state_);
    series_ = series;
    // The redo states followed from the design that is now replaced.
    redo_.clear();
    state_ = std::move(changed);
    Changed();
}

void Draft::Travel(std::vector<State>& from, std::vector<State>& to) {
    if (from.empty())
        return;
    // Typing after an undo must start a step of its own, even in the same property.
    EndSeries();
    to.push_back(std::exchange(state_, std::move(from.back())));
    from.pop_back();
    Changed();
}

void Draft::AddItems(int band, std::vector<Item> items) {
    Change([&](State& state) {
        state.selection.items.clear();
        for (Item& item : items)
            PutItem(state, band, std::move(item));
    });
}

void Draft::AddBand(BandKind kind) {
    Change([&](State& state) {
        Page& page = state.CurrentPage();
        const int place = PlaceForBand(page, kind, state.selection.band);
        page.bands.insert(page.bands.begin() + place, {.kind = kind, .height = kNewBandHeight});
        state.selection = {state.selection.page, place};
    });
}

void Draft::MoveBand(int by) {
    const int from = Selected().band;
    if (from < 0 || from + by < 0 || from + by >= std::ssize(CurrentPage().bands))
        return;
    Change([&](State& state) {
        std::swap(state.BandAt(from), state.BandAt(from + by));
        state.selection = {state.selection.page, from + by};
    });
}

void Draft::AddPage() {
    Change([](State& state) {
        // Taken before the page is added, the count is also the new page's index: after two pages
        // comes "Page3" at index 2.
        const int count = static_cast<int>(state.design.pages.size());
        state.design.pages.push_back({.name = QString("Page%1").arg(count + 1),
                                      .paper = state.CurrentPage().paper,
                                      .bands = {{.kind = BandKind::Title, .height = 5 * kNewBandHeight}}});
        state.selection = {count};
    });
}

void Draft::DeletePage() {
    if (GetDesign().pages.size() == 1)
        throw UserError("A design needs at least one page.");
    Change([](State& state) {
        state.design.pages.erase(state.design.pages.begin() + state.selection.page);
        state.selection = {};
    });
}

void Draft::DeleteSelected() {
    Change([](State& state) {
        // Taking the items already removes them; the band goes only when there were none.
        if (!TakeSelectedItems(state).empty() || state.selection.band < 0)
            return;
        std::vector<Band>& bands = state.CurrentPage().bands;
        bands.erase(bands.begin() + std::exchange(state.selection.band, -1));
    });
}

void Draft::Restack(bool toFront) {
    Change([&](State& state) {
        std::map<int, int> placed;  // in each band
        for (auto& [band, item] : TakeSelectedItems(state)) {
            std::vector<Item>& items = state.BandAt(band).items;
            // Items come in ascending order and so keep their order among themselves. With B and D
            // selected in A B C D, the front gives A C B D and the back B D A C.
            const int place = toFront ? static_cast<int>(items.size()) : placed[band]++;
            items.insert(items.begin() + place, std::move(item));
            state.selection.items.push_back({band, place});
        }
    });
}

QByteArray Draft::Copy() const {
    Band band;
    for (const ItemPlace& place : Selected().items)
        band.items.push_back(ItemAt(place));
    // Items from several bands are put together in one band of one page, which is where Paste
    // looks for them.
    return ToJson({.pages = {{.bands = {band}}}});
}

void Draft::Paste(const QByteArray& copied) {
    const int band = TargetBand();
    const std::vector<Item>& present = CurrentPage().bands[band].items;
    std::vector<Item> items = FromJson(copied).pages.at(0).bands.at(0).items;
    for (Item& item : items) {
        // A copy pasted over its original at left 10 moves to 12, and a second one to 14, so that
        // neither hides another.
        while (std::ranges::count(present, item.box, &Item::box) > 0)
            item.box.translate(kPasteOffset, 0);
    }
    AddItems(band, std::move(items));
}

int Draft::TargetBand() const {
    if (CurrentPage().bands.empty())
        throw UserError("Please add a band to the page first.");
    return std::max(Selected().band, 0);
}

}  // namespace platform::report
