/*
 * Supplies the rules of problem costings in three parts: the basics of the window, the header's
 * rules and the lines' rules. The editor takes all three and the viewer only the basics. The line
 * rules also keep each line under a problem code, held in LocCodeId: automatic lines first inherit
 * one, and then a line still without one is refused.
 */
#include "kovra/sales/problems/problem_costing.h"

#include <climits>

#include "kovra/common/documents/document.h"
#include "kovra/common/documents/header/header_rules.h"
#include "kovra/common/documents/lines/line_rules.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/procs/documents/prices.h"
#include "kovra/procs/refusals.h"

namespace kovra {
namespace {

// Runs for new documents only, so a stored costing keeps the exemption it was saved with.
void NewProblemCosting(Document& problem) {
    problem.tTran.Set(Tran.TaxExempt, true);
}

// On a text item ManCodeId tells the kind of line rather than a manufacturer, so it is read as a
// kind only together with kTextItem.
bool IsAutomaticLine(const Dataset& line) {
    const int kind = line.Get(TranDetail.ManCodeId);
    return line.Get(TranDetail.StockId) == kTextItem && (kind == kTotalLine || kind == kMessageLine);
}

// The problem code of the last stored line before `lineNo`; 0 when there is none.
int CodeOfLineBefore(Company& company, const TranKey& problem, int lineNo) {
    int code = 0;
    for (const Records& line : company.Range(TranDetail, problem)) {
        if (line.Get(TranDetail.LineNo) >= lineNo)
            break;
        code = line.Get(TranDetail.LocCodeId);
    }
    return code;
}

}  // namespace

DocumentPolicy ProblemCostingBasics(const DocumentKey& window, const QString& caption, const QString& kind) {
    return {
        .window = window.name,
        .caption = caption,
        .kind = kind,
        .noun = "problem costing",
        .messageCaption = "Problem Costing Message",
        .productDisplay = kShowStockId,
    };
}

// Differs from SalesHeaderChecks in neither demanding a customer's order number nor filling in a
// delivery address.
HeaderPolicy ProblemCostingHeader() {
    using namespace HeaderRules;
    return {
        .onNew = {RequiredToday, NewProblemCosting},
        .beforeSave = {Require(Tran.DebCredId, "A customer id must be entered."), RequireClientIfForced,
                       Require(Tran.TranDate, "An problem date must be entered."), RequireStaffIfCompulsory,
                       RequireBranch},
        .onAccount = {DropCustomerInQuery, OfferCustomersBranch, DefaultSalesperson},
        .onClient = {DefaultClientAddress},
        .onStaff = {DefaultBranchFrom("S")},
        .onOrderNo = {WarnOfUsedOrderNo},
        .savedAddresses = false,
    };
}

LinePolicy ProblemCostingLines() {
    using namespace LineRules;
    // CodeLikeLineBefore must stay ahead of RequireProblemCode, or a sub total would be refused
    // before it could inherit its code.
    return {
        .beforeSave = {RequireProduct, RequireShade(),
                       RequireExistingShade("This shade does not exist. Please choose an existing Shade."),
                       RequireDescription, RequireUnit, RequireQty, CodeLikeLineBefore, RequireProblemCode,
                       RequireItemInLocation},
        .itemValues = ItemForCustomer,
        .salesAids = true,
        .passedToMessages = &TranDetail.LocCodeId,
        .marksOwnPrices = true,
        .marksShortStock = true,
    };
}

void CodeLikeLineBefore(Document& problem) {
    Dataset& line = problem.tDetail;
    // A line entered by the user is left alone, so its missing code is refused rather than
    // guessed, and a code already set is never replaced.
    if (!IsAutomaticLine(line) || line.Get(TranDetail.LocCodeId) != 0)
        return;
    const int lineNo = line.Get(TranDetail.LineNo);
    // A line number of 0 means that the line has no place yet, so it counts as coming after the
    // stored ones. Searching with 0 itself would stop at the first line and find no code.
    line.Set(TranDetail.LocCodeId, CodeOfLineBefore(problem.company, problem.Key(), lineNo == 0 ? INT_MAX : lineNo));
}

// Also catches an automatic line with no line before it, since that one inherits only 0.
void RequireProblemCode(Document& problem) {
    RequireField(problem.tDetail[TranDetail.LocCodeId], "A problem code must be chosen.");
}

}  // namespace kovra
