// Finalised credits. Only their message can be changed, but they can still be allocated and refunded.

#include "kovra/common/documents/document_commands.h"
#include "kovra/common/documents/document_window.h"
#include "kovra/customers/credits/credit_document.h"
#include "kovra/customers/credits/credits.h"

namespace kovra {
namespace {

// Starts from the shared credit policy and takes the discount column out of this window's own
// copy, so the columns of other credit windows stay as they are.
DocumentPolicy ViewerPolicy() {
    DocumentPolicy policy =
        CreditPolicy(Windows::FinalCustomerCredit, "Customer Finalised Credits", TranKind::FinalCustomerCredit);
    std::erase(policy.columns, LineColumn::Discount);
    return policy;
}

class CreditViewer : public DocumentWindow {
public:
    CreditViewer(Office& office, const std::optional<TranKey>& wanted)
        : DocumentWindow(office, ViewerPolicy(), wanted) {
        gOrder[LineColumn::WhLocation].SetCaption("Location");
        AddFunction("mAllocations", "&Allocations", Windows::Allocations);
        // The lambdas read Chosen() or document_ when they are clicked, so they act on the credit
        // shown at that moment and not on the one the window opened with.
        AddFunction("pmRefundCheque", "Issue Cheque Refund", [this] { RefundCredit(Chosen()); });
        pmFunctions.AddSeparator();
        AddFunction("pmEMailCreditToDebtor", "&EMail Credit To Customer", [this] { EmailCustomer(); });
        AddFunction("pmEMailCreditToClient", "E&Mail Credit To Client", [this] { EmailClient(); });
        AddFunction("pmSaveCreditAsPDF", "Save Credit as PDF", [this] { SavePdf(); });

        Arrange({.header = Header({
                     {{"Credit No", {&Tran.TranNo}},
                      {"Customer", {&Tran.DebCredId}},
                      {"Client", {&Tran.ClientId}},
                      {"Credit Date", {&Tran.TranDate}},
                      {"Required", {&Tran.RequiredDate}}},
                     {{"Salesperson", {&Tran.StaffId}}, {"Branch", {&Tran.BranchId}}},
                     References("Delivery Address", "Debtor's Order No"),
                 }),
                 .facts = {BackOrderLinks(), Outstanding()},
                 .buttons = {bAllocate, bPrint, bMessage, bFunctions}});
    }

private:
    // Finds the address through the account id of the chosen credit and hands it over with the
    // document.
    void EmailCustomer() {
        EmailToCustomerAt(document_, Prints::Credit, company_.Lookup(Debtors.EMail, {Chosen().AccountId()}));
    }

    void EmailClient() {
        // A ClientId of 0 means that the credit has no client. Sending relies on Stop leaving the
        // method, as no return stands between them.
        if (Chosen().tTran.Get(Tran.ClientId) == 0)
            Stop("This credit does not have a client.");
        EmailToClient(document_, Prints::Credit);
    }

    void SavePdf() {
        // Checked before the PDF is made, because the function can be clicked while no stored
        // credit is shown.
        if (!document_.IsStored())
            Stop("Please choose a credit to save as a PDF.");
        SaveAsPDF(document_, Prints::Credit);
    }

    void OpenWithoutDocument() override { tTran.First(); }

    // These initialisers run before the constructor's body, so Arrange can already place both
    // buttons.
    Button bAllocate{"bAllocate", "Allocate", [this] { Allocate(document_); }};
    Button bPrint{"bPrint", "&Print", [this] { Print(Chosen(), Prints::Credit); }};
};

}  // namespace

void RegisterCreditViewer(WindowRegistry& registry) {
    registry.Add<CreditViewer>(Windows::FinalCustomerCredit);
}

}  // namespace kovra
