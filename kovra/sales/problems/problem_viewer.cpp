// Finalised problem costings. Only their message can be changed.

#include "kovra/common/documents/document_commands.h"
#include "kovra/common/documents/document_window.h"
#include "kovra/sales/problems/problem_costing.h"
#include "kovra/sales/problems/problems.h"

namespace kovra {
namespace {

// Adds no header rules, line rules or finalising to the basics, as a finalised costing is only
// looked at.
DocumentPolicy ViewerPolicy() {
    using enum LineColumn;
    DocumentPolicy policy =
        ProblemCostingBasics(Windows::FinalProblemCosting, "Finalised Problem Costings", TranKind::FinalProblemCosting);
    // Names a text line by its ManCodeId, which holds the kind of line: 0 gives "Text Item" and
    // kTotalLine gives "TOTAL ITEM". Other kinds get an empty name.
    policy.textProduct = [](int manCodeId) -> QString {
        switch (manCodeId) {
            case 0: return "Text Item";
            case kSubItemLine: return "Sub Item";
            case kTotalLine: return "TOTAL ITEM";
            default: return {};  // a stock message
        }
    };
    policy.zeroStockShown = true;
    // Against the editor's columns, Discount, QtySupplied and Taken are added, while WhLocation
    // and Problem are left out.
    policy.columns = {Product, Shade, DefUnit,     Description, Discount, Price, PriceInc,
                      Unit,    Qty,   QtySupplied, Taken,       Tax,      Nett,  NettInc};
    return policy;
}

// Built on DocumentWindow rather than DocumentEditor, so it has no editor's commands such as
// finalising; it offers only printing and the message.
class ProblemCostingViewer : public DocumentWindow {
public:
    ProblemCostingViewer(Office& office, const std::optional<TranKey>& wanted)
        : DocumentWindow(office, ViewerPolicy(), wanted) {
        // The part before the semicolon formats positive discounts and the part after it negative
        // ones, both without decimals.
        gOrder[LineColumn::Discount].SetFormat(",0%;-,0%");
        // Nothing here can change a charge, so Tab passes them by.
        for (MoneyEdit* charge : {&pTotals.eDeliveryCharge, &pTotals.eDiscount}) {
            // A read-only box would still take the focus, so the focus policy is changed as well;
            // Qt::NoFocus refuses a click as well as Tab.
            charge->SetReadOnly();
            charge->setFocusPolicy(Qt::NoFocus);
        }
        Arrange(
            {.header = Header({
                 {{"Problem No", {&Tran.TranNo}},
                  {"Customer", {&Tran.DebCredId}},
                  {"Client Id", {&Tran.ClientId}},
                  {"Problem Date", {&Tran.TranDate}},
                  {"Occurred", {&Tran.RequiredDate}}},
                 {{"Salesperson", {&Tran.StaffId}}, {"Branch", {&Tran.BranchId}}, {"Finalised", {&Tran.FinalisedDate}}},
                 References("Delivery Address"),
             }),
             .facts = {BackOrderLinks(), Outstanding()},
             .buttons = {bPrint, bMessage}});
    }

private:
    // Opened without a wanted costing, the window shows the first one instead of starting a new
    // one.
    void OpenWithoutDocument() override { tTran.First(); }

    // Uses the same print as the editor, but takes the document from Chosen() instead of passing
    // document_ directly.
    Button bPrint{"bPrint", "&Print", [this] { Print(Chosen(), Prints::ProblemCosting); }};
};

}  // namespace

void RegisterProblemCostingViewer(WindowRegistry& registry) {
    registry.Add<ProblemCostingViewer>(Windows::FinalProblemCosting);
}

// The single entry point for both windows, so RegisterSalesWindows need not know them apart.
void RegisterProblemCostingWindows(WindowRegistry& registry) {
    RegisterProblemCostingEditor(registry);
    RegisterProblemCostingViewer(registry);
}

}  // namespace kovra
