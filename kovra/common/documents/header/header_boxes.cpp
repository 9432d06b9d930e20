/*
 * Ties the header's edit boxes to the policy's rules, the saved addresses and the company's
 * settings. A changed box runs its rules on exit, or just before the header is posted if that
 * comes first. Both routes go through one closure and a shared flag, so the rules see the value
 * whichever way the user saves.
 */
#include "kovra/common/documents/header/header_boxes.h"

#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/documents/deliveries.h"

namespace kovra {

HeaderBoxes::HeaderBoxes(Document& document) : document_(document) {
    for (ListLookup* box : {&eAccount, &eClientId, &eStaff, &eFinalisedStaff, &eBranch, &eLoyalty, &eSupervisor})
        box->OfferToAdd();

    const HeaderPolicy& policy = document.policy.header;
    RunOnLeaving(eAccount, policy.onAccount);
    RunOnLeaving(eClientId, policy.onClient);
    RunOnLeaving(eStaff, policy.onStaff);
    RunOnLeaving(eBranch, policy.onBranch);
    RunOnLeaving(eOrderNo, policy.onOrderNo);

    eTranNo.SetWidth(10);
    if (policy.savedAddresses) {
        eDeliveryAddress.AddButton("list-add", "Save this address", Qt::Key_F4, [this] { KeepAddress(); });
        eDeliveryAddress.AddButton("edit-find", "Choose a saved address", Qt::Key_F3, [this] { ChooseAddress(); });
    }
    cbTaxExempt.setEnabled(document.company.Setting(System.AllowTaxExemption));
    cbTaxExempt.UserChanged += [this] { WarnOfTaxExemption(); };

    // Looked at again on each change of the document, since both storing it and linking it can
    // happen while the window is open.
    document.Changed +=
        [this] { eAccount.SetReadOnly(document_.IsStored() && IsLinked(document_.company, document_.Key())); };
}

QWidget* HeaderBoxes::BoxOf(const AnyColumn& column) {
    const std::pair<const AnyColumn*, QWidget*> boxes[] = {
        {&Tran.TranNo, &eTranNo},
        {&Tran.DebCredId, &eAccount},
        {&Tran.ClientId, &eClientId},
        {&Tran.TranDate, &eTranDate},
        {&Tran.RequiredDate, &eRequiredDate},
        {&Tran.StaffId, &eStaff},
        {&Tran.FinalisedStaffId, &eFinalisedStaff},
        {&Tran.BranchId, &eBranch},
        {&Tran.LoyaltyId, &eLoyalty},
        {&Tran.SupervisorId, &eSupervisor},
        {&Tran.OrderNo, &eOrderNo},
        {&Tran.JobNo, &eJobNo},
        {&Tran.DeliveryAddress, &eDeliveryAddress},
        {&Tran.ExtraInfo, &eExtraInfo},
        {&Tran.ContainerNo, &eContainerNo},
        {&Tran.Reference, &eReference},
        {&Tran.Sample, &cbSample},
        {&Tran.TaxExempt, &cbTaxExempt},
    };
    for (const auto& [shown, box] : boxes) {
        // Columns are matched by address, so the caller must pass the member of Tran itself; a
        // copy of it finds no box.
        if (&column == shown)
            return box;
    }
    return nullptr;
}

// A shortcut key saves the header with the focus still in the box, and must not get round its rules.
void HeaderBoxes::RunOnLeaving(Editor& box, const Rules& rules) {
    // Shared by the three handlers below, which outlive this call. The rules are held by
    // reference, so the policy must outlive them too.
    const auto due = std::make_shared<bool>(false);
    const auto run = [this, &rules, due] {
        *due = false;
        // The flag is already down here, so a rule that posts the header does not set off the same
        // rules again through BeforePost.
        if (tTran.Editing())
            document_.Run(rules);
    };
    // Counts a change only while this box has the focus, so a value that a rule puts in another
    // box does not make that box's rules due.
    box.Changed +=
        [this, &box, due] { *due = tTran.Editing() && ControlOf(box.Widget().window()->focusWidget()) == &box; };
    box.Exit += run;
    // Say an order number is typed and a shortcut saves: Changed raised the flag, so the rules run
    // here. Had the box been left first, Exit would have lowered it and this does nothing.
    tTran.BeforePost += [run, due] {
        if (*due)
            run();
    };
}

AddressOwner HeaderBoxes::Owner() const {
    // Purchase addresses are kept under one owner, -1, whichever supplier the document has;
    // customers' addresses go by account.
    return customers_ ? AddressOwner{kCustomerAddress, document_.AccountId()} : AddressOwner{kPurchaseAddress, -1};
}

void HeaderBoxes::KeepAddress() {
    const QString address = eDeliveryAddress.Text();
    if (document_.AccountId() != 0 && !address.isEmpty() && Question("Add this delivery address?"))
        SaveDeliveryAddress(document_.company, Owner().type, Owner().accountId, address);
}

void HeaderBoxes::ChooseAddress() {
    if (const std::optional<QString> address = office_.Ask(Windows::AddressSearch, Owner()))
        eDeliveryAddress.SetValue(*address);
}

void HeaderBoxes::WarnOfTaxExemption() {
    if (customers_ && cbTaxExempt.Checked() && document_.company.Setting(System.cbGstExemptWarning))
        Information("Please be aware you have just made this " + document_.policy.noun + " tax exempt.");
}

}  // namespace kovra
