/*
 * Gathers the reports of the six families into one list, in the order the families are named,
 * moving each definition across.
 */
#include "kovra/reports/lists/list_families.h"

namespace kovra {

Reports ListReports() {
    Reports reports;
    for (const auto& family : {HeaderListReports, LineListReports, ReceiptListReports, SupplierReports,
                               AdjustmentReports, MonthlySalesReports}) {
        for (ReportDefinition& report : family())
            reports.push_back(std::move(report));
    }
    return reports;
}

}  // namespace kovra
