#pragma once

#include <optional>

#include "kovra/procs/company.h"
#include "kovra/procs/documents/totals.h"

namespace kovra {

int GetProjectPartNo(Company& company, const QString& projectId, const QString& description);  // any case; else 0
int GetProjVariationDefault(Company& company, const QString& projectId);                       // 1 when none is marked

// The value with tax of the items of one part or of all, and of one summary type or (empty) of all.
double GetProjectSummary(Company& company, const QString& projectId, std::optional<int> partNo,
                         const QString& summaryType);

// The amounts of one item line, by the rule of every document's lines: on DefQty, at the item's tax or, for labour
// (summary type "L"), at GSTLabour; the discount is taken off every line but labour.
LineAmounts ProjectLineAmounts(Company& company, const Dataset& line, bool includeGst);
// The rate of tax of an item line, in per cent: GSTLabour for labour, else the item's.
double ProjectLineTaxRate(Company& company, const Dataset& line);

struct ProjectTotal {
    double tax = 0;
    double totalEx = 0;
};
ProjectTotal GetProjectTotal(Company& company, const QString& projectId);

}  // namespace kovra
