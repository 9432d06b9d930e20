// The lines of problem costings, open or finalised, by customer and by problem costing.

#include "kovra/procs/lookups.h"
#include "kovra/reports/declarations.h"
#include "platform/core/format.h"

namespace kovra {
namespace {

using namespace report;
using Filters::Tick;

// The client is optional: a costing without one is listed all the same.
constexpr char kProblemLines[] =
    "SELECT Tran.TranNo, Tran.DebCredId, Tran.ClientId, Tran.TranDate, Tran.StaffId, Tran.DeliveryCharge, "
    "Tran.BranchId, Tran.FinalisedDate, Tran.TranType, Tran.OrderNo, Tran.JobNo, Tran.TranTotal, Detail.LineNo, "
    "Detail.StockId, Detail.Shade, Detail.Description, Detail.ManCodeId, Detail.Unit, Detail.LocCodeId, Detail.Qty, "
    "Detail.Price, Detail.LinePrice, Debtors.Company, Debtors.Phone, Debtors.Mobile, Debtors.DebtorType, "
    "Debtors.DebtorCodeId, Debtors.AccountType, Debtors.ABN Abn, Clients.Company ClientCompany, "
    "Clients.Phone ClientPhone, Clients.Mobile ClientMobile, SCodes.Description StaffName, "
    "DCCodes.Description CustGroup, MCodes.Description Manufacturer, LCodes.Description Problem, "
    "Branch.Name BranchName "
    "FROM Tran "
    "INNER JOIN TranDetail AS Detail ON Detail.TranNo = Tran.TranNo AND Detail.TranType = Tran.TranType "
    "INNER JOIN Debtors ON Debtors.DebtorId = Tran.DebCredId "
    "LEFT OUTER JOIN Clients ON Clients.ClientId = Tran.ClientId "
    "LEFT OUTER JOIN Codes AS SCodes ON SCodes.CodeId = Tran.StaffId "
    "LEFT OUTER JOIN Branch ON Branch.BranchId = Tran.BranchId "
    "LEFT OUTER JOIN Codes AS DCCodes ON DCCodes.CodeId = Debtors.DebtorCodeId "
    "LEFT OUTER JOIN Codes AS MCodes ON MCodes.CodeId = Detail.ManCodeId "
    "LEFT OUTER JOIN Codes AS LCodes ON LCodes.CodeId = Detail.LocCodeId";

// Open costings are dated by the problem; finalised ones alone by their finalising. The column goes with a tick, so the
// dates are not the range's own condition.
Conditions Dates(const FilterPanel& filters) {
    // With both ticks set, finalised costings are also picked by TranDate, so that one column
    // serves the whole list. With only cbFinProb ticked the range applies to FinalisedDate.
    const QString dated = filters.Checked("cbOpenProb") ? "Tran.TranDate" : "Tran.FinalisedDate";
    Conditions conditions;
    // Each end is tested by itself and is inclusive. A blank box adds no condition, so two blank
    // boxes leave the dates open.
    if (!filters["eFrom"].IsEmpty())
        conditions << Compared(dated, ">=", filters["eFrom"].GetValue());
    if (!filters["eTo"].IsEmpty())
        conditions << Compared(dated, "<=", filters["eTo"].GetValue());
    return conditions;
}

// Puts into words the range that Dates applies, for the subtitle. It doesn't say which of the two
// date columns was used.
QString DatesText(const FilterPanel& filters) {
    const Editor& from = filters["eFrom"];
    const Editor& to = filters["eTo"];
    const auto shown = [](const Editor& box) { return DateToStr(box.GetValue().AsDate()); };
    // The case of two blank boxes must come first. Each later test then knows that the box it
    // formats is filled: once both blank is ruled out, a blank eTo means that eFrom has a date.
    if (from.IsEmpty() && to.IsEmpty())
        return "All Dates";
    if (to.IsEmpty())
        return "From  " + shown(from);
    if (from.IsEmpty())
        return "To  " + shown(to);
    return shown(from) + "  to  " + shown(to);
}

// Joins the conditions of the filters with those of Dates, then sets the two variables that the
// subtitle prints.
void ProblemLines(ReportData& data) {
    const FilterPanel& filters = data.filters;
    // The sort must follow the groups of ProblemCostingsDesign, customer first and then problem
    // number. In another order the same customer could come up under several headings, each with a
    // part of the total.
    data.Query("Sales", kProblemLines, data.Where() + Dates(filters),
               "ORDER BY Debtors.Company ASC, Tran.TranNo ASC, Detail.LineNo ASC");
    data.SetVariable("vDates", DatesText(filters));
    const Editor& problem = filters["eProblem"];
    // A blank box restricts nothing, and the subtitle says so; otherwise the code's description is
    // looked up, since the box holds only its number.
    data.SetVariable("vProbCode",
                     problem.IsEmpty() ? "All Problem Codes" : GetCodeDescription(data.company, problem.AsInteger()));
}

// Lays out the lines in two nested groups, the problem costings within their customer. The %1 in
// the heading is filled in once, here, while the parts in square brackets are left for the report
// to work out as it prints. The status tests for the open kind alone and calls whatever else comes
// "Finalised Problem", which holds as long as the ticks let through just these two kinds. Quantity
// and nett price are summed; the unit price is not, as a sum of unit prices has no meaning.
Design ProblemCostingsDesign() {
    return ListDesign({
        .title = "Customer Problem Costings Report",
        .subtitle = "[vDates]  -  [vProbCode]",
        .dataset = "Sales",
        .groups = {{.by = "Company", .heading = "Customer : [Company]", .totalLabel = "Customer Totals"},
                   {.by = "TranNo",
                    .heading = QString("Problem No : [TranNo]     Branch : [BranchName]     Status : "
                                       "[TranType == \"%1\" ? \"Open Problem\" : \"Finalised Problem\"]")
                                   .arg(TranKind::ProblemCosting),
                    .totalLabel = "Totals"}},
        .columns = {TextColumn("Description", "Description"), TextColumn("Problem", "Problem", 40),
                    MoneyColumn("Price", "Price", 24), QuantityColumn("Quantity", "Qty", 22).Summed(),
                    MoneyColumn("Nett Price", "LinePrice", 26).Summed()},
        .totalLabel = "Report Totals",
    });
}

}  // namespace

// DateRange is given no column, as the column depends on the ticks and Dates adds the conditions.
// The names cbOpenProb, eFrom, eTo and eProblem are read again in the functions above and must
// stay the same in both places.
ReportDefinition ProblemCostingReport() {
    return {
        .window = "frProbCosting",
        .caption = "Customer Problem Costing Report",
        .filters =
            {Filters::DateRange{},
             Filters::Include(
                 {Tick("cbOpenProb", "Open Problems").Checked().When(Equals("Tran.TranType", TranKind::ProblemCosting)),
                  Tick("cbFinProb", "Finalised Problems")
                      .Checked()
                      .When(Equals("Tran.TranType", TranKind::FinalProblemCosting))}),
             [](FilterPanel& panel) {
                 // Looks the ticks up by name, so this entry has to stand after the Include that
                 // makes them.
                 for (const char* tick : {"cbOpenProb", "cbFinProb"})
                     panel.GetWindow().Remember(panel[tick]);
                 // An empty result adds no line to the form; the entry is there for its effect on
                 // the two ticks.
                 return FormLines{};
             },
             Filters::Branch("Tran.BranchId"), Filters::CustomerOrOthers("Tran.DebCredId"),
             Filters::Lookup{"eProblem", "Problem", Lists::ProblemCodes, "Detail.LocCodeId"},
             Filters::AccountType("Acct Type")},
        .focus = "eFrom",
        .rows = ProblemLines,
        .variables = {{"vBranch", "eBranch"}},
        .design = ProblemCostingsDesign,
    };
}

}  // namespace kovra
