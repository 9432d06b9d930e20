/*
 * Gathers the addresses of the table declarations into two fixed arrays, so that code can go
 * through a whole set of tables without naming them.
 */
#include "kovra/schema/tables.h"

namespace kovra {

// The array is static because the span that is returned does not own it. The order ignores case,
// so pmsLabourRates stands between JobDetails and PrintControl. A new table is not added by its
// declaration alone; it has to be entered here by hand.
std::span<const TableSchema* const> CompanyTables() {
    // clang-format off
    static constexpr const TableSchema* kTables[] = {
        &AcctChartOfAccounts, &AcctContacts, &AcctExport, &AcctXero, &Allocation, &Branch, &Clients, &Codes, &Cog,
        &CogDetail, &CogManDuty, &CogOptions, &CreditorBal, &CreditorFin, &CreditorLedger, &Creditors, &CSel,
        &CSelImages, &CSelLoc, &CSelLocDetail, &DebtorBal, &DebtorContact, &DebtorDisc, &DebtorEmails, &DebtorFin,
        &DebtorLedger, &Debtors, &DebtorSales, &DebtorSpecs, &DebtorWebManufacturers, &DelAddress, &Delivery, &FReports,
        &Job, &JobDetails, &pmsLabourRates, &pmsProjectDetails, &pmsProjectParts, &pmsProjects, &pmsProjectSections,
        &pmsProjectVariations, &pmsSummaryTypes, &PrintControl, &ProblemCosting, &Regist, &SentMail, &Shades,
        &ShadesLoc, &Stock, &StockAdjust, &StockCostHistory, &StockLedger, &StockMessage, &StockSales,
        &StockSuggestions, &StockTakeBay, &SysNexts, &System, &SystemAcctExport, &TextItemTemplates, &Tran, &TranDetail,
        &TranImages,
    };
    // clang-format on
    return kTables;
}

std::span<const TableSchema* const> SecurityTables() {
    static constexpr const TableSchema* kTables[] = {&Access, &Groups, &GrpColl, &UserAcc, &Users};
    return kTables;
}

}  // namespace kovra
