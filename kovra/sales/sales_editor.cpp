#include "kovra/sales/sales_editor.h"

#include "kovra/common/documents/document_commands.h"
#include "kovra/common/documents/header/header_rules.h"
#include "kovra/posting/documents/document_changes.h"

namespace kovra {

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

SalesEditor::SalesEditor(Office& office, DocumentPolicy policy, const std::optional<TranKey>& wanted)
    : DocumentEditor(office, std::move(policy), wanted) {
    bClientMessage.SetHint("Cick to add client notes");
    boxes_.eOrderNo.setToolTip("Customer's Order No");
}

LayoutItem SalesEditor::Header(const QString& title) {
    ShowMemoWith(bClientMessage, Tran.ClientNotes, title + " Client Notes");
    HeaderBoxes& b = boxes_;
    return SideBySide{
        Form{
            {title + " No", b.eTranNo},
            {"Customer", b.eAccount},
            {"Client", b.eClientId},
            {title + " Date", b.eTranDate},
            {"Required", b.eRequiredDate},
        },
        Form{
            {"Salesperson", b.eStaff},
            {"Branch", b.eBranch},
            {"Loyalty", b.eLoyalty},
            {"Supervisor", b.eSupervisor},
            {"", Across{b.cbSample, b.cbTaxExempt}},
        },
        Stack{
            Form{
                {"Cust's Order No", b.eOrderNo},
                {JobCaption(), b.eJobNo},
                {"Delivery Address", b.eDeliveryAddress},
                {"Extra Information", b.eExtraInfo},
            },
            Stretch,
        },
    };
}

void SalesEditor::Copy() {
    document_.GoTo(CopyDocument(company_, SavedKey(document_)));
    document_.ChangeHeader({{Tran.DebCredId, 0}});
    StartingPoint().Focus();
}

}  // namespace kovra
