/*
 * Gathers the definitions of the sales reports into one list, the four single ones first and then
 * each family's.
 */
#include "kovra/reports/sales/sales_reports.h"

namespace kovra {

Reports SalesReports() {
    Reports reports{GrossMarginReport(), ProductivityReport(), SamplesReport(), PeriodTotalsReport()};
    for (const Reports& family : {SalesAnalysisReports(), LoyaltyReports(), TopSalesReports(), StaffSalesReports()})
        reports.insert(reports.end(), family.begin(), family.end());
    return reports;
}

}  // namespace kovra
