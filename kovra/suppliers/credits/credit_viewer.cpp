// Finalised supplier credits. Only their message can be changed.

#include "kovra/common/documents/document_commands.h"
#include "kovra/common/documents/document_window.h"
#include "kovra/suppliers/credits/credits.h"
#include "kovra/suppliers/suppliers.h"

namespace kovra {
namespace {

// Shows finalised credits with the shared policy as it stands: no entry, finalising or deletion
// rules are added, and the buttons leave out finalise and allocate, which the editor offers.
class CreditViewer : public DocumentWindow {
public:
    CreditViewer(Office& office, const std::optional<TranKey>& wanted)
        : DocumentWindow(office,
                         SupplierCreditPolicy(Windows::FinalSupplierCredit, "Supplier Finalised Credits",
                                              TranKind::FinalSupplierCredit),
                         wanted) {
        gOrder[LineColumn::WhLocation].SetCaption("Location");
        AddFunction("pmEMailCreditToSupplier", "&EMail Credit To Supplier",
                    [this] { EmailToSupplier(Chosen(), Prints::SupplierCredit); });
        // Tests document_ itself and stops with a message of its own, so nothing is saved when no
        // stored credit is shown. The e-mail and print commands go through Chosen() instead.
        AddFunction("pmSaveCreditAsPDF", "Save Credit as PDF", [this] {
            if (!document_.IsStored())
                Stop("Please choose a credit to save as a PDF.");
            SaveAsPDF(document_, Prints::SupplierCredit);
        });

        Arrange({.header = Header({
                     {{"Credit No", {&Tran.TranNo}},
                      {"Supplier Id", {&Tran.DebCredId}},
                      {"Credit Date", {&Tran.TranDate}},
                      {"Staff Id", {&Tran.StaffId}}},
                     {{"Supplier's Order #", {&Tran.OrderNo}}, {JobCaption(), {&Tran.JobNo}}, {"", {&Tran.TaxExempt}}},
                     {{"Delivery Address", {&Tran.DeliveryAddress}}, {"Extra Info", {&Tran.ExtraInfo}}},
                 }),
                 .buttons = {bPrint, bMessage, bFunctions}});
    }

private:
    // Used when the window is opened without a particular credit. It goes to the first record of
    // the table, since a viewer has no new credit to begin.
    void OpenWithoutDocument() override { tTran.First(); }

    // Chosen() is evaluated at the click, not when the button is built, so the print follows
    // whichever credit is current by then.
    Button bPrint{"bPrint", "&Print", [this] { Print(Chosen(), Prints::SupplierCredit); }};
};

}  // namespace

void RegisterSupplierCreditViewer(WindowRegistry& registry) {
    registry.Add<CreditViewer>(Windows::FinalSupplierCredit);
}

}  // namespace kovra
