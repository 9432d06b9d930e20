/*
 * Fills and links the two halves of a project's summary page: amounts by summary type above, and
 * the matching item lines below. Choosing a part refills both halves, while choosing a type
 * refilters the lines alone. The upper grid shows rows held in memory and rebuilt on each fill;
 * the lower one shows the window's own table of lines through a filter. The owner calls FillParts,
 * FillSummary and ShowTotal when the project's data calls for it.
 */
#include "kovra/projects/project_summary.h"

#include "kovra/common/kovra_window.h"
#include "kovra/procs/projects/projects.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

constexpr Column<QString> SummaryText{"Summary"};
constexpr Column<double> SummaryAmount{"Amount", FieldType::Currency};
constexpr Column<double> TotalInc{"TotalInc", FieldType::Currency};
// The pattern after the semicolon is for negative amounts and puts the minus before the currency
// sign.
constexpr char kMoney[] = "$,0.00;-$,0.00";
constexpr char kQty[] = ",0.00;-,0.00";

struct SummaryRow {
    const char* text;
    const char* code;
    const char* view;  // of the detail's View box
};
// The order matters: FillDetail finds a type's code by its position here, and the View box is
// filled in the same order.
constexpr SummaryRow kSummaryRows[] = {{"Stock Items Summary", "S", "Stock Items"},
                                       {"Grout Summary", "G", "Grout Items"},
                                       {"Adhesives Summary", "A", "Adhesive Items"},
                                       {"Labour Rates Summary", "L", "Labour Rate Items"}};

}  // namespace

ProjectSummary::ProjectSummary(Company& company, CompanyTable& lines, std::function<QString()> projectId)
    : company_(company), tSDetails(lines), projectId_(std::move(projectId)), summaryRows{{SummaryText, SummaryAmount}} {
    gSummary.Add(SummaryText, "Summary").SetGrows();
    gSummary.Add(SummaryAmount, "Amount").SetFormat(kMoney).SetWidth(14);
    gSummary.SetRowsShown(4);
    // Keeps the four summary rows in view however far the splitter is moved up. The row count has
    // to be set first, as the height follows from it.
    gSummary.setMinimumHeight(gSummary.sizeHint().height());
    gSummary.SetTools({.sorting = false, .customising = false});

    // The function holds this object, so the table must not work the column out after the object
    // is gone. The product is rounded once, at the end: 2.35 times 3 gives 7.05.
    tSDetails.AddCalculated(TotalInc, [this] {
        return Value(Round2(static_cast<long double>(tSDetails.Get(pmsProjectDetails.PriceInc)) *
                            tSDetails.Get(pmsProjectDetails.Qty)));
    });
    gSDetail.Add(pmsProjectDetails.Description, "Description").SetGrows();
    gSDetail.Add(pmsProjectDetails.PriceInc, "Price (Inc)").SetFormat(kMoney).SetWidth(12);
    gSDetail.Add(pmsProjectDetails.Qty, "Quantity").SetFormat(kQty).SetWidth(10);
    gSDetail.Add(TotalInc, "Total (Inc)").SetFormat(kMoney).SetWidth(12);
    gSDetail.SetRowsShown(5);

    Choices items{Choice("All Summary Items")};
    for (const SummaryRow& row : kSummaryRows)
        items.emplace_back(row.view);
    eViewItems.SetChoices(items);
    eViewPart.Changed += [this] {
        FillSummary();
        FillDetail();
    };
    eViewItems.Changed += [this] { FillDetail(); };
    for (ComboBox* view : {&eViewPart, &eViewItems})
        view->Exit += [view] {
            // An index below zero means that the box holds no valid choice; leaving it so puts it
            // back on its first entry, which stands for everything.
            if (view->Index() < 0)
                view->SetIndex(0);
        };
    lTotal.setObjectName("lTotal");
    lTotal.setText("$ 0.00");

    summSplitter.With(Stack{Across{"View", &eViewPart, Stretch}, Heading("Summary"), &gSummary},
                      Stack{Across{"View", &eViewItems, Stretch}, Heading("Project Summary Detail"), &gSDetail,
                            Across{Stretch, "Project Total", &lTotal}});
}

void ProjectSummary::FillParts() {
    Choices parts{Choice("Complete Project")};
    for (const Records& part : company_.Range(pmsProjectParts, {projectId_()}))
        parts.emplace_back(part.Get(pmsProjectParts.Description));
    eViewPart.SetChoices(parts);
    eViewPart.SetIndex(0);
}

std::optional<int> ProjectSummary::ViewedPart() const {
    // Zero is the whole project, and no choice at all counts the same. Other entries are turned
    // into a part number through their text.
    if (eViewPart.Index() <= 0)
        return std::nullopt;
    return GetProjectPartNo(company_, projectId_(), eViewPart.Text());
}

void ProjectSummary::FillSummary() {
    summaryRows.Clear();
    for (const SummaryRow& row : kSummaryRows)
        summaryRows.AppendRecord(
            {QString(row.text), GetProjectSummary(company_, projectId_(), ViewedPart(), row.code)});
    summaryRows.First();
}

void ProjectSummary::FillDetail() {
    Conditions conditions{Equals("ProjectID", projectId_())};
    if (const std::optional<int> part = ViewedPart())
        conditions << Equals("PartNo", *part);
    // Entry 0 sets no condition on the type, so the codes are one place behind the box: entry 2,
    // "Grout Items", takes row 1 and its code "G".
    if (const int items = eViewItems.Index(); items > 0)
        conditions << Equals("SummaryType", QString(kSummaryRows[items - 1].code));
    FilterRows(tSDetails, conditions);
}

void ProjectSummary::ShowTotal(double total) {
    lTotal.setText(FormatMoney(total));
}

}  // namespace kovra
