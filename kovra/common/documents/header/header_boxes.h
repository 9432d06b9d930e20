/*
 * Holds one bound editor for each header column that can be edited, all working on the document's
 * own Tran dataset. The boxes exist for every kind of document, and whoever lays out the header
 * fetches those it wants through BoxOf. Edits go straight to the dataset, whose events then bring
 * the policy's rules into play.
 */
#pragma once

#include "kovra/common/documents/document.h"
#include "kovra/common/lookups/list_lookup.h"
#include "platform/forms/forms.h"

namespace kovra {

// The boxes that headers are edited in, tied to the policy's rules. An editor places those that its kind has.
class HeaderBoxes {
    // Must stay the first member: the three below are initialised from it, and the boxes further
    // down from those, in the order of declaration.
    Document& document_;
    Office& office_ = document_.office;
    Dataset& tTran = document_.tTran;
    // The side is recognised by its address, so this holds only for the kCustomers object itself.
    const bool customers_ = &document_.policy.Side() == &kCustomers;

public:
    explicit HeaderBoxes(Document& document);

    // The box of that column of Tran; null where there is none.
    QWidget* BoxOf(const AnyColumn& column);

    NumberEdit eTranNo{"eTranNo", tTran[Tran.TranNo], "#"};
    // One box serves both sides on the same column; only its name and the list it looks in differ.
    ListLookup eAccount{customers_ ? "eDebtorId" : "eCreditorId", office_,
                        customers_ ? Lists::Customers : Lists::Suppliers, tTran[Tran.DebCredId]};
    ListLookup eClientId{"eClientId", office_, Lists::Clients, tTran[Tran.ClientId]};
    DateEdit eTranDate{"eTranDate", tTran[Tran.TranDate]};
    DateEdit eRequiredDate{"eRequiredDate", tTran[Tran.RequiredDate]};
    ListLookup eStaff{"eStaff", office_, Lists::Staff, tTran[Tran.StaffId]};
    ListLookup eFinalisedStaff{"eFinalisedStaff", office_, Lists::Staff, tTran[Tran.FinalisedStaffId]};
    ListLookup eBranch{"eBranch", office_, Lists::Branches, tTran[Tran.BranchId]};
    ListLookup eLoyalty{"eLoyalty", office_, Lists::LoyaltyAccounts, tTran[Tran.LoyaltyId]};
    ListLookup eSupervisor{"eSupervisor", office_, Lists::Supervisors, tTran[Tran.SupervisorId]};
    TextEdit eOrderNo{"eOrderNo", tTran[Tran.OrderNo]};
    TextEdit eJobNo{"eJobNo", tTran[Tran.JobNo]};
    TextEdit eDeliveryAddress{"eDeliveryAddress", tTran[Tran.DeliveryAddress]};
    TextEdit eExtraInfo{"eExtraInfo", tTran[Tran.ExtraInfo]};
    TextEdit eContainerNo{"eContainerNo", tTran[Tran.ContainerNo]};
    TextEdit eReference{"eReference", tTran[Tran.Reference]};
    CheckBox cbSample{"cbSample", "Sample Order", tTran[Tran.Sample]};
    CheckBox cbTaxExempt{"cbTaxExempt", "Tax Exempt", tTran[Tran.TaxExempt]};

private:
    void RunOnLeaving(Editor& box, const Rules& rules);
    AddressOwner Owner() const;
    void KeepAddress();
    void ChooseAddress();
    void WarnOfTaxExemption();
};

}  // namespace kovra
