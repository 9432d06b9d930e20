// The receipts of a stretch of time by payment type, for the daily banking.

#include "kovra/procs/documents/tran_kinds.h"
#include "kovra/reports/declarations.h"

namespace kovra {
namespace {

using namespace report;

constexpr Column<QString> kTranTypeDesc{"TranTypeDesc"};

// The sign is turned round for printing: a ledger amount of -150 appears as 150. The inner join
// drops ledger rows without a transaction of that number, while the outer join keeps a payment
// whose customer is not found, with an empty company.
constexpr char kReceipts[] =
    "SELECT DebtorLedger.TransNo, DebtorLedger.DebtorId, DebtorLedger.LDate, DebtorLedger.LTime, DebtorLedger.Type, "
    "DebtorLedger.Comments, DebtorLedger.Amount * -1 AS Amt, DebtorLedger.Balance, Tran.ReceiptTypeId, Tran.StaffId, "
    "Tran.BranchId, Tran.TranType, Tran.TranDate, Tran.FinalisedDate, Tran.OrderNo, Cust.Company FROM DebtorLedger "
    "INNER JOIN Tran ON DebtorLedger.TransNo = Tran.TranNo "
    "LEFT OUTER JOIN Debtors AS Cust ON Cust.DebtorId = DebtorLedger.DebtorId";

void Receipts(ReportData& data) {
    // The join matches on the number alone, so the condition on TranType is what picks the
    // receipt. Sorting by receipt type first is needed for the grouping in the design: otherwise
    // one type would be split over several groups with partial totals.
    Dataset& payments = data.Query(
        "Payments", kReceipts,
        data.Where() << Equals("DebtorLedger.Type", "Payment") << Equals("Tran.TranType", TranKind::FinalReceipt),
        "ORDER BY Tran.ReceiptTypeId, DebtorLedger.LDate, DebtorLedger.LTime");
    // Number and type together tie the allocations to the current payment.
    Dataset& allocations = data.Detail("Pay Detail", Allocation, payments, {DebtorLedger.TransNo, Tran.TranType});
    allocations.AddCalculated(kTranTypeDesc,
                              [&allocations] { return ShortName(allocations.Get(Allocation.ATranType)); });
    // Codes holds other kinds of code as well, so the kind is fixed next to the id.
    data.Detail("Pay Descriptions", Codes, payments, Tran.ReceiptTypeId, {Equals("CodeType", CodeKind::PaymentType)});
}

Design BankingDesign() {
    Design design = ListDesign({
        .title = "Day End Banking Report",
        .subtitle = "[eFDate]  [eFTime]  to  [eTDate]  [eTTime]",
        .dataset = "Payments",
        .groups = {{.by = "ReceiptTypeId",
                    .heading = "Receipt Type : [Pay Descriptions.Description]",
                    .totalLabel = "[Pay Descriptions.Description] Total"}},
        .columns = {TextColumn("Transaction", "TransNo", 20), TextColumn("Customer", "Company"),
                    DateColumn("Date", "LDate"), DateColumn("Time", "LTime", 14).Formatted("hh:nn"),
                    TextColumn("Cheque Number", "OrderNo", 34), MoneyColumn("Amount", "Amt", 26).Summed()},
        // Not required: money that has not been allocated yet is banked all the same.
        .detail = {.dataset = "Pay Detail",
                   .columns = {TextColumn({}, "ATranNo", 20), TextColumn({}, "TranTypeDesc", 24),
                               MoneyColumn({}, "Amount", 26)},
                   .indent = 20,
                   .printIf = "DetailedReport"},
    });
    // An empty framed box as wide as the row, drawn only in the detailed report and stretching
    // with its band.
    design.FindBand("MasterData1")
        ->items.push_back({.box = {0, 0, 190, look::kRowHeight},
                           .style = {.frame = kFullFrame, .lineColour = look::kRule},
                           .printIf = "DetailedReport",
                           .stretch = true});
    // No footer is wanted under the allocations. Erasing moves the bands that follow, so a band
    // pointer taken earlier must not be used after this.
    std::erase_if(design.pages.front().bands, [](const Band& band) { return band.kind == BandKind::DetailFooter; });
    return design;
}

}  // namespace

// The variables carry filter values into the design: the names in brackets in the subtitle, and
// DetailedReport for the printIf conditions. The tick governs printing alone; Receipts prepares
// the allocations either way.
ReportDefinition BankingReport() {
    return {
        .window = "frBanking",
        .caption = "Day End Banking Report",
        .filters = {Filters::MomentRange{"DebtorLedger.LDate", "DebtorLedger.LTime"},
                    Filters::Tick("cbDetailed", "Show Detailed Report"), Filters::Branch("Tran.BranchId")},
        .focus = "eTo",
        .rows = Receipts,
        .variables = {{"eFDate", "eFrom"},
                      {"eFTime", "eFromTime"},
                      {"eTDate", "eTo"},
                      {"eTTime", "eToTime"},
                      {"DetailedReport", "cbDetailed"}},
        .design = BankingDesign,
    };
}

}  // namespace kovra
