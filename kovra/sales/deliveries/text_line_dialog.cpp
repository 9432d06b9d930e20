// A stop of a run that is only a text for the driver. It has no customer.

#include "kovra/common/kovra_window.h"
#include "kovra/sales/deliveries/deliveries.h"
#include "kovra/sales/deliveries/delivery_runs.h"

namespace kovra {
namespace {

// Adds or changes one Delivery record. The date and vehicle are fixed by the caller, so the text
// is what the user enters.
class TextLineDialog : public KovraWindow {
public:
    TextLineDialog(Office& office, const DeliveryTextArgs& args)
        : KovraWindow(office, Windows::DeliveryText.name, "Delivery Text Line") {
        // A number of 0 asks for a new line, and a key that is not found is treated the same way.
        if (args.delNo == 0 || !tDelivery.FindKey({args.date, args.vehicleId, args.delNo})) {
            tDelivery.Append();
            Apply({{Delivery.DelDate, args.date}, {Delivery.VehicleId, args.vehicleId}}, tDelivery);
        }
        // The number is taken when the record is posted, so the line follows the stops the run has
        // by then. A stop that already has a number keeps it.
        tDelivery.BeforePost += [this] {
            if (tDelivery.Get(Delivery.DelNo) == 0)
                tDelivery.Set(Delivery.DelNo,
                              NextStopNo(company_, tDelivery.Get(Delivery.DelDate), tDelivery.Get(Delivery.VehicleId)));
        };
        eVehicle.SetValue(args.vehicleId);
        for (Editor* shown : std::initializer_list<Editor*>{&eDelDate, &eVehicle})
            shown->SetReadOnly();
        eDelDate.setFocusPolicy(Qt::NoFocus);
        eVehicle.setFocusPolicy(Qt::NoFocus);
        eComments.SetLines(5);
        Stack{
            Form{{"Delivery Date", eDelDate, "Vehicle", eVehicle}, {"Comments", eComments}},
            Buttons{OkButton(), CancelButton()},
        }
            .AttachTo(this);
        SetPreferredSize(560, 0);
        SetFirstFocus(eComments);
        IgnoreCloseBox();
        BeforeAccept += [this] {
            // An existing line left unchanged is not in edit, so there is nothing to post.
            if (tDelivery.Editing())
                tDelivery.Post();
        };
        BeforeReject += [this] { tDelivery.Cancel(); };
    }

private:
    // Declared ahead of the editors because their initialisers use it.
    CompanyTable& tDelivery = Table(Delivery);
    DateEdit eDelDate{"eDelDate", tDelivery[Delivery.DelDate]};
    ListLookup eVehicle{"eVehicle", office_, Lists::Vehicles};
    // The text is kept in the address field, so the manifest prints it under Delivery Address.
    MemoEdit eComments{"eComments", tDelivery[Delivery.DelAddress]};
};

}  // namespace

void RegisterDeliveryText(WindowRegistry& registry) {
    registry.Add<TextLineDialog>(Windows::DeliveryText);
}

}  // namespace kovra
