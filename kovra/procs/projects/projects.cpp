/*
 * Works out the amounts of project lines and adds them up, and finds a project's parts and default
 * variation. ProjectLineAmounts is the one place where a line becomes amounts: it takes its rate
 * from ProjectLineTaxRate, and both the summary and the total call it for each line they count.
 * They calculate afresh from price, quantity and discount and do not read the amounts stored on
 * the line.
 */
#include "kovra/procs/projects/projects.h"

#include "kovra/procs/documents/totals.h"
#include "kovra/procs/item_tax.h"
#include "kovra/procs/settings.h"
#include "kovra/schema/project_tables.h"
#include "kovra/schema/settings_tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

constexpr char kLabour[] = "L";

}  // namespace

LineAmounts ProjectLineAmounts(Company& company, const Dataset& line, bool includeGst) {
    const bool labour = line.Get(pmsProjectDetails.SummaryType) == kLabour;
    // A discount stored on a labour line is passed on as 0 and has no effect.
    const LineTerms terms{.price = line.Get(pmsProjectDetails.Price),
                          .priceInc = line.Get(pmsProjectDetails.PriceInc),
                          .defQty = line.Get(pmsProjectDetails.DefQty),
                          .discount = labour ? 0 : line.Get(pmsProjectDetails.Discount),
                          .taxRate = ProjectLineTaxRate(company, line)};
    return CalcLineAmounts(terms, includeGst);
}

double ProjectLineTaxRate(Company& company, const Dataset& line) {
    // The labour test must come first: the ItemID of a labour line is a labour rate's id, and
    // ItemTax would look it up as a stock item.
    return line.Get(pmsProjectDetails.SummaryType) == kLabour ? company.Setting(System.GSTLabour)
                                                              : ItemTax(company, line.Get(pmsProjectDetails.ItemID));
}

int GetProjectPartNo(Company& company, const QString& projectId, const QString& description) {
    for (const Records& part : company.Range(pmsProjectParts, {projectId})) {
        // When several parts share a description, the first in the table's order wins.
        if (part.Get(pmsProjectParts.Description).compare(description, Qt::CaseInsensitive) == 0)
            return part.Get(pmsProjectParts.PartNo);
    }
    return 0;
}

int GetProjVariationDefault(Company& company, const QString& projectId) {
    for (const Records& variation : company.Range(pmsProjectVariations, {projectId})) {
        if (variation.Get(pmsProjectVariations.DefaultV))
            return variation.Get(pmsProjectVariations.VariationNo);
    }
    return 1;
}

double GetProjectSummary(Company& company, const QString& projectId, std::optional<int> partNo,
                         const QString& summaryType) {
    double sum = 0;
    // The shorter key covers every part of the project, the longer one a single part.
    for (const Records& item : company.Range(pmsProjectDetails, partNo ? Key{projectId, *partNo} : Key{projectId})) {
        // The value with tax is always asked for with GST included, whereas GetProjectTotal
        // follows the company's setting.
        if (summaryType.isEmpty() || item.Get(pmsProjectDetails.SummaryType) == summaryType)
            sum += ProjectLineAmounts(company, item, true).linePriceInc;
    }
    return Round2(sum);
}

ProjectTotal GetProjectTotal(Company& company, const QString& projectId) {
    ProjectTotal total;
    for (const Records& item : company.Range(pmsProjectDetails, {projectId})) {
        const LineAmounts amounts = ProjectLineAmounts(company, item, IncludeGST(company));
        total.tax += amounts.lineTax;
        total.totalEx += amounts.linePrice;
    }
    // The sums are rounded once, at the end, and each on its own.
    return {Round2(total.tax), Round2(total.totalEx)};
}

}  // namespace kovra
