// Where goods are taken back, or money is given back. A credit moves nothing until it is finalised.

#include "kovra/common/documents/document_commands.h"
#include "kovra/common/documents/document_editor.h"
#include "kovra/common/documents/header/header_rules.h"
#include "kovra/common/documents/lines/line_rules.h"
#include "kovra/customers/credits/credit_document.h"
#include "kovra/customers/credits/credits.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/posting/finalising/finalise_sales.h"
#include "kovra/procs/documents/prices.h"

namespace kovra {
namespace {

// Listed under onNew, so the fee from the settings is a starting value for a new credit.
void DefaultHandlingFee(Document& credit) {
    credit.tTran.Set(Tran.HandFee, credit.company.Setting(System.HandlingFee));
}

// A branch can come from the customer or from the staff member, each time one of them is chosen;
// RequireBranch then catches a credit that still has none when it is saved.
HeaderPolicy CreditHeader() {
    using namespace HeaderRules;
    return {
        .onNew = {DefaultHandlingFee},
        .beforeSave = {Require(Tran.DebCredId, "A customer must be entered."),
                       Require(Tran.TranDate, "A credit date must be entered."), RequireStaffIfCompulsory,
                       RequireBranch},
        .onAccount = {DropCustomerInQuery, DefaultBranchFrom("D")},
        .onStaff = {DefaultBranchFrom("S")},
    };
}

// RequireShade and RequireExistingShade are called here to build their rules, while the other
// rules are passed as they are. The location rule at this stage is RequireExistingLocation;
// RequireAllLocations follows when the credit is finalised.
LinePolicy CreditLines() {
    using namespace LineRules;
    return {
        .priceRight = &Rights.EditOrderPrice,
        .beforeSave = {RequireProduct, RequireShade(),
                       RequireExistingShade("This shade does not exist. Please choose an existing Shade."),
                       RequireDescription, RequireUnit, RequireQty, RequireExistingLocation},
        .itemValues = ItemForCustomer,
        .marksOwnPrices = true,
    };
}

// A check takes just the document, so this wrapper fixes the second argument of RequireLocations
// to all lines.
void RequireAllLocations(Document& credit) {
    RequireLocations(credit, Located::AllLines);
}

FinalisePolicy CreditFinalising() {
    return {
        .right = &Rights.FinaliseCredit,
        .checks = {RefuseHoldingItem, RequireAllLocations},
        .postingDate = true,
        .question = "Finalise credit number %1 ?",
        .post =
            [](Company& company, const TranKey& credit, const PostingDate& when) {
                // The posting needs only the number, as it deals with customer credits alone;
                // UnderItsNumber gets the whole key along with the outcome.
                return UnderItsNumber(company, credit, FinaliseDebtorCredit(company, credit.no, when));
            },
        .mail = {&Prints::Credit, "Credit"},
        .prints = {{&Prints::Credit, &PrintControl.DCred}},
        .open = {&Windows::FinalCustomerCredit, &System.AutoOpenDCredit, "View finalised credit now ?"},
    };
}

// Starts from the policy shared with the viewer and adds what only an editor needs: rules of
// entry, finalising and deletion. Each assignment replaces the whole part, so anything that
// CreditPolicy put into these four is lost.
DocumentPolicy EditorPolicy() {
    DocumentPolicy policy = CreditPolicy(Windows::CustomerCredit, "Customer Credits", TranKind::CustomerCredit);
    policy.header = CreditHeader();
    policy.lines = CreditLines();
    policy.finalise = CreditFinalising();
    policy.deletion = {.right = &Rights.DeleteCustomerCredit,
                       .dated = {&Tran.FinalisedDate},
                       .outcome = "The credit delete has been reversed, so you can try again."};
    return policy;
}

// Most of the behaviour comes from EditorPolicy; the class itself adds the menu functions, the
// layout and two buttons. Without a wanted key it starts a new credit.
class CreditEditor : public DocumentEditor {
public:
    CreditEditor(Office& office, const std::optional<TranKey>& wanted)
        : DocumentEditor(office, EditorPolicy(), wanted) {
        AddFunction("mAllocations", "&Allocations", Windows::Allocations);
        // Goes through RefundCredit instead of straight to the window, so that what is left of the
        // credit is checked first. Allocations above needs no such check and names its window
        // directly.
        AddFunction("pmRefundCheque", "Issue Refund Cheque", RefundCredit, Windows::Refund);
        pmFunctions.AddSeparator();
        AddPrintCommands(Prints::Credit);

        Arrange(
            {.header = Header({
                 {{"Credit No", {&Tran.TranNo}},
                  {"Customer", {&Tran.DebCredId}},
                  {"Client Id", {&Tran.ClientId}},
                  {"Credit Date", {&Tran.TranDate}}},
                 {{"Staff Id", {&Tran.StaffId}}, {"Branch", {&Tran.BranchId}}, {"", {&Tran.Sample, &Tran.TaxExempt}}},
                 {{"Cust's Order No", {&Tran.OrderNo}},
                  {"Job No", {&Tran.JobNo}},
                  {"Delivery Address", {&Tran.DeliveryAddress}},
                  {"Extra Info", {&Tran.ExtraInfo}}},
             }),
             .facts = {Outstanding()},
             .buttons = {bFinalise, bAllocate, bPrint, bMessage, bFunctions}});
    }

private:
    // Both buttons are initialised before the constructor's body runs, so Arrange can already
    // place them. They act on document_, the credit that the editor holds at the time of the
    // click.
    Button bAllocate{"bAllocate", "Allocate", [this] { Allocate(document_); }};
    Button bPrint{"bPrint", "&Print", [this] { Print(document_, Prints::Credit); }};
};

}  // namespace

void RegisterCreditEditor(WindowRegistry& registry) {
    registry.Add<CreditEditor>(Windows::CustomerCredit);
}

}  // namespace kovra
