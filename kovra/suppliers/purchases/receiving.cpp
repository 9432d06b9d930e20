// Entering what has come of a purchase order, against the supplier's invoice.

#include "kovra/common/documents/finalising.h"
#include "kovra/common/documents/lines/picking_grid.h"
#include "kovra/common/kovra_window.h"
#include "kovra/common/printing/prints.h"
#include "kovra/posting/finalising/finalise_purchases.h"
#include "kovra/suppliers/purchases/purchases.h"
#include "kovra/suppliers/suppliers.h"

namespace kovra {
namespace {

// Used for the registration, the window itself and the document policy, so all three carry the
// same name.
constexpr char kWindow[] = "fCredFinalise";
constexpr char kCaption[] = "Finalise Purchase Order";

// System.PurchBackOrderFinalise: whether an order that has come in part is finalised.
constexpr int kNever = 0;
// Only a starting value: the first answer replaces it with one of the other two.
constexpr int kAskMe = 1;
constexpr int kAlways = 2;

// Finds a purchase order, takes the invoice details and the quantities supplied, and hands the
// order to FinaliseDocument with the policy from Receipt. The controls and the grid work on the
// tables of the one order_, so moving it to another order moves them too.
class ReceivingWindow : public KovraWindow {
public:
    explicit ReceivingWindow(Office& office) : KovraWindow(office, kWindow, kCaption) {
        FilterRows(tTran, {"((AllocNo <> 1) and (AllocNo <> 2))"});
        // Typing must not start an order where there is none.
        order_.Changed += [this] { tTran.SetAutoEdit(!tTran.IsEmpty()); };
        // Called once by hand, so that the state of auto edit is right before the first real
        // change of order.
        order_.Changed();

        SetPreferredSize(900, 480);
        Stack all{
            Across{bFind, new Navigator("DBNavigator", tTran), Stretch},
            SideBySide{Group{"Purchase Order", Invoice()}, Group{"Supplier Details", Supplier()}},
        };
        all.Add(gFinalise, 1);
        all.Add(Buttons{bFinalise, CloseButton()});
        all.AttachTo(this);
        SetFirstFocus(bFind);
    }

private:
    LayoutItem Invoice() {
        return Form{
            {"Purchase Order No", Shown(tTran[Tran.TranNo])},
            {"Supplier Invoice No", eJobNo},
            {"Supp. Invoice Date", eFinalisedDate},
            {"Finalised By", eFinalisedStaff},
        };
    }

    LayoutItem Supplier() {
        return Form{
            {"Creditor", Shown(tCreditors[Creditors.CreditorId])},
            {"Company", Shown(tCreditors[Creditors.Company])},
            {"Phone", Shown(tCreditors[Creditors.Phone])},
            {"Fax", Shown(tCreditors[Creditors.Fax])},
        };
    }

    void Find() {
        const auto found = office_.Ask(Windows::SupplierDocumentSearch,
                                       {.searchType = TranKind::PurchaseOrder, .unreceivedOnly = true});
        // Nothing is touched until a document has been picked, so backing out of the search leaves
        // the entry as it was.
        if (!found)
            return;
        tTran.Cancel();
        order_.GoTo(*found);
    }

    // Asked afresh each time, since the answer to the second question holds until the window is closed. What came is
    // printed as it now stands, and then the back order, which the window goes on with.
    FinalisePolicy Receipt() {
        // The question is worded from iDoFinalise_ as it stands when the policy is built. Starting
        // from kAskMe, the first receipt speaks of the back order alone and then asks about the
        // original. After a yes the value is kAlways, so the next receipt names both in one
        // question and asks no second one.
        return {
            .checks = {RequireReceivedLocations, RequireSupplierInvoice},
            .question = iDoFinalise_ == kAlways ? "Create the back order and finalise the original purchase order ?"
                                                : "Create the back order purchase order ?",
            .confirm = {[this](Document&) {
                // The answer goes into the member and not into the setting, so it lasts no longer
                // than this window.
                if (iDoFinalise_ == kAskMe)
                    iDoFinalise_ =
                        Question("Would you like to finalise the original purchase order ?") ? kAlways : kNever;
            }},
            .post =
                [this](Company& company, const TranKey& order, const PostingDate&) {
                    // Read when the goods are posted, not when the policy is built, so an answer
                    // given in between counts.
                    return ReceiveGoods(company, order.no,
                                        iDoFinalise_ == kAlways ? ShortReceipt::IsFinalised : ShortReceipt::StaysLive);
                },
            .prints = {{&Prints::PurchaseOrder, &PrintControl.PO}, {&Prints::PurchaseOrder, &PrintControl.PO, true}},
        };
    }

    void Finalise() {
        // The focus goes back to Find, ready for the next order, only when finalising reports
        // success; otherwise it is left where it is.
        if (FinaliseDocument(order_, Receipt()))
            bFind.Focus();
    }

    // Members are built in the order they are declared, and the tables, edits and grid below refer
    // to order_ or its tables, so it has to stay above them.
    Document order_{office_, PurchasePolicy(kWindow, kCaption, TranKind::PurchaseOrder)};
    CompanyTable& tTran = order_.tTran;
    CompanyTable& tDetail = order_.tDetail;
    // Tied to the order by its DebCredId, so the supplier details shown are those of the current
    // order.
    CompanyTable& tCreditors = DetailTable(Creditors, tTran, Tran.DebCredId);
    // Read once, when the window is built; a later change to the setting reaches only windows
    // opened after it.
    int iDoFinalise_ = company_.Setting(System.PurchBackOrderFinalise);

    TextEdit eJobNo{"eJobNo", tTran[Tran.JobNo]};
    DateEdit eFinalisedDate{"eFinalisedDate", tTran[Tran.FinalisedDate]};
    ListLookup eFinalisedStaff{"eFinalisedStaff", office_, Lists::Staff, tTran[Tran.FinalisedStaffId]};
    PickingGrid gFinalise{order_,
                          {.locationCaption = "Location", .locationByName = false, .suppliedCaption = "Qty Supplied"}};
    Button bFind{"bFind", "&Find", [this] { Find(); }};
    Button bFinalise{"bFinalise", "Fi&nalise", [this] { Finalise(); }};
};

}  // namespace

void RegisterReceiving(WindowRegistry& registry) {
    registry.AddChild<ReceivingWindow>(kWindow);
}

}  // namespace kovra
