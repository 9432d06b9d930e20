#pragma once

// The sales reports, by family.

#include "kovra/reports/declarations.h"

namespace kovra {

Reports SalesAnalysisReports();
ReportDefinition GrossMarginReport();
ReportDefinition ProductivityReport();
Reports LoyaltyReports();
Reports TopSalesReports();
Reports StaffSalesReports();
ReportDefinition SamplesReport();
ReportDefinition PeriodTotalsReport();

}  // namespace kovra
