#pragma once

#include <functional>
#include <vector>

#include "platform/core/event.h"
#include "platform/report/design/design.h"

namespace platform::report {

struct ItemPlace {
    int band = 0;
    int item = 0;

    auto operator<=>(const ItemPlace&) const = default;
};

// What is selected on a page: items, else a band, else the page itself.
struct Selection {
    int page = 0;
    int band = -1;
    std::vector<ItemPlace> items;

    bool Has(const ItemPlace& place) const { return std::ranges::count(items, place) > 0; }
    bool operator==(const Selection&) const = default;
};

// A design being edited, with its selection and its history. It knows no widgets.
class Draft {
public:
    struct State {
        Design design;
        Selection selection;

        Page& CurrentPage() { return design.pages[selection.page]; }
        Band& BandAt(int band) { return CurrentPage().bands[band]; }
        Item& ItemAt(const ItemPlace& place) { return BandAt(place.band).items[place.item]; }
    };

    explicit Draft(Design design) : state_{std::move(design)} {}

    Event<> Changed;  // the design or the selection

    const Design& GetDesign() const { return state_.design; }
    const Selection& Selected() const { return state_.selection; }
    const Page& CurrentPage() const { return GetDesign().pages[Selected().page]; }
    const Item& ItemAt(const ItemPlace& place) const { return CurrentPage().bands[place.band].items[place.item]; }

    void SelectPage(int page) { Select({page}); }
    void SelectBand(int band) { Select({Selected().page, band}); }
    void SelectItems(std::vector<ItemPlace> items);

    // One step of the history. Changes in a row with the same `series`, such as the letters of a word, make one step.
    // A change that throws leaves everything as it was.
    void Change(const std::function<void(State&)>& change, const QString& series = {});
    void EndSeries() { series_.clear(); }
    bool CanUndo() const { return !undo_.empty(); }
    bool CanRedo() const { return !redo_.empty(); }
    void Undo() { Travel(undo_, redo_); }
    void Redo() { Travel(redo_, undo_); }

    // Into that band, which grows to hold them. They become the selection.
    void AddItems(int band, std::vector<Item> items);
    // At the place in the page's order that suits its kind.
    void AddBand(BandKind kind);
    void MoveBand(int by);
    void AddPage();
    void DeletePage();
    // The selected items, else the selected band.
    void DeleteSelected();
    // Draws the selected items last, or first.
    void Restack(bool toFront);

    // The selected items in the stored form of a design, and back.
    QByteArray Copy() const;
    void Paste(const QByteArray& copied);

    // The selected band, else the first; throws UserError on a page without bands.
    int TargetBand() const;

private:
    void Select(Selection selection);
    void Travel(std::vector<State>& from, std::vector<State>& to);

    State state_;
    std::vector<State> undo_;
    std::vector<State> redo_;
    QString series_;
};

// Removes the selected items from their bands and gives them, each with the band it was in.
std::vector<std::pair<int, Item>> TakeSelectedItems(Draft::State& state);
// Puts an item into a band and adds it to the selection.
void PutItem(Draft::State& state, int band, Item item);
// Moves the selected items inside the page's width, and makes their bands tall enough for them.
void KeepSelectedInside(Draft::State& state);

}  // namespace platform::report
