// Goods sent back to a supplier, or money the supplier takes off. A credit moves nothing until it is finalised.

#include "kovra/common/documents/document_commands.h"
#include "kovra/common/documents/document_editor.h"
#include "kovra/common/documents/header/header_rules.h"
#include "kovra/common/documents/lines/line_rules.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/posting/finalising/finalise_supplier_credits.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/suppliers/credits/credits.h"
#include "kovra/suppliers/suppliers.h"

namespace kovra {
namespace {

// Copies the company's fee into the credit as it is begun. It is listed under onNew, not
// beforeSave, so saving does not put the setting back over a fee changed since.
void DefaultHandlingFee(Document& credit) {
    credit.tTran.Set(Tran.HandFee, credit.company.Setting(System.HandlingFee));
}

// Both ends of an allocation belong to one supplier, whichever end the credit is. The box is read-only then; this
// holds when another workstation allocates meanwhile.
void KeepSupplierOnceLinked(Document& credit) {
    // Old() is the supplier as stored, and 0 means none was stored. The cheap comparisons come
    // first, so IsLinked is asked just when the supplier really changes: stored 12 and entered 15
    // asks, stored 12 and entered 12 does not.
    const int stored = credit.tTran[Tran.DebCredId].Old();
    if (stored == 0 || credit.AccountId() == stored || !IsLinked(credit.company, credit.Key()))
        return;
    // Put back before the refusal, so that the credit again holds the supplier its allocations
    // belong to.
    credit.tTran.Set(Tran.DebCredId, stored);
    RefuseField(credit.tTran[Tran.DebCredId],
                "The supplier may not be changed, as this transaction has been allocated.");
}

// The required fields stand before KeepSupplierOnceLinked, so that a cleared supplier is met by
// the message asking for an id and not by the one about allocations.
HeaderPolicy CreditHeader() {
    using namespace HeaderRules;
    return {
        .onNew = {DefaultHandlingFee},
        .beforeSave = {Require(Tran.DebCredId, "A supplier id must be entered."),
                       Require(Tran.TranDate, "A credit date must be entered."), RequireStaffIfCompulsory,
                       KeepSupplierOnceLinked},
    };
}

// A shade is required before it is checked for existence, so a line without one gets the message
// that asks for a choice.
LinePolicy CreditLines() {
    using namespace LineRules;
    return {
        .beforeSave = {RequireProduct, RequireShade("A shade must be chosen."),
                       RequireExistingShade("This shade does not exist. Please choose an existing shade."),
                       RequireDescription, RequireUnit, RequireQty, RequireExistingLocation},
        .itemValues = ItemForSupplier,
    };
}

// Every line needs a location, and one that holds too little is asked about.
void CheckAllLocations(Document& credit) {
    // Has to come first: quantities can be compared with a location's stock just where a line
    // names a location.
    RequireLocations(credit, Located::AllLines);
    CheckLocations(credit, "Warehouse locations marked red do not have enough quantity. Continue with finalise ?");
}

// Gathers what finalising a credit needs: the right, the checks, the question, the posting, the
// print and the window offered afterwards. The posting leaves its date argument unnamed because it
// makes no use of it.
FinalisePolicy CreditFinalising() {
    return {
        .caption = "Finalise",
        .right = &Rights.SupplierCredits,
        .checks = {RefuseHoldingItem, CheckAllLocations},
        .question = "Finalise credit number %1 ?",
        .post =
            [](Company& company, const TranKey& credit, const PostingDate&) {
                return UnderItsNumber(company, credit, FinaliseCreditorCredit(company, credit.no));
            },
        .prints = {{&Prints::SupplierCredit, &PrintControl.CCred}},
        .open = {&Windows::FinalSupplierCredit, &System.AutoOpenCCredit, "View finalised credit now ?"},
    };
}

// Starts from the policy shared with the viewer, which has no rules of entry, and adds those for
// the header, lines, finalising and deletion. A rule meant for live credits alone belongs here and
// not in the shared policy.
DocumentPolicy EditorPolicy() {
    DocumentPolicy policy = SupplierCreditPolicy(Windows::SupplierCredit, "Supplier Credits", TranKind::SupplierCredit);
    policy.header = CreditHeader();
    policy.lines = CreditLines();
    policy.finalise = CreditFinalising();
    policy.deletion = {.right = &Rights.DeleteSupplierCredit,
                       .dated = {&Tran.FinalisedDate},
                       .outcome = "There was an error deleting the credit."};
    return policy;
}

// Adds to the shared document editor what is special to supplier credits: allocation, the supplier
// lock that follows from it, and the e-mail, PDF and print commands. The rules themselves come in
// through EditorPolicy.
class CreditEditor : public DocumentEditor {
public:
    CreditEditor(Office& office, const std::optional<TranKey>& wanted)
        : DocumentEditor(office, EditorPolicy(), wanted) {
        boxes_.cbTaxExempt.setEnabled(true);
        // The supplier stays while anything is allocated to the credit.
        document_.Changed += [this] { LockSupplier(); };
        OfferItemUsage();
        AddFunction("pmEMailCreditToSupplier", "&EMail Credit To Supplier",
                    [this] { EmailToSupplier(document_, Prints::SupplierCredit); });
        AddFunction("pmSaveCreditAsPDF", "Save Credit as PDF",
                    [this] { SaveAsPDF(document_, Prints::SupplierCredit); });

        Arrange({.header = Header({
                     {{"Credit No", {&Tran.TranNo}},
                      {"Supplier Id", {&Tran.DebCredId}},
                      {"Credit Date", {&Tran.TranDate}},
                      {"Staff Id", {&Tran.StaffId}}},
                     {{"Supplier's Order #", {&Tran.OrderNo}}, {JobCaption(), {&Tran.JobNo}}, {"", {&Tran.TaxExempt}}},
                     {{"Delivery Address", {&Tran.DeliveryAddress}}, {"Extra Info", {&Tran.ExtraInfo}}},
                 }),
                 .buttons = {bFinalise, bAllocate, bPrint, bMessage, bFunctions}});
    }

private:
    // Works both ways: the box is locked while an allocation exists and freed once none is left. A
    // credit without a number is not looked up and stays open.
    void LockSupplier() {
        const TranKey credit = document_.Key();
        boxes_.eAccount.SetReadOnly(credit.no != 0 && IsLinked(company_, credit));
    }

    // Allocating can make or remove links, so the lock is worked out again straight afterwards and
    // does not depend on a change of document being signalled.
    Button bAllocate{"bAllocate", "Allocate", [this] {
                         AllocateSupplierCredit(document_);
                         LockSupplier();
                     }};
    Button bPrint{"bPrint", "&Print", [this] { Print(document_, Prints::SupplierCredit); }};
};

}  // namespace

void RegisterSupplierCreditEditor(WindowRegistry& registry) {
    registry.Add<CreditEditor>(Windows::SupplierCredit);
}

}  // namespace kovra
