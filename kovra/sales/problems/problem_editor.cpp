// Live problem costings: a customer's problem, costed line by line, each line under a problem code.

#include "kovra/common/documents/document_commands.h"
#include "kovra/common/documents/document_editor.h"
#include "kovra/posting/finalising/finalise_sales.h"
#include "kovra/sales/problems/problem_costing.h"
#include "kovra/sales/problems/problems.h"

namespace kovra {
namespace {

// Starts from the basics shared with the viewer and adds what only a live costing needs: the
// shared header and line rules, finalising and deletion. The Problem column is included because
// RequireProblemCode refuses a line without a code.
DocumentPolicy EditorPolicy() {
    using enum LineColumn;
    DocumentPolicy policy =
        ProblemCostingBasics(Windows::ProblemCosting, "Customer Problem Costings", TranKind::ProblemCosting);
    policy.columns = {Product, Shade, WhLocation, DefUnit, Description, Price,  PriceInc,
                      Unit,    Qty,   Problem,    Tax,     Nett,        NettInc};
    policy.header = ProblemCostingHeader();
    policy.lines = ProblemCostingLines();
    policy.finalise = {
        .caption = "Finalise",
        .question = "Finalise this problem costing ?",
        .post =
            [](Company& company, const TranKey& problem, const PostingDate&) {
                // The posting date goes unused, and its parameter unnamed, because finalising
                // takes only the number and posts to no ledger.
                return UnderItsNumber(company, problem, FinaliseProblemCosting(company, problem.no));
            },
    };
    // No stock was moved for a costing, so deleting it has none to give back.
    policy.deletion = {.releases = false};
    return policy;
}

// The policy is handed to DocumentEditor, and the constructor then adjusts the grid, boxes and
// totals that the base provides before it arranges them.
class ProblemCostingEditor : public DocumentEditor {
public:
    // bPrint is a member of this class, so it is built after the base and before this body runs,
    // and can already be placed in the layout.
    ProblemCostingEditor(Office& office, const std::optional<TranKey>& wanted)
        : DocumentEditor(office, EditorPolicy(), wanted) {
        // Changes the heading in this window's grid only; the column is still addressed as
        // WhLocation.
        gOrder[LineColumn::WhLocation].SetCaption("Location");
        // The company's choice of exempting orders does not reach a problem costing, which starts out exempt.
        boxes_.cbTaxExempt.setEnabled(true);
        HideDiscount();
        // The Occurred box shows RequiredDate, which for a problem costing holds the day of the
        // problem. RequiredToday, among the onNew rules, deals with the same field.
        Arrange(
            {.header = Header({
                 {{"Problem No", {&Tran.TranNo}},
                  {"Customer", {&Tran.DebCredId}},
                  {"Client", {&Tran.ClientId}},
                  {"Problem Date", {&Tran.TranDate}},
                  {"Occurred", {&Tran.RequiredDate}}},
                 {{"Salesperson", {&Tran.StaffId}},
                  {"Branch", {&Tran.BranchId}},
                  {"Cust's Order No", {&Tran.OrderNo}},
                  {"", {&Tran.JobNo}}},
                 {{"Job Address", {&Tran.DeliveryAddress}}, {"Extra Info", {&Tran.ExtraInfo}}, {"", {&Tran.TaxExempt}}},
             }),
             .buttons = {bFinalise, bPrint, bMessage}});
    }

private:
    // A problem costing's discount is never entered; it stays as it was stored.
    void HideDiscount() {
        // The discount's label is not at hand by name, so it is found as the label whose buddy is
        // the discount box. Hiding the box alone would leave its caption behind.
        for (QLabel* label : pTotals.findChildren<QLabel*>()) {
            if (label->buddy() == &pTotals.eDiscount)
                label->hide();
        }
        pTotals.eDiscount.hide();
    }

    Button bPrint{"bPrint", "&Print", [this] { Print(document_, Prints::ProblemCosting); }};
};

}  // namespace

// The key here must stay the one that EditorPolicy takes its window name from.
void RegisterProblemCostingEditor(WindowRegistry& registry) {
    registry.Add<ProblemCostingEditor>(Windows::ProblemCosting);
}

}  // namespace kovra
