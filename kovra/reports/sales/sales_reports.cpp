#include "kovra/reports/sales/sales_reports.h"

namespace kovra {

Reports SalesReports() {
    Reports reports;
    for (Reports family : {SalesAnalysisReports(), MarginReports()})
        reports.insert(reports.end(), family.begin(), family.end());
    return reports;
}

}  // namespace kovra
