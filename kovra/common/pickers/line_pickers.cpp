/*
 * Asks the user for a bar code or a location in a modal dialog and hands the answer back as an
 * optional. Each Ask function builds its dialog on the stack, runs it with ShowModal and reads the
 * value from the still living dialog only when that returned true. The shade dialog picks from
 * table rows and keeps the chosen id in a field, while the other two are read straight from their
 * edit boxes.
 */
#include "kovra/common/pickers/line_pickers.h"

#include "kovra/common/frames/rows_window.h"
#include "kovra/common/lookups/list_fields.h"

namespace kovra {
namespace {

class BarCodeDialog : public KovraWindow {
public:
    explicit BarCodeDialog(Office& office) : KovraWindow(office, "fEnterBarCode", "Enter Bar Code") {
        Stack{Form{{"Bar Code", eBarCode.SetWidth(32)}}, Buttons{OkButton(), CancelButton()}}.AttachTo(this);
    }

    TextEdit eBarCode{"eBarCode"};
};

class ShadeLocationDialog : public RowsWindow {
public:
    ShadeLocationDialog(Office& office, const ShadeKey& shade)
        : RowsWindow(office, "fLocationSearch", "Location Search") {
        tShdLoc.SetRange(Key(shade));
        AddLocationNames(company_, tShdLoc);
        SetRows(tShdLoc, ShadesLoc.LocationId);
        AddColumns({{Derived::Warehouse},
                    {Derived::Bay},
                    {Derived::Location},
                    {ShadesLoc.InStock, "Qty In Location", kTwoDecimals}});
        // Activating a row goes through the button, so it ends in the same Give(CurrentKey()) as
        // OK does.
        gList.Activated += [this] { bOK.click(); };
        SetDefaultButton(bOK);
        SetPreferredSize(620, 320);
        Stack{
            &(new Label("lProduct", "Product : " + company_.Lookup(Stock.Description, {shade.stockId})))->SetBold(),
            gList,
            Buttons{bSample, Stretch, bOK, CancelButton()},
        }
            .AttachTo(this);
    }

    int Result() const { return locationId_; }

private:
    // With no row to pick, OK is as good as Cancel.
    void Give(const Value& locationId) {
        // Stored before the dialog closes, because AskShadeLocation calls Result() once ShowModal
        // returns. What a null id converts to is not read, since Reject leads to nullopt there.
        locationId_ = locationId.AsInteger();
        locationId.IsNull() ? Reject() : Accept();
    }

    // The filter drops only exact zeros: a location at -2.5 stays in the list.
    CompanyTable& tShdLoc = Table(ShadesLoc, "InStock <> 0");
    // Gives the location from the settings whichever row is focused, even when the list is empty.
    Button bSample{"bSample", "Use &Sample Location", [this] { Give(company_.Setting(System.SampleLocationId)); }};
    Button bOK{"bOK", "&OK", [this] { Give(CurrentKey()); }};
    int locationId_ = kNoLocation;
};

class LocationDialog : public KovraWindow {
public:
    explicit LocationDialog(Office& office) : KovraWindow(office, "fGetLocation", "Choose a Location") {
        if (office.Has(Windows::WarehouseLocationSearch.name)) {
            eLocation.SetSearch([this]() -> std::optional<Value> {
                const std::optional<int> found = office_.Ask(Windows::WarehouseLocationSearch);
                return found ? std::optional<Value>(*found) : std::nullopt;
            });
        }
        // Checked before the dialog accepts, so that AskLocation does not turn an empty box into a
        // location id.
        BeforeAccept += [this] {
            if (eLocation.IsEmpty())
                eLocation.Refuse("Please enter a location");
        };
        Stack{Form{{"Location", eLocation.SetWidth(32)}}, Buttons{OkButton(), CancelButton()}}.AttachTo(this);
    }

    ListLookup eLocation{"eLocation", office_, Lists::WarehouseLocations};
};

}  // namespace

std::optional<QString> AskBarCode(Office& office) {
    BarCodeDialog dialog(office);
    return dialog.ShowModal() ? std::optional(dialog.eBarCode.AsString()) : std::nullopt;
}

std::optional<int> AskShadeLocation(Office& office, const ShadeKey& shade) {
    ShadeLocationDialog dialog(office, shade);
    return dialog.ShowModal() ? std::optional(dialog.Result()) : std::nullopt;
}

std::optional<int> AskLocation(Office& office) {
    LocationDialog dialog(office);
    return dialog.ShowModal() ? std::optional(dialog.eLocation.AsInteger()) : std::nullopt;
}

}  // namespace kovra
