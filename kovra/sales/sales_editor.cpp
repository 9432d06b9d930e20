/*
 * Gives the order and estimate windows their common header: the checks before saving, the layout
 * of the boxes and the copy command. A derived editor passes its policy to the constructor and
 * then calls Header with its own title.
 */
#include "kovra/sales/sales_editor.h"

#include "kovra/common/documents/document_commands.h"
#include "kovra/common/documents/header/header_rules.h"
#include "kovra/posting/documents/document_changes.h"

namespace kovra {

// Returns a new list at each call, so a caller may append to it, as the order's header policy
// does.
Rules SalesHeaderChecks(const QString& noDate) {
    using namespace HeaderRules;
    return {Require(Tran.DebCredId, "A customer id must be entered."),
            RequireClientIfForced,
            Require(Tran.TranDate, noDate),
            RequireStaffIfCompulsory,
            RequireBranch,
            RequireOrderNoIfForced,
            DefaultDeliveryAddress};
}

// The policy is moved into the base, so the body must not read the parameter.
SalesEditor::SalesEditor(Office& office, DocumentPolicy policy, const std::optional<TranKey>& wanted)
    : DocumentEditor(office, std::move(policy), wanted) {
    bClientMessage.SetHint("Cick to add client notes");
    boxes_.eOrderNo.setToolTip("Customer's Order No");
}

// With the title "Order" the boxes read "Order No" and "Order Date", and the notes "Order Client
// Notes" unless `notes` is given. This method hides the base's Header, hence the qualified call
// below.
LayoutItem SalesEditor::Header(const QString& title, const QString& notes) {
    ShowMemoWith(bClientMessage, Tran.ClientNotes, notes.isEmpty() ? title + " Client Notes" : notes);
    return DocumentEditor::Header({
        {{title + " No", {&Tran.TranNo}},
         {"Customer", {&Tran.DebCredId}},
         {"Client", {&Tran.ClientId}},
         {title + " Date", {&Tran.TranDate}},
         {"Required", {&Tran.RequiredDate}}},
        {{"Salesperson", {&Tran.StaffId}},
         {"Branch", {&Tran.BranchId}},
         {"Loyalty", {&Tran.LoyaltyId}},
         {"Supervisor", {&Tran.SupervisorId}},
         {"", {&Tran.Sample, &Tran.TaxExempt}}},
        {{"Cust's Order No", {&Tran.OrderNo}},
         {"", {&Tran.JobNo}},
         {"Delivery Address", {&Tran.DeliveryAddress}},
         {"Extra Information", {&Tran.ExtraInfo}}},
    });
}

void SalesEditor::Copy() {
    // The window must move to the copy before the customer is cleared, or the original would lose
    // its customer. A customer of 0 then fails the check for a customer id until one is chosen.
    document_.GoTo(CopyDocument(company_, SavedKey(document_)));
    document_.ChangeHeader({{Tran.DebCredId, 0}});
    StartingPoint().Focus();
}

}  // namespace kovra
