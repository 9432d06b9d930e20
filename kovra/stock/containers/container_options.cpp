/*
 * Edits the settings row of CogOptions through check boxes bound to its columns, and registers the
 * container windows. The constructor adds that row when the table is empty, so the boxes have a
 * record to work on. OK writes the pending edit and Cancel drops it, before either closes the
 * window. The purchase line picker reads cbAutoOpenAdd from here to decide whether the lines of a
 * chosen order start ticked.
 */
#include "kovra/common/kovra_window.h"
#include "kovra/schema/container_tables.h"
#include "kovra/stock/containers/containers.h"

namespace kovra {
namespace {

// The choices that the container windows follow, kept in the one row of CogOptions.
class ContainerOptions : public KovraWindow {
public:
    explicit ContainerOptions(Office& office)
        : KovraWindow(office, Windows::ContainerOptions.name, "Cost of Goods Options") {
        if (tOptions.IsEmpty()) {
            tOptions.Append();
            tOptions.Set(CogOptions.RecNo, 1);
            tOptions.Post();
        }
        OkButton().Clicked += [this] {
            tOptions.CheckBrowseMode();
            Close();
        };
        CancelButton().Clicked += [this] {
            tOptions.Cancel();
            Close();
        };
        Stack{
            Group{"Options",
                  Stack{cbDefQtyReceived, cbDefPiecesPerBox, cbBoxWeight, cbAutoOpenAdd, cbUpdateBlankCurrency}},
            Buttons{Stretch, OkButton(), CancelButton()},
        }
            .AttachTo(this);
        SetFirstFocus(cbDefQtyReceived);
    }

private:
    // Has to stay above the check boxes: members are initialised in the order of their
    // declaration, and each box takes its column from tOptions as it is built.
    CompanyTable& tOptions = Table(CogOptions);
    CheckBox cbDefQtyReceived{"cbDefQtyReceived", "Use Quantity Received From Purchase Order",
                              tOptions[CogOptions.cbDefQtyReceived]};
    CheckBox cbDefPiecesPerBox{"cbDefPiecesPerBox", "Use Pieces Per Box From Existing Stock Item",
                               tOptions[CogOptions.cbDefPiecesPerBox]};
    CheckBox cbBoxWeight{"cbBoxWeight", "Use Box Weight From Existing Stock Item", tOptions[CogOptions.cbBoxWeight]};
    CheckBox cbAutoOpenAdd{"cbAutoOpenAdd", "Auto Select All Items On Purchase Order",
                           tOptions[CogOptions.cbAutoOpenAdd]};
    CheckBox cbUpdateBlankCurrency{"cbUpdateBlankCurrency", "Update Blank Currency With New Entered Value",
                                   tOptions[CogOptions.cbUpdateBlankCurrency]};
};

}  // namespace

void RegisterContainerWindows(WindowRegistry& registry) {
    registry.Add<ContainerOptions>(Windows::ContainerOptions);
    RegisterContainerList(registry);
    RegisterContainerEditor(registry);
    RegisterContainerPurchaseLines(registry);
}

}  // namespace kovra
