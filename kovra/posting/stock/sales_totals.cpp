#include "kovra/posting/stock/sales_totals.h"

#include "kovra/posting/stock/stock_updates.h"
#include "kovra/procs/accounts/periods.h"
#include "kovra/schema/account_tables.h"
#include "kovra/schema/document_tables.h"
#include "kovra/schema/kinds.h"
#include "kovra/schema/stock_tables.h"

namespace kovra {
namespace {

// A month is (year, month); both tables carry the two columns under the same names.
void DeleteFrom(Company& company, const TableIndex& yearMonth, Date start) {
    company.Range(yearMonth, {start.Year(), start.Month()}, {start.Year(), 12}).DeleteAll();
    company.Range(yearMonth, {start.Year() + 1}, {9999}).DeleteAll();
}

// +1 for an invoice, -1 for a credit, 0 for what wrote no sales.
int SoldOf(const QString& kind) {
    if (kind == TranKind::Invoice)
        return 1;
    if (kind == TranKind::FinalCustomerCredit)
        return -1;
    return 0;
}

}  // namespace

Date SalesRebuildStart(Date ledgerMonth, int months) {
    return ledgerMonth.StartOfMonth().AddMonths(-months);
}

int RebuildMonthlySales(Company& company, Date start, const RebuildProgress& progress) {
    Transaction transaction(company);
    DeleteFrom(company, DebtorSales.iYearMonth, start);
    DeleteFrom(company, StockSales.iYearMonth, start);

    // What was posted forward counts in the month after the ledger's, and never later.
    const Date lastMonth = LedgerMonth(company, kCustomers).StartOfMonth().AddMonths(1);
    Records documents = company.Range(Tran.iFinDate, {start}, {Date(9999, 12, 31)});
    const int total = documents.Count();
    int done = 0;
    int added = 0;
    for (const Records& header : documents) {
        if (progress)
            progress(done++, total);
        const int sold = SoldOf(header.Get(Tran.TranType));
        if (sold == 0)
            continue;
        const Date month = std::min(header.Get(Tran.FinalisedDate).StartOfMonth(), lastMonth);
        for (const Records& line : company.Range(TranDetail, TranKeyOf(header))) {
            WriteMonthlyStockSell(company,
                                  {line.Get(TranDetail.StockId), header.Get(Tran.DebCredId),
                                   sold * line.Get(TranDetail.LinePrice), sold * line.Get(TranDetail.DefQtySupp)},
                                  month);
        }
        ++added;
    }
    transaction.Commit();
    return added;
}

}  // namespace kovra
