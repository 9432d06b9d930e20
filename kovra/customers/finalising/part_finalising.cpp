// Finalising the picked part of an order, with a back order for the rest.

#include "kovra/common/documents/document_commands.h"
#include "kovra/common/kovra_window.h"
#include "kovra/common/picking/picking_grid.h"
#include "kovra/customers/finalising/finalising.h"
#include "kovra/posting/finalise_in_part.h"
#include "kovra/procs/accounts/balances.h"
#include "kovra/procs/documents/document_facts.h"
#include "kovra/procs/documents/order_checks.h"
#include "kovra/procs/stock/locations.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

constexpr char kWindow[] = "fDebFinalise";
constexpr char kCaption[] = "Finalise Order";

DocumentPolicy PickingPolicy() {
    return {.window = kWindow, .caption = kCaption, .kind = TranKind::Order, .noun = "order"};
}

class PartFinalisingWindow : public KovraWindow {
public:
    explicit PartFinalisingWindow(Office& office) : KovraWindow(office, kWindow, kCaption) {
        order_.Changed += [this] { tTran.SetAutoEdit(!tTran.IsEmpty()); };
        order_.Changed();
        bFinalise.setEnabled(May(Rights.FinaliseOrder));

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
        tTran.Cancel();
        order_.GoTo({found->no, TranKind::Order});
    }

    void Finalise() {
        if (!order_.IsStored())
            Stop("An order must first be chosen to finalise.");
        CheckHeader();
        const int debtorId = order_.AccountId();
        if (CustomerInQuery(company_, debtorId))
            Stop("This customer is in query. This transaction cannot be finalised.\r\n\r\nPlease see your manager.");
        if (!OrderWithinCreditLimit(company_, debtorId, tTran.Get(Tran.TranTotal)))
            throw Abort();
        if (!SomethingPicked())
            Stop(
                "You must enter at least one quantity to supply before finalising.\r\nThis screen is for back order "
                "finalising.");
        tDetail.CheckBrowseMode();
        order_.SaveHeader();
        if (!LocationsWillDo())
            return;

        const PostingDate when = DebtorSystemDate(company_, true);
        if (!Question("Finalise this order to an invoice ?"))
            return;
        const std::optional<PartFinalisation> done = FinaliseOrderInPart(company_, order_.Key().no, when);
        order_.Refresh();
        if (!done)
            return;
        SendAndPrint(*done);
        if (done->backOrder)
            order_.GoTo(*done->backOrder);
        bFind.Focus();
    }

    void CheckHeader() {
        if (tTran.Get(Tran.BranchId) <= 0)
            Stop("A branch must be entered. Please set a branch in the order screen before finalising here.");
        if (company_.Setting(System.StaffCompulsory) && tTran.Get(Tran.FinalisedStaffId) == 0)
            Stop(tTran[Tran.FinalisedStaffId], "A staff member must be chosen to finalise.");
    }

    // Counts the line in edit as it stands.
    bool SomethingPicked() {
        const int current = tDetail.Get(TranDetail.LineNo);
        for (const Records& line : company_.Range(TranDetail, order_.Key())) {
            const double picked =
                line.Get(TranDetail.LineNo) == current ? tDetail.Get(TranDetail.QtySupp) : line.Get(TranDetail.QtySupp);
            if (Round2(picked) != 0)
                return true;
        }
        return false;
    }

    // Where the company has warehouses: every item that is picked has a location, and a location that holds too
    // little is let go only after a question.
    bool LocationsWillDo() {
        if (!company_.Setting(System.UseWarehouse))
            return true;
        bool short_ = false;
        for (const Records& line : company_.Range(TranDetail, order_.Key())) {
            const double picked = Round2(line.Get(TranDetail.DefQtySupp));
            const int location = line.Get(TranDetail.WHLocationId);
            if (line.Get(TranDetail.StockId) != kTextItem && picked > 0 && location == 0)
                Stop("Item " + line.Get(TranDetail.Description) +
                     " does not have a location entered. Please correct this in the order screen.");
            if (Round2(GetShadeLocationQty(company_, ShadeKeyOf(line), location)) < picked)
                short_ = true;
        }
        return !short_ || Question("There are items that do not have enough quantity. Check order screen. Continue ?");
    }

    void SendAndPrint(const PartFinalisation& done) {
        EmailOnFinalise(company_, Prints::Invoice, done.invoice, "Invoice");
        PrintOnFinalise(company_, Prints::InstSlip, done.invoice, PrintControl.OrdIS);
        PrintOnFinalise(company_, Prints::Invoice, done.invoice, PrintControl.OrdINV);
        // The back order's picking slip is printed whatever the print control says.
        if (done.backOrder) {
            Guard([&] {
                PrintDocument(company_, Prints::PickSlip, *done.backOrder);
                UpdateTranPrinted(company_, *done.backOrder, Tran.PickSlipPrinted);
            });
        }
    }

    Document order_{office_, PickingPolicy()};
    CompanyTable& tTran = order_.tTran;
    CompanyTable& tDetail = order_.tDetail;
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
