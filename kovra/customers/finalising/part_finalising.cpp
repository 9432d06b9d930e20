// Finalising the picked part of an order, with a back order for the rest.

#include "kovra/common/documents/finalising.h"
#include "kovra/common/documents/header/header_rules.h"
#include "kovra/common/documents/lines/picking_grid.h"
#include "kovra/common/kovra_window.h"
#include "kovra/common/printing/prints.h"
#include "kovra/customers/finalising/finalising.h"
#include "kovra/posting/finalising/finalise_in_part.h"
#include "kovra/procs/documents/order_checks.h"

namespace kovra {
namespace {

constexpr char kWindow[] = "fDebFinalise";
constexpr char kCaption[] = "Finalise Order";

// The picked part becomes the invoice, and the window goes on with the back order, whose picking slip is printed
// whatever the print control says.
FinalisePolicy BackOrderFinalising() {
    // A check stops the finalising by throwing. OrderMayBeInvoiced and PickedFromLocations answer
    // with a bool instead, so each sits in a lambda that turns false into Abort; without that, a
    // refusal would go unnoticed.
    return {
        .right = &Rights.FinaliseOrder,
        .beforeSave = {[](Document& order) { RequireBranchToFinaliseInPart(order.Entry()); },
                       HeaderRules::RequireFinalisingStaff,
                       [](Document& order) {
                           // What was picked is paid for in full where it must be, once it has been valued.
                           if (!OrderMayBeInvoiced(order.company, order.Key(), order.tTran.Get(Tran.TranTotal),
                                                   {.holdingItem = false, .paidInFull = false}))
                               throw Abort();
                       },
                       [](Document& order) { RequireSomethingPicked(order.Entry()); }},
        .checks = {[](Document& order) {
            if (!PickedFromLocations(order.company, order.Key()))
                throw Abort();
        }},
        .postingDate = true,
        .question = "Finalise this order to an invoice ?",
        .post = [](Company& company, const TranKey& order,
                   const PostingDate& when) { return FinaliseOrderInPart(company, order.no, when); },
        .mail = {&Prints::Invoice, "Invoice"},
        .prints = {{&Prints::InstSlip, &PrintControl.OrdIS},
                   {&Prints::Invoice, &PrintControl.OrdINV},
                   {&Prints::PickSlip, nullptr, true}},
    };
}

DocumentPolicy PickingPolicy() {
    return {.window = kWindow,
            .caption = kCaption,
            .kind = TranKind::Order,
            .noun = "order",
            .finalise = BackOrderFinalising()};
}

// Shows one order at a time. Find moves order_ to the chosen order, and the header boxes, customer
// details and grid are tied to the tables behind it, so Find has none of them to fill. Finalise
// hands the same order_ to FinaliseDocument together with the policy above.
class PartFinalisingWindow : public KovraWindow {
public:
    explicit PartFinalisingWindow(Office& office) : KovraWindow(office, kWindow, kCaption) {
        // With no row there is nothing to edit, so automatic editing is on only while an order is
        // loaded.
        order_.Changed += [this] { tTran.SetAutoEdit(!tTran.IsEmpty()); };
        // Called once by hand, since the handler has only just been attached and the edit mode
        // must be right before the first Find.
        order_.Changed();
        // The button asks for the same right that the policy carries, so changing it in
        // BackOrderFinalising changes both.
        bFinalise.setEnabled(May(*order_.policy.finalise.right));

        SetPreferredSize(900, 480);
        Stack all{
            Across{bFind, new Navigator("DBNavigator", tTran), Stretch},
            SideBySide{Group{"Order", Form{{"Order No", Shown(tTran[Tran.TranNo])}, {"Finalised By", eFinalisedStaff}}},
                       Group{"Customer Details", Customer()}},
        };
        all.Add(gFinalise, 1);
        all.Add(Buttons{bFinalise, CloseButton()});
        all.AttachTo(this);
        SetFirstFocus(bFind);
    }

private:
    LayoutItem Customer() {
        return Form{
            {"Company", Shown(tDebtors[Debtors.Company])},
            {"Phone", Shown(tDebtors[Debtors.Phone])},
            {"Fax", Shown(tDebtors[Debtors.Fax])},
        };
    }

    void Find() {
        const auto found = office_.Ask(Windows::DocumentSearch, {.searchType = TranKind::Order});
        if (!found)
            return;
        // Drops unsaved changes to the order being left. It comes after the test above, so closing
        // the search without a choice keeps them.
        tTran.Cancel();
        order_.GoTo({found->no, TranKind::Order});
    }

    void Finalise() {
        // Only a true result moves the focus to Find, ready for the next order; otherwise it is
        // left alone.
        if (FinaliseDocument(order_, order_.policy.finalise))
            bFind.Focus();
    }

    // Must stay ahead of the members below: the table references and the grid are built from it,
    // and members are built in the order of their declaration.
    Document order_{office_, PickingPolicy()};
    CompanyTable& tTran = order_.tTran;
    CompanyTable& tDetail = order_.tDetail;
    // Tied to the order's DebCredId, so the customer details change with the order.
    CompanyTable& tDebtors = DetailTable(Debtors, tTran, Tran.DebCredId);

    ListLookup eFinalisedStaff{"eFinalisedStaff", office_, Lists::Staff, tTran[Tran.FinalisedStaffId]};
    PickingGrid gFinalise{order_,
                          {.locationCaption = "WH Location", .locationByName = true, .suppliedCaption = "Qty Picked"}};
    Button bFind{"bFind", "&Find", [this] { Find(); }};
    Button bFinalise{"bFinalise", "Finalise", [this] { Finalise(); }};
};

}  // namespace

void RegisterPartFinalising(WindowRegistry& registry) {
    registry.AddChild<PartFinalisingWindow>(kWindow);
}

}  // namespace kovra
