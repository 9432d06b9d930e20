/*
 * Declares what the report families offer: most functions return finished definitions by value,
 * one family registers its windows itself, and the statements and customer labels each pair a
 * maker of a whole window with the name of that window.
 */
#pragma once

// The reports, by family.

#include "kovra/common/reports/report_window.h"
#include "platform/report/builders/list_design.h"

namespace kovra {

using Reports = std::vector<ReportDefinition>;

Reports StockListReports();
Reports StockValueReports();
Reports StockCountReports();
Reports StockHoldReports();
Reports ReOrderReports();
Reports StockMovementReports();
ReportDefinition CustomerPriceReport();
Reports StockTakeReports();
Reports StockLocationReports();
void RegisterStockLabels(WindowRegistry& registry);
Reports CustomerReports();
Reports CodeListReports();
ReportDefinition BankingReport();
ReportDefinition ProblemCostingReport();
Reports SalesReports();
Reports ListReports();  // of customers' and suppliers' documents, receipts and balances

std::unique_ptr<Window> MakeStatementsWindow(Office& office);
inline constexpr char kStatementsWindow[] = "frMonState";
std::unique_ptr<Window> MakeCustomerLabelsWindow(Office& office);
inline constexpr char kCustomerLabelsWindow[] = "frDebLabels";

}  // namespace kovra
