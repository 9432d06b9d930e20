// The stocktake of one product: a shade counted location by location, and finalised as a whole. The counts are held in
// memory and posted to the product's locations, so it is finalised here rather than through FinaliseDocument.

#include "kovra/common/kovra_window.h"
#include "kovra/common/lookups/list_lookup.h"
#include "kovra/common/pickers/line_pickers.h"
#include "kovra/posting/stock/stock_counts.h"
#include "kovra/procs/lookups.h"
#include "kovra/procs/stock/locations.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/procs/stock/units.h"
#include "kovra/stock/counts/count_options.h"
#include "kovra/stock/counts/counts.h"
#include "platform/core/clock.h"
#include "platform/core/xprocs.h"
#include "platform/dataset/memory_dataset.h"

namespace kovra {
namespace {

namespace Row {
// The fields of a row in memory, one row for a location. The three ids are stored, and the grid
// works out the names to show from them.
constexpr Column<int> WarehouseId{"WarehouseId"};
constexpr Column<int> BayId{"BayId"};
constexpr Column<int> LocationId{"LocationId"};
constexpr Column<double> InStock{"InStock"};
// Typed in the row's own Unit; it stays in that unit until Finalise passes both through
// DefaultQty.
constexpr Column<double> NewCount{"NewCount"};
constexpr Column<Date> DateCounted{"DateCounted"};
constexpr Column<QString> Unit{"Unit"};
}  // namespace Row

// One shade of one item counted location by location, and finalised as a whole.
class ProductCountWindow : public KovraWindow {
public:
    explicit ProductCountWindow(Office& office)
        : KovraWindow(office, Windows::ProductCount.name, "Stock Take By Product") {
        // Leaving the search without a choice gives no value, which is kept apart from a stock id.
        eProduct.SetSearch([this]() -> std::optional<Value> {
            const std::optional<FoundStock> found = office_.Ask(Windows::StockSearch, {.manCodeId = 0});
            return found ? std::optional<Value>(found->stockId) : std::nullopt;
        });
        eProduct.UserChanged += [this] { eShade.SetValue(GetDefaultShade(company_, eProduct.AsInteger())); };
        // The shade lookup lists the rows of tShades, so the range has to follow the product
        // before the list is refreshed.
        eProduct.Changed += [this] {
            tShades.SetRange({eProduct.AsInteger()});
            eShade.List().Refresh();
        };
        units.rgUnit.SetIndex(0);
        Remember(modes.rgCounted);
        for (const char* name : {"Warehouse", "Bay", "Location"}) {
            // All three arms are lvalues of one type, so id refers to a constant at namespace
            // scope and not to a temporary. The computed column keeps that reference after the
            // loop has ended.
            const Column<int>& id = name == QString("Warehouse") ? Row::WarehouseId
                                    : name == QString("Bay")     ? Row::BayId
                                                                 : Row::LocationId;
            gProduct
                .AddComputed(name, name, FieldType::String,
                             [this, &id] { return GetCodeDescription(company_, mtRows.Get(id)); })
                .SetReadOnly()
                .SetFocusable(false);
        }
        gProduct.Add(Row::InStock, "Qty").SetReadOnly().SetFocusable(false).SetFormat(kTwoDecimals);
        gProduct.Add(Row::DateCounted, "Date Counted");
        // The choices are asked for through a function, as they depend on the product chosen. Each
        // character that ValidUnits returns is a unit of its own, so a text of two characters
        // gives two choices.
        gProduct.Add(Row::Unit, "Unit").SetChoicesFrom([this] {
            Choices units;
            for (const QChar unit : ValidUnits(company_, eProduct.AsInteger()))
                units.emplace_back(QString(unit));
            return units;
        });
        gProduct.Add(Row::NewCount, "Count").SetFormat(kTwoDecimals);
        // Rows come from Load and Add, which know the warehouse, bay and location; a row appended
        // in the grid would have no ids, as those columns are read-only.
        gProduct.SetEditable(Grid::Editing{.appending = false});
        gProduct.SetTools({.sorting = false});
        OnKey(Qt::Key_F5, [this] { Load(); });
        Stack all{Across{Form{{"Product", eProduct.SetWidth(40)}, {"Shade", eShade}}, Stretch}};
        all.Add(options.Layout(gProduct, Stack{modes.Layout(), units.rgUnit}, modes.rgCounted), 1);
        all.Add(Buttons{bLoad, bAdd, bFinalise, bCancel, options.bOptions, Stretch, CloseButton()});
        all.AttachTo(this);
        SetPreferredSize(900, 520);
        SetFirstFocus(eProduct);
    }

private:
    ShadeKey Shade() const { return {eProduct.AsInteger(), eShade.Text()}; }

    // A new row is counted in the unit that the options choose.
    void AddRow(int warehouseId, int bayId, int locationId, double held) {
        // The option is read when the row is made, so changing it later affects rows added from
        // then on and not those already listed.
        const QString unit = units.UnitOf(company_.Find(Stock, {eProduct.AsInteger()}));
        mtRows.Append();
        // The count starts at 0 and not at the quantity held, so a location where nothing is typed
        // goes to Finalise as 0.
        Apply({{Row::WarehouseId, warehouseId},
               {Row::BayId, bayId},
               {Row::LocationId, locationId},
               {Row::InStock, held},
               {Row::NewCount, 0.0},
               {Row::DateCounted, Today()},
               {Row::Unit, unit}},
              mtRows);
        // Ends the append, so the row is complete before the next one is begun.
        mtRows.Post();
    }

    // Fills the grid with a row for each location that holds a record of the shade. Both checks
    // come before the rows are cleared, so a refused load keeps what is there, while one that goes
    // through drops any counts already typed.
    void Load() {
        options.Hide();
        if (eProduct.AsInteger() == 0)
            return eProduct.Refuse("Please choose a stock item.");
        if (eShade.Text().isEmpty())
            return eShade.Refuse("Please choose a stock shade.");
        mtRows.Clear();
        for (const Records& held : company_.Range(ShadesLoc, {Shade().stockId, Shade().shade}))
            AddRow(held.Get(ShadesLoc.WarehouseId), held.Get(ShadesLoc.BayId), held.Get(ShadesLoc.LocationId),
                   held.Get(ShadesLoc.InStock));
        // Appending leaves the dataset on the last row, so it is brought back to the first for
        // typing to begin at the top.
        mtRows.First();
        gProduct.setFocus();
    }

    // Adds a location that Load did not bring, with 0 as the quantity held. Just the location is
    // asked for, since its warehouse and bay follow from it; closing the search without a choice
    // adds nothing.
    void Add() {
        if (eProduct.AsInteger() == 0)
            return Information("Please choose a product first.");
        if (const std::optional<int> location = office_.Ask(Windows::WarehouseLocationSearch)) {
            const WarehouseBay where = GetWarehouseBay(company_, *location);
            AddRow(where.warehouseId, where.bayId, *location, 0);
        }
    }

    void Finalise() {
        if (eProduct.AsInteger() == 0)
            return Information("Please choose a product before finalising.");
        // Settles the row still being edited, so that the loop below reads the count last typed.
        mtRows.CheckBrowseMode();
        if (!Question("Finalise the stocktake of this product ?"))
            return;
        std::vector<LocationCount> counts;
        Date counted;
        mtRows.ForEach([&] {
            // The count is rounded to 2 decimals, as the grid shows it, before the unit is
            // applied: 4.567 goes to DefaultQty as 4.57.
            counts.push_back({mtRows.Get(Row::WarehouseId), mtRows.Get(Row::BayId), mtRows.Get(Row::LocationId),
                              DefaultQty(company_, Shade(), mtRows.Get(Row::Unit), Round2(mtRows.Get(Row::NewCount)))});
            counted = mtRows.Get(Row::DateCounted);
        });
        try {
            // All locations go in a single call, so the shade is posted as a whole and not row by
            // row.
            CountShadeLocations(company_, Shade(), counts, modes.Mode(), counted);
        } catch (const std::exception&) {
            // The exception is passed on after the message, so Clear is not reached and the typed
            // counts stay in the grid.
            Information("An error occured while finalising the stock take. The changes have been reversed.");
            throw;
        }
        Clear();
    }

    void Clear() {
        eProduct.SetValue(Value());
        eShade.SetValue(Value());
        mtRows.Clear();
    }

    // Asks only when both a product and a shade are chosen; with either missing, the window is
    // left as it is.
    void Cancel() {
        if (eProduct.AsInteger() != 0 && !eShade.Text().isEmpty() &&
            Question("Cancel the current product stock take ?"))
            Clear();
    }

    CompanyTable& tShades = Table(Shades);
    // Declared above gProduct, which takes its address.
    MemoryDataset mtRows{Row::WarehouseId, Row::BayId,       Row::LocationId, Row::InStock,
                         Row::NewCount,    Row::DateCounted, Row::Unit};
    ListLookup eProduct{"eProduct", office_, Lists::StockItems};
    // The shade's text is both the key and what is shown, which is why Shade can build its key
    // from the editor's text.
    LookupBox eShade{"eShade", std::make_shared<LookupList>(tShades, Shades.Shade, Shades.Shade)};
    CountModeChoice modes;
    CountingUnitChoice units;
    OptionsCover options;
    Grid gProduct{"gProduct", &mtRows};
    Button bLoad{"bLoad", "&Load", [this] { Load(); }};
    Button bAdd{"bAdd", "&Add", [this] { Add(); }};
    Button bFinalise{"bFinalise", "&Finalise", [this] { Finalise(); }};
    Button bCancel{"bCancel", "Ca&ncel", [this] { Cancel(); }};
};

}  // namespace

void RegisterProductCount(WindowRegistry& registry) {
    registry.Add<ProductCountWindow>(Windows::ProductCount);
}

}  // namespace kovra
