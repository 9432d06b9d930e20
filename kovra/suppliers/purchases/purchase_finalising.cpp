// Posting the purchase order that the editor shows, whole or one side at a time.

#include "kovra/common/documents/document_commands.h"
#include "kovra/procs/stock/containers.h"
#include "kovra/suppliers/purchases/purchase_editor.h"
#include "kovra/suppliers/purchases/purchases.h"

namespace kovra {
namespace {

// Where the user's last choice of Finalised By is kept.
constexpr char kStaffSection[] = "StaffSettings";
constexpr char kStaffKey[] = "POFinalisedBy";

// Full falls under the default, which also gives the function a result for any other value.
const char* QuestionFor(PurchaseLevel level) {
    switch (level) {
        case PurchaseLevel::Stock: return "Finalise the stock for this purchase order ?";
        case PurchaseLevel::Creditor: return "Finalise the creditor financials for this purchase order ?";
        default: return "Finalise this purchase order ?";
    }
}

}  // namespace

void PurchaseEditor::SetUpFinalising() {
    for (Command* level : {&pmFinalise, &pmStockFinalise, &pmSupplierFinalise})
        pmLevels.Add(*level);
    bFinalise.SetDropDown(pmLevels);

    ListLookup& staff = boxes_.eFinalisedStaff;
    // Entering any of the three invoice fields fills in the staff member chosen last, so the user
    // seldom has to pick one.
    for (Event<>* entered : {&eFinalisedDate.Enter, &boxes_.eJobNo.Enter, &staff.Enter})
        *entered += [this] { ProposeFinalisingStaff(); };
    // A cleared field is not remembered, so the last real choice stays. The reference remains
    // valid because the lookup belongs to the editor's boxes_.
    staff.Exit += [&staff] {
        if (staff.AsInteger() != 0)
            UserSettings().WriteInteger(kStaffSection, kStaffKey, staff.AsInteger());
    };
}

// Does nothing when no choice has been kept, when there is no order or when the order already
// names someone.
void PurchaseEditor::ProposeFinalisingStaff() {
    const int staffId = UserSettings().ReadInteger(kStaffSection, kStaffKey);
    if (staffId == 0 || tTran.IsEmpty() || tTran.Get(Tran.FinalisedStaffId) != 0)
        return;
    // Noted before ChangeHeader starts an edit. If the user was only looking, the change is saved
    // at once; if an edit was already under way, it is left for the user to finish.
    const bool browsing = !tTran.Editing();
    document_.ChangeHeader({{Tran.FinalisedStaffId, staffId}});
    if (browsing)
        document_.SaveHeader();
}

void PurchaseEditor::CheckInvoice(PurchaseLevel level) {
    RequireSupplierInvoice(document_);
    if (company_.Setting(System.StaffCompulsory))
        ProposeFinalisingStaff();
    // Open containers hold back only a full finalise; for the supplier's side alone the text stays
    // empty and the check passes.
    const QString containers = level == PurchaseLevel::Full ? POHasOpenCog(company_, document_.Key().no) : "";
    if (!containers.isEmpty())
        Stop("This purchase order is linked to the following open cost of goods transactions:\r\n\r\n" + containers +
             '.');
}

// Part of an order that has been finalised in one step stays live, and is printed as it stands.
void PurchaseEditor::Finalise(PurchaseLevel level) {
    // The checks depend on the side being posted: the supplier's needs the invoice details, the
    // stock needs locations for its items, and a full finalise needs both.
    Rules beforeSave;
    if (level != PurchaseLevel::Stock)
        beforeSave.push_back([this, level](Document&) { CheckInvoice(level); });
    Rules checks{RefuseHoldingItem};
    if (level != PurchaseLevel::Creditor)
        checks.push_back([](Document& order) { RequireLocations(order, Located::Items); });
    // Named with its class because the method of the same name here hides it.
    DocumentEditor::Finalise({
        .beforeSave = beforeSave,
        .checks = checks,
        .question = QuestionFor(level),
        .post =
            [level](Company& company, const TranKey& order, const PostingDate&) {
                return UnderItsNumber(company, order, FinalisePurchaseOrder(company, order.no, level));
            },
        .prints = {{&Prints::PurchaseOrder, &PrintControl.PO}},
        .open = {&Windows::FinalPurchaseOrder, &System.AutoOpenPurchase, "View finalised purchase order now ?"},
    });
}

}  // namespace kovra
