// The stock given away as samples, valued at what the items cost now.

#include "kovra/reports/sales/sales_filters.h"
#include "kovra/reports/sales/sales_reports.h"

namespace kovra {
namespace {

using namespace report;

// Lists the lines of invoices marked as samples, adding these two conditions to those of the
// filters. The inner join to Stock supplies the present cost and leaves out lines without a stock
// item, while the outer joins keep lines whose staff, branch, group or manufacturer is not found.
void Samples(ReportData& data) {
    // The sort by company keeps each customer's lines together, as the group in SamplesDesign
    // needs.
    data.Query("Samples",
               "SELECT TranDetail.TranNo, TranDetail.TranType, TranDetail.StockId, TranDetail.Shade, "
               "TranDetail.Description, TranDetail.ManCodeId, TranDetail.Unit, TranDetail.Qty, TranDetail.QtySupp, "
               "TranDetail.DefQty, TranDetail.DefQtySupp, TranDetail.Price, TranDetail.PriceInc, Tran.DebCredId, "
               "Tran.ClientId, Tran.StaffId, Tran.BranchId, Tran.FinalisedDate, Stock.CostPrice, Stock.CostPriceInc, "
               "Debtors.DebtorId, Debtors.Company, Debtors.DebtorCodeId, Debtors.Phone, Debtors.Mobile, "
               "SCodes.Description AS StaffName, DCCodes.Description AS CustGroup, "
               "MCodes.Description AS Manufacturer, Branch.Name AS BranchName "
               "FROM TranDetail INNER JOIN Stock ON Stock.StockId = TranDetail.StockId "
               "INNER JOIN Tran ON Tran.TranNo = TranDetail.TranNo AND Tran.TranType = TranDetail.TranType "
               "INNER JOIN Debtors ON Debtors.DebtorId = Tran.DebCredId "
               "LEFT OUTER JOIN Codes AS SCodes ON SCodes.CodeId = Tran.StaffId "
               "LEFT OUTER JOIN Branch ON Branch.BranchId = Tran.BranchId "
               "LEFT OUTER JOIN Codes AS DCCodes ON DCCodes.CodeId = Debtors.DebtorCodeId "
               "LEFT OUTER JOIN Codes AS MCodes ON MCodes.CodeId = TranDetail.ManCodeId",
               data.Where() << Equals("Tran.TranType", TranKind::Invoice) << "Tran.Sample = True",
               "ORDER BY Debtors.Company");
}

// The value of a line is worked out by the report from the cost in Stock, not from the price on
// the invoice: 3 units at a cost of 12.50 give 37.50. Only this value is summed, as the quantities
// may be in different units.
Design SamplesDesign() {
    return ListDesign({
        .title = "Samples Report",
        .subtitle = "[eFDate]  to  [eTDate]",
        .dataset = "Samples",
        .landscape = true,
        .groups = {{.by = "Company", .heading = "Customer : [Company]", .totalLabel = "Customer Total : "}},
        .columns = {TextColumn("Transaction", "TranNo", 24),
                    DateColumn("Date", "FinalisedDate", 24).Formatted("dd/mm/yyyy"),
                    TextColumn("Product", "StockId", 20), TextColumn("Description", "Description"),
                    TextColumn("Unit", "Unit", 12).Centred(), QuantityColumn("Quantity", "DefQty", 24),
                    MoneyColumn("Unit Price", "CostPrice", 26),
                    MoneyColumn("Total Cost", "CostPrice * DefQty", 28).Summed()},
        .totalLabel = "Report Total : ",
    });
}

}  // namespace

// EachExcludes comes last because it looks up eManCode and eProduct, which the two filters before
// it make. The conditions name their tables, since columns such as StockId and ManCodeId would be
// ambiguous in a query with joins. The subtitle knows the dates as eFDate and eTDate, which the
// variables tie to the boxes.
ReportDefinition SamplesReport() {
    return {
        .window = "frSamples",
        .caption = "Samples Report",
        .filters = {Filters::DateRange{"Tran.FinalisedDate"},
                    Filters::Lookup{"eDebtorId", "Customer", Lists::Customers, "Tran.DebCredId"},
                    Filters::Manufacturer("TranDetail.ManCodeId"), Product("TranDetail.StockId"),
                    EachExcludes("eManCode", "eProduct")},
        .focus = "eFrom",
        .rows = Samples,
        .variables = {{"eFDate", "eFrom"}, {"eTDate", "eTo"}},
        .design = SamplesDesign,
    };
}

}  // namespace kovra
