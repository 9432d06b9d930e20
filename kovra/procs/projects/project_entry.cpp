/*
 * Applies the rules for entering a project's customer, variations, parts, sections and lines.
 * ItemValues, LabourValues and FollowingPrice return changes for the caller to apply, WorkOutLine
 * sets its results in the line's dataset, and the part, section and variation functions write to
 * the tables at once. A line first takes its values from an item or labour rate, then has its
 * prices kept in step, and is worked out last, before it is saved.
 */
#include "kovra/procs/projects/project_entry.h"

#include "kovra/procs/counters.h"
#include "kovra/procs/documents/header_checks.h"
#include "kovra/procs/documents/prices.h"
#include "kovra/procs/item_tax.h"
#include "kovra/procs/projects/projects.h"
#include "kovra/procs/settings.h"
#include "kovra/procs/stock/units.h"
#include "kovra/schema/project_tables.h"
#include "kovra/schema/settings_tables.h"
#include "kovra/schema/stock_tables.h"
#include "platform/core/xprocs.h"

namespace kovra::ProjectEntry {
namespace {

const auto& Line = pmsProjectDetails;
const auto& Section = pmsProjectSections;
constexpr char kLabour[] = "L";

}  // namespace

DocumentEntry Of(Company& company, Dataset& project, Dataset& line, EntryOptions options) {
    return {.company = company, .header = project, .line = line, .options = options, .account = &pmsProjects.DebtorId};
}

void CustomerChosen(const DocumentEntry& entry) {
    // The two checks that can drop the customer run first, so that the warning and the defaults
    // work from the customer that is left.
    HeaderChecks::DropCustomerInQuery(entry);
    HeaderChecks::DropCustomerOverLimit(entry);
    HeaderChecks::WarnOfCreditLimit(entry);
    HeaderChecks::DefaultBranchFrom(entry, "D");
    HeaderChecks::DefaultSalesperson(entry);
}

void SalespersonChosen(const DocumentEntry& entry) {
    HeaderChecks::DefaultBranchFrom(entry, "S");
}

void AddFirstVariation(Company& company, const QString& projectId, const Date& start) {
    // Any variation of the project is enough to stop here, so the call can be repeated after later
    // saves without adding a second one.
    if (company.Exists(pmsProjectVariations, {projectId}))
        return;
    // Number 1 is also what GetProjVariationDefault answers when no variation is marked.
    company.Insert(pmsProjectVariations, {{pmsProjectVariations.ProjectID, projectId},
                                          {pmsProjectVariations.VariationNo, 1},
                                          {pmsProjectVariations.VarDate, start},
                                          {pmsProjectVariations.Description, QString("Original Project Details")},
                                          {pmsProjectVariations.DefaultV, true}});
}

void ClearOtherMainParts(Company& company, const QString& projectId, int mainPartNo) {
    for (Records part = company.Range(pmsProjectParts, {projectId}); part; part.Next()) {
        // The main part itself is passed over, not marked: its own "Y" is saved with its row.
        // Parts without the mark are not written.
        if (part.Get(pmsProjectParts.PartNo) == mainPartNo || part.Get(pmsProjectParts.MainPart) != "Y")
            continue;
        try {
            part.Update({{pmsProjectParts.MainPart, QString("N")}});
        } catch (const std::exception&) {
            // Another workstation holds it; the walk goes on.
        }
    }
}

void CheckPart(Company& company, const QString& projectId, Dataset& part) {
    // The refusal throws, so a part without a number never takes the mark from the others.
    if (part.Get(pmsProjectParts.PartNo) == 0)
        RefuseField(part.FieldOf(pmsProjectParts.PartNo), "A part number must be entered.");
    if (part.Get(pmsProjectParts.MainPart) == "Y")
        ClearOtherMainParts(company, projectId, part.Get(pmsProjectParts.PartNo));
}

int AddSection(Company& company, const QString& projectId, int partNo, const QString& name, int order) {
    // The new number is one above the highest in the part, so gaps are not filled: after sections
    // 1, 2 and 5 comes 6. A part without sections starts at 1.
    const Records last = company.Last(Section.primary, {projectId, partNo});
    const int sectionNo = last ? last.Get(Section.SectionNo) + 1 : 1;
    company.Insert(Section, {{Section.ProjectID, projectId},
                             {Section.PartNo, partNo},
                             {Section.SectionNo, sectionNo},
                             {Section.SectionName, name},
                             {Section.SectionOrder, order}});
    return sectionNo;
}

void StoreSectionOrder(Company& company, const QString& projectId, int partNo, const std::vector<int>& sectionNos) {
    for (int place = 0; place < static_cast<int>(sectionNos.size()); ++place) {
        // A section that is no longer there is skipped but still uses up its place: for 4, 9, 2
        // with 9 gone, section 4 gets 0 and section 2 gets 2.
        if (Records section = company.Find(Section, {projectId, partNo, sectionNos[place]}))
            section.Update({{Section.SectionOrder, place}});
    }
}

Changes ItemValues(Company& company, const Dataset& line, int stockId, int debtorId) {
    if (stockId == kTextItem)
        return {{Line.ItemID, stockId}, {Line.ItemType, QString("S")}, {Line.Unit, QString(QtyUnit::Pieces)}};
    // A document's line by name, less what an item line does not have.
    Changes values{{Line.ItemID, stockId}, {Line.ItemType, QString("S")}};
    // StockId is among the values left out because ItemID already carries the item.
    for (const Change& value : ItemForCustomer(company, stockId, debtorId)) {
        const std::uint64_t key = value.column.Key();
        if (key != TranDetail.StockId.Key() && key != TranDetail.ManCodeId.Key() &&
            key != TranDetail.WHLocationId.Key())
            values.push_back(value);
    }
    if (line.Get(Line.SummaryType).isEmpty())
        values.push_back({Line.SummaryType, QString("S")});
    // The estimated and the actual cost both start from the item's cost price.
    const double cost = Round2(company.Lookup(Stock.CostPrice, {stockId}));
    return values + Changes{{Line.EstCost, cost}, {Line.ActCost, cost}};
}

// ItemID holds the id of the labour rate here, not of a stock item. Code that reads ItemID must
// therefore look at the line's type before treating it as stock, as TakesShade and
// ProjectLineTaxRate do.
Changes LabourValues(Company& company, int labourRateId) {
    const Records rate = company.Find(pmsLabourRates, {labourRateId});
    const double price = Round2(rate.Get(pmsLabourRates.Price));
    const double cost = Round2(rate.Get(pmsLabourRates.EstCost));
    return {{Line.ItemID, labourRateId},
            {Line.Description, rate.Get(pmsLabourRates.Description)},
            {Line.SummaryType, QString(kLabour)},
            {Line.ItemType, QString(kLabour)},
            {Line.EstCost, cost},
            {Line.ActCost, cost},
            {Line.Price, price},
            {Line.PriceInc, WithTax(price, company.Setting(System.GSTLabour))}};
}

Changes FollowingPrice(Company& company, const Dataset& line, const Column<double>& changed) {
    const double rate = ProjectLineTaxRate(company, line);
    // Only the other price is returned, so the one just entered is not rewritten. At a rate of 10,
    // a Price of 100 gives a PriceInc of 110, and a PriceInc of 110 gives a Price of 100. Any
    // column but Price is taken to be PriceInc.
    if (changed.Key() == Line.Price.Key())
        return {{Line.PriceInc, WithTax(line.Get(Line.Price), rate)}};
    return {{Line.Price, WithoutTax(line.Get(Line.PriceInc), rate)}};
}

SummaryBoxes SummaryKeeps(const QString& mode) {
    // Any mode other than "C" or "E" keeps neither box.
    return {.description = mode == "C", .group = mode == "C" || mode == "E"};
}

bool TakesShade(const Dataset& line) {
    const int item = line.Get(Line.ItemID);
    // The type has to be checked as well as the id, since a labour line's ItemID is a rate's id
    // and looks like that of an item.
    return item != 0 && item != kTextItem && line.Get(Line.ItemType) != kLabour;
}

void WorkOutLine(Company& company, Dataset& line) {
    const int item = line.Get(Line.ItemID);
    // This check comes before the first Set, so a refused line keeps its values as they were.
    if (item != kTextItem && line.Get(Line.SummaryType) == "S" && line.Get(Line.Shade).isEmpty())
        RefuseField(line.FieldOf(Line.Shade), "A Shade must be chosen.");
    // Only a line numbered 0 gets a new number; one that is saved again keeps its own.
    if (line.Get(Line.LineNo) == 0)
        line.Set(Line.LineNo, GetNextProjectDetailLineNo(company, line.Get(Line.ProjectID), line.Get(Line.PartNo),
                                                         line.Get(Line.SectionNo)));
    // DefQty must be set before the amounts are worked out, because ProjectLineAmounts reads it
    // from the line.
    line.Set(Line.DefQty,
             Round2(DefaultQty(company, {item, line.Get(Line.Shade)}, line.Get(Line.Unit), line.Get(Line.Qty))));
    const LineAmounts amounts = ProjectLineAmounts(company, line, IncludeGST(company));
    line.Set(Line.LinePrice, amounts.linePrice);
    line.Set(Line.LineTax, amounts.lineTax);
    line.Set(Line.LinePriceInc, amounts.linePriceInc);
}

}  // namespace kovra::ProjectEntry
