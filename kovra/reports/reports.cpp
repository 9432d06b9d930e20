#include "kovra/reports/reports.h"

#include "kovra/reports/declarations.h"

namespace kovra {

void RegisterReportWindows(WindowRegistry& registry) {
    AddReports(registry, StockListReports());
    AddReports(registry, StockValueReports());
    AddReports(registry, CustomerReports());
    AddReports(registry, CodeListReports());
    AddReports(registry, {BankingReport()});
    AddReports(registry, ListReports());
    registry.AddChild(kStatementsWindow, MakeStatementsWindow);
    registry.AddChild(kCustomerLabelsWindow, MakeCustomerLabelsWindow);
}

}  // namespace kovra
