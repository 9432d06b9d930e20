/*
 * Fills the window registry with the windows of the reports, family by family. Most families hand
 * their report definitions to AddReports; the stock labels do their own registering, and the
 * statements and customer labels windows go in as child windows, each with the function that makes
 * it.
 */
#include "kovra/reports/reports.h"

#include "kovra/reports/declarations.h"

namespace kovra {

void RegisterReportWindows(WindowRegistry& registry) {
    AddReports(registry, StockListReports());
    AddReports(registry, StockValueReports());
    AddReports(registry, StockCountReports());
    AddReports(registry, StockHoldReports());
    AddReports(registry, ReOrderReports());
    AddReports(registry, StockMovementReports());
    // AddReports takes a list of definitions, so a single report is wrapped in braces.
    AddReports(registry, {CustomerPriceReport()});
    AddReports(registry, StockTakeReports());
    AddReports(registry, StockLocationReports());
    RegisterStockLabels(registry);
    AddReports(registry, CustomerReports());
    AddReports(registry, CodeListReports());
    AddReports(registry, {BankingReport()});
    AddReports(registry, {ProblemCostingReport()});
    AddReports(registry, SalesReports());
    AddReports(registry, ListReports());
    registry.AddChild(kStatementsWindow, MakeStatementsWindow);
    registry.AddChild(kCustomerLabelsWindow, MakeCustomerLabelsWindow);
}

}  // namespace kovra
