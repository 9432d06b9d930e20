#include "kovra/reports/sales/sales_reports.h"

namespace kovra {

Reports SalesReports() {
    Reports reports;
    for (Reports family :
         {SalesAnalysisReports(), MarginReports(), LoyaltyReports(), TopSalesReports(), StaffSalesReports()})
        reports.insert(reports.end(), family.begin(), family.end());
    reports.push_back(SamplesReport());
    reports.push_back(PeriodTotalsReport());
    return reports;
}

}  // namespace kovra
