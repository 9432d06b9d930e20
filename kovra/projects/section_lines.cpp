/*
 * Builds the grid for entering item lines and keeps the values of a line in step while it is
 * typed. The choosers, reached by cell button or function key, ask for an item, labour rate or
 * shade and write the answer into the line. Groups of values go through Fill, which holds calcGst_
 * false so that the price handlers stay quiet. Table events do the rest: a new record gets its
 * keys, and a line is checked and worked out just before it is posted.
 */
#include "kovra/projects/section_lines.h"

#include <QApplication>
#include <QScopedValueRollback>

#include "kovra/common/kovra_window.h"
#include "kovra/procs/projects/project_entry.h"
#include "kovra/procs/settings.h"
#include "kovra/projects/project_rules.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

const auto& Line = pmsProjectDetails;
constexpr Column<QString> Product{"Product"};
constexpr char kMoney[] = "$,0.00;-$,0.00";
constexpr char kQty[] = ",0.00;-,0.00";

const ListDef kSummaryTypes{pmsSummaryTypes.iDescription, pmsSummaryTypes.SummaryType, "Description"};

}  // namespace

SectionLines::SectionLines(Office& office, Company& company, CompanyTable& lines, const ProjectPartArgs& args,
                           Section section)
    : office_(office), company_(company), tLines(lines), args_(args), section_(std::move(section)) {
    // The column is derived from ItemID, not stored with it: kTextItem shows "Text Item", 0 shows
    // a blank cell and item 57 shows "57".
    tLines.AddCalculated(Product, [this] {
        const int item = tLines.Get(Line.ItemID);
        return item == kTextItem ? QString("Text Item") : item != 0 ? QString::number(item) : QString();
    });
    // The section number and default variation are read when the line is added, not when the grid
    // is built, so a new line joins the section shown at that moment.
    tLines.OnNewRecord += [this] {
        tLines.Set(Line.ProjectID, args_.projectId);
        tLines.Set(Line.PartNo, args_.partNo);
        tLines.Set(Line.SectionNo, section_.number());
        tLines.Set(Line.VariationNo, defaultVar_);
    };
    tLines.BeforePost += [this] { CheckAndWorkOut(); };
    // The pointer is captured by value because the loop variable ends with each pass; the column
    // it points to belongs to the table definition and lives on.
    for (const auto* price : {&Line.Price, &Line.PriceInc})
        tLines[*price]->OnChange += [this, price] { FollowPrice(*price); };

    // The setting is read once, here. Both price columns and both totals are added either way, and
    // withTax decides which of each pair is visible.
    const bool withTax = IncludeGST(company_);
    gDetailView.Add(Line.LineNo).Hide();
    gDetailView.Add(Product, "Item").SetWidth(8).SetReadOnly().SetButton([this] { ChooseItem(); });
    gDetailView.Add(Line.Shade, "Shade").SetWidth(8).SetButton([this] { ChooseShade(); });
    gDetailView.Add(Line.SummaryType, "Summary Type").SetWidth(14).SetLookup(office_.List(kSummaryTypes));
    gDetailView.Add(Line.VariationNo, "Var").SetWidth(5).SetChoicesFrom([this] { return Variations(); });
    gDetailView.Add(Line.Description, "Description").SetWidth(26).SetGrows();
    gDetailView.Add(Line.EstCost, "Est. Cost").SetFormat(kMoney).SetWidth(9);
    gDetailView.Add(Line.ActCost, "Actual Cost").SetFormat(kMoney).SetWidth(9);
    gDetailView.Add(Line.Price, "Price (Ex)").SetFormat(kMoney).SetWidth(9).SetVisible(!withTax);
    gDetailView.Add(Line.PriceInc, "Price (Inc)").SetFormat(kMoney).SetWidth(9).SetVisible(withTax);
    gDetailView.Add(Line.Gst).Hide();
    gDetailView.Add(Line.Qty, "Qty").SetFormat(kQty).SetWidth(8);
    gDetailView.Add(Line.QtySupp, "Qty Supp").Hide();
    gDetailView.Add(Line.DefQty, "Def Qty").Hide();
    gDetailView.Add(Line.DefQtySupp, "Def Qty Supp").Hide();
    gDetailView.Add(Line.LineTax, "GST").SetFormat(kMoney).SetWidth(9).SetReadOnly().SetFocusable(false);
    gDetailView.Add(Line.LinePrice, "Total (Ex)")
        .SetFormat(kMoney)
        .SetWidth(10)
        .SetReadOnly()
        .SetFocusable(false)
        .SetVisible(!withTax)
        .SetSummary(Summary::Sum, kMoney);
    gDetailView.Add(Line.LinePriceInc, "Total (Inc)")
        .SetFormat(kMoney)
        .SetWidth(10)
        .SetReadOnly()
        .SetFocusable(false)
        .SetVisible(withTax)
        .SetSummary(Summary::Sum, kMoney);
    gDetailView.Add(Line.Unit).Hide();
    gDetailView.Add(Line.Discount).Hide();
    gDetailView.SetTools({.sorting = false, .customising = false});
    gDetailView.SetRowsShown(12);
    // Entering the grid starts a line at once, unless the section is converted, a line is already
    // in edit, or there is no section for it to belong to.
    gDetailView.Enter += [this] {
        if (!section_.converted() && !tLines.Editing() && section_.any())
            tLines.Append();
    };
    gDetailView.KeyDown += [this](KeyPress& press) { LineKey(press); };
}

void SectionLines::ShowConverted(bool converted) {
    // This runs for an open section too, since it is what gives appending and deleting back after
    // a converted section was shown.
    gDetailView.SetEditable(converted ? Grid::Editing{.appending = false}
                                      : Grid::Editing{.appending = true, .deleting = true});
    if (converted)
        gDetailView.SetEditable(false);
}

// A choice shows number and description, such as "2  Upstairs", and carries the number 2 as its
// value.
Choices SectionLines::Variations() {
    Choices choices;
    for (const Records& variation : company_.Range(pmsProjectVariations, {args_.projectId}))
        choices.emplace_back(QString("%1  %2")
                                 .arg(variation.Get(pmsProjectVariations.VariationNo))
                                 .arg(variation.Get(pmsProjectVariations.Description)),
                             variation.Get(pmsProjectVariations.VariationNo));
    return choices;
}

void SectionLines::LineKey(KeyPress& press) {
    const GridColumn* column = gDetailView.FocusedColumn();
    if (!column || section_.converted())
        return;
    // The tests below use the column's own name, not its heading: Product is headed "Item" and
    // SummaryType "Summary Type".
    const QString name = column->Name();
    const auto handle = [&press](const Action& action) {
        // Set before the action runs, so the key counts as handled even if the action throws. Keys
        // that match no case below leave the flag alone.
        press.handled = true;
        action();
    };
    if (press.Is(Qt::Key_F3) && name == "Product")
        handle([this] { ChooseItem(); });
    else if (press.Is(Qt::Key_F4) && name == "Product")
        handle([this] { ChooseLabour(); });
    else if (press.Is(Qt::Key_F3) && name == "Shade")
        handle([this] { ChooseShade(); });
    else if (press.Is(Qt::Key_F3) && name == "SummaryType")
        handle([this] { DropSummaryTypes(); });
}

// Opens the cell, and its list.
void SectionLines::DropSummaryTypes() {
    if (!gDetailView.EditorIsOpen() && !gDetailView.OpenEditor())
        return;
    // The open editor is found through the keyboard focus. The cast gives null when the focus is
    // on something else, and then no list opens.
    if (auto* box = dynamic_cast<LookupBox*>(QApplication::focusWidget()))
        box->OpenList();
}

void SectionLines::StartLineEdit() {
    if (!tLines.Editing())
        tLines.Edit();
}

// Sets values that belong together as they are: no price follows the other.
void SectionLines::Fill(const Changes& values) {
    StartLineEdit();
    // Without this, setting Price would fire its handler, which would work out PriceInc over the
    // value being filled in. The old value of the flag comes back on leaving, also after an
    // exception.
    const QScopedValueRollback filling(calcGst_, false);
    Apply(values, tLines);
}

void SectionLines::ChooseItem() {
    const std::optional<FoundStock> found = office_.Ask(Windows::StockSearch, {.textItems = true, .manCodeId = -1});
    // A cancelled search leaves the line as it was, not even put into edit.
    if (found)
        Fill(ProjectEntry::ItemValues(company_, tLines, found->stockId, debtorId_));
}

void SectionLines::ChooseLabour() {
    const std::optional<int> found = office_.Ask(Windows::LabourRateSearch);
    // Rate 0 is accepted; a negative answer is treated like a cancelled search.
    if (found && *found >= 0)
        Fill(ProjectEntry::LabourValues(company_, *found));
}

void SectionLines::ChooseShade() {
    if (!ProjectEntry::TakesShade(tLines))
        return;
    const int item = tLines.Get(Line.ItemID);
    if (const std::optional<QString> shade = office_.Ask(Windows::ShadeSearch, item)) {
        StartLineEdit();
        tLines.Set(Line.Shade, *shade);
    }
}

// The price and the price with tax follow each other, unless they are being set together.
void SectionLines::FollowPrice(const Column<double>& changed) {
    // Typing Price fills PriceInc, whose own handler then finds calcGst_ false and stops, so the
    // two do not chase each other.
    if (calcGst_)
        Fill(ProjectEntry::FollowingPrice(company_, tLines, changed));
}

void SectionLines::CheckAndWorkOut() {
    try {
        ProjectEntry::WorkOutLine(company_, tLines);
    } catch (const VQ_Error&) {
        // With a blank shade the cursor goes to that cell. The error is thrown on in either case,
        // so the code that posts learns that the line was not worked out.
        if (tLines.Get(Line.Shade).isEmpty())
            gDetailView.MoveTo(*gDetailView.FindColumn("Shade"));
        throw;
    }
}

}  // namespace kovra
