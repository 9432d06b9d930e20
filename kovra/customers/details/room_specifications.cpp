// The largest single tile or sheet that each room of a customer's jobs takes, with a warning to show.

#include "kovra/common/kovra_window.h"
#include "kovra/customers/details/details.h"
#include "kovra/customers/records/records.h"

namespace kovra {
namespace {

class RoomSpecifications : public KovraWindow {
public:
    // The range is set before StartRowsOnEntry, which judges by the rows of this customer whether
    // to begin one.
    RoomSpecifications(Office& office, int debtorId)
        : KovraWindow(office, Windows::RoomSpecifications.name, "Customer Specifications"),
          tCustomer(Table(Debtors)),
          tSpecs(DetailTable(DebtorSpecs, tCustomer, Debtors.DebtorId)) {
        tCustomer.SetRange({debtorId});
        tSpecs.BeforePost += [this] {
            // A location id of 0 or below counts as not chosen, so the row is refused at that
            // column.
            if (tSpecs.Get(DebtorSpecs.RoomLocationId) < 1)
                gSpecs.FindColumn("RoomLocationId")->Refuse("A colour selection room location must be chosen.");
        };
        gSpecs.Add(DebtorSpecs.RoomLocationId, "Location").SetLookup(office_.List(Lists::RoomLocations)).SetWidth(24);
        gSpecs.Add(DebtorSpecs.MaxArea, "Maximum Piece Area").SetFormat(",0.00 m²;-,0.00 m²").SetWidth(16);
        gSpecs.Add(DebtorSpecs.WarningMsg, "Warning Message").SetGrows();
        gSpecs.SetEditable({.inserting = true, .deleting = true});
        StartRowsOnEntry(gSpecs, tSpecs);
        // Settles the row still being edited before the window goes. An exception from it is not
        // caught here.
        BeforeClose += [this] { tSpecs.CheckBrowseMode(); };
        Stack{Heading("Customer : " + tCustomer.Get(Debtors.Company)), gSpecs, Buttons{Stretch, CloseButton()}}
            .AttachTo(this);
        SetPreferredSize(760, 400);
    }

private:
    CompanyTable& tCustomer;
    CompanyTable& tSpecs;
    Grid gSpecs{"gSpecs", tSpecs};
};

}  // namespace

// Shared with the discount and e-mail lists. The handler keeps a reference to rows, so the dataset
// must live as long as the grid can be entered.
void StartRowsOnEntry(Grid& grid, Dataset& rows) {
    if (rows.IsEmpty())
        rows.Append();
    grid.Enter += [&rows] {
        // At the end of the rows a new one is begun, unless a row is already being edited, which
        // would otherwise be left for another.
        if (rows.IsEmpty() || (rows.Eof() && !rows.Editing()))
            rows.Append();
    };
}

void RegisterRoomSpecifications(WindowRegistry& registry) {
    registry.Add(Windows::RoomSpecifications, [](Office& office, int debtorId) -> std::optional<Nothing> {
        RoomSpecifications(office, debtorId).ShowModal();
        return Nothing{};
    });
}

}  // namespace kovra
