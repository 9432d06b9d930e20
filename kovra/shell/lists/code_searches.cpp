/*
 * Provides the modal searches for warehouse locations, bays, locations and problem costing codes,
 * all with one dialog class. Each search has a static CodeSearchDef; Search opens the dialog with
 * it and returns the chosen id, or nothing if the user leaves without choosing. The search for
 * warehouse locations can also start from a given warehouse or bay.
 */
#include "kovra/common/frames/search_dialog.h"
#include "kovra/shell/lists/lists.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

struct CodeSearchDef {
    const char* name;
    const char* caption;
    const char* kind;
    const char* columnCaption = "Description";
    const char* filter = "";
};

// The dialog recognises this definition and kBays by address, not by content, so they must be
// passed on by reference; a copy would lose the extra columns and the warehouse filter.
constexpr CodeSearchDef kLocations{Windows::WarehouseLocationSearch.name, "Warehouse Location Search",
                                   CodeKind::WarehouseLocation, "Location"};
constexpr CodeSearchDef kBays{Windows::BaySearch.name, "Warehouse Bay Search", CodeKind::Bay, "Warehouse Bay"};
// Only locations marked for use on orders are offered, the same condition as "Normal" in the
// location list.
constexpr CodeSearchDef kLocationCodes{Windows::LocationCodeSearch.name, "Location Search", CodeKind::Location,
                                       "Description", "UseLocOrders = True"};
constexpr CodeSearchDef kProblemCodes{Windows::ProblemCodeSearch.name, "Problem Costing Search", CodeKind::Problem};

class CodeSearch : public SearchDialog {
public:
    CodeSearch(Office& office, const CodeSearchDef& def, const LocationSearchArgs& place)
        : SearchDialog(office, def.name, def.caption), def_(def), bayId_(place.bayId) {
        SetRows(tCodes, Codes.CodeId);
        gList.Add(Codes.Description, def.columnCaption);
        if (&def == &kLocations)
            gList.Add(Codes.BayId, "Warehouse Bay").SetLookup(office.List(Lists::Bays));
        std::vector<LayoutItem> filters;
        if (&def == &kLocations || &def == &kBays) {
            gList.Add(Codes.WarehouseId, "Warehouse").SetLookup(office.List(Lists::Warehouses));
            filters = {"&Warehouse", eWarehouse.SetWidth(28)};
        }
        // Set before the Changed handler is attached, so the rows are filtered once, by the call
        // below, and not twice.
        if (place.warehouseId != -1)
            eWarehouse.SetValue(place.warehouseId);
        eWarehouse.Changed += [this] { Filter(); };
        eWarehouse.ListClosed += [this] { gList.Focus(); };
        Filter();
        Arrange(filters);
    }

private:
    // A bay of -1 means any bay, while 0 is a real value to match. The user can change the
    // warehouse but not the bay: opened with warehouse 3 and bay 7, the search drops the warehouse
    // condition when that box is emptied and still shows bay 7 only.
    void Filter() {
        FilterRows(tCodes, {Equals("CodeType", def_.kind), def_.filter,
                            eWarehouse.IsEmpty() ? Condition() : Equals("WarehouseId", eWarehouse.AsInteger()),
                            bayId_ == -1 ? Condition() : Equals("BayId", bayId_)});
    }

    const CodeSearchDef& def_;
    const int bayId_;
    CompanyTable& tCodes = Table(Codes.iDescription);
    ListLookup eWarehouse{"eWarehouse", office_, Lists::Warehouses};
};

std::optional<int> Search(Office& office, const CodeSearchDef& def, const LocationSearchArgs& place = {}) {
    CodeSearch dialog(office, def, place);
    return dialog.ShowModal() ? std::optional(dialog.Result()) : std::nullopt;
}

}  // namespace

void RegisterCodeSearches(WindowRegistry& registry) {
    registry.Add(Windows::WarehouseLocationSearch,
                 [](Office& office, const LocationSearchArgs& place) { return Search(office, kLocations, place); });
    // These three take no place and so use the default one. The lambda copies the pointer, since
    // the loop variable is gone by the time a search is opened.
    for (const CodeSearchDef* def : {&kBays, &kLocationCodes, &kProblemCodes})
        registry.Add(SearchKey{def->name}, [def](Office& office, Nothing) { return Search(office, *def); });
}

}  // namespace kovra
