/*
 * Fills a report with the data of one document: a fill function opens datasets under the names
 * that designs use and, where its design needs them, sets variables. The Tran row comes first, as
 * "Transaction", because its keys select the account, client, branch or location that follows.
 * Lines come next, either straight from TranDetail or worked out in memory for slips, and linked
 * rows such as the stock item follow the current line. The report owns the datasets, so references
 * passed between the helpers hold for as long as it lives.
 */
#include "kovra/common/printing/document_data.h"

#include "kovra/common/printing/slip_lines.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/documents/totals.h"
#include "kovra/procs/documents/tran_kinds.h"
#include "kovra/procs/lookups.h"
#include "kovra/procs/stock/units.h"

namespace kovra {
namespace {

// Of each document that a receipt pays.
namespace Paid {
// These columns are in no table. AddPaidFields attaches them to the allocation rows and works them
// out for the current row.
constexpr Column<QString> TypeDesc{"TypeDesc"};
constexpr Column<QString> Detail{"Detail"};
constexpr Column<Date> TDate{"TDate"};
constexpr Column<double> TranTotal{"TranTotal", FieldType::Currency};
constexpr Column<double> LeftOwing{"LeftOwing", FieldType::Currency};
}  // namespace Paid

// `accountName` tells AddTranFields which table names the account, since DebCredId may hold a
// customer or a supplier.
Dataset& AddHeader(DocumentReport& print, const TableColumn<QString>& accountName) {
    Dataset& header = print.AddRows("Transaction", Tran, print.Document());
    AddTranFields(print.Books(), header, accountName);
    return header;
}

// Without `clientId` the client is the one on the document itself. A given 0 is still a value, so
// it replaces the document's client with key 0 instead of falling back to it.
void AddCustomerHeader(DocumentReport& print, std::optional<int> clientId = {}) {
    const Dataset& header = AddHeader(print, Debtors.Company);
    AddDebtorFields(print.AddRows("Customers", Debtors, {header.Get(Tran.DebCredId)}));
    print.AddRows("Clients", Clients, {clientId.value_or(header.Get(Tran.ClientId))});
    print.AddRows("Branch", Branch, {header.Get(Tran.BranchId)});
}

void AddSupplierHeader(DocumentReport& print) {
    const Dataset& header = AddHeader(print, Creditors.Company);
    print.AddRows("Suppliers", Creditors, {header.Get(Tran.DebCredId)});
    // The empty key sets no range, so the whole table is opened; nothing in the document selects a
    // row of it.
    print.AddRows("Regist", Regist, {});
}

// The document's key is the leading part of the key of TranDetail, so the range holds the lines of
// this document.
Dataset& AddLines(DocumentReport& print) {
    Dataset& lines = print.AddRows("Detail", TranDetail, print.Document());
    AddDetailFields(print.Books(), lines);
    return lines;
}

// The stock row is linked and not looked up once: it moves with `lines`, so a design can print
// fields of both side by side.
void AddItemOf(DocumentReport& print, Dataset& lines) {
    AddStockFields(print.Books(), print.AddLinkedRow("Stock", Stock, lines, TranDetail.StockId));
}

void SetTotals(DocumentReport& print, const OrderTotals& totals) {
    print.Set("PTotal", totals.pieces);
    print.Set("MTotal", totals.metres);
    print.Set("WTotal", totals.weight);
}

void AddPricedLines(DocumentReport& print) {
    AddItemOf(print, AddLines(print));
    SetTotals(print, GetOrderTotals(print.Books(), print.Document()));
}

// Slip lines are computed by FillMemTable and need not match the stored ones. The totals are
// therefore summed from the filled rows, not from the document as in AddPricedLines, and the
// filling has to come before the loop.
Dataset& AddSlipLines(DocumentReport& print, SlipKind kind) {
    MemoryDataset& lines = print.AddMemoryRows("Detail");
    FillMemTable(print.Books(), print.Document(), kind, lines);
    std::vector<ItemQty> quantities;
    lines.ForEach([&] { quantities.push_back({lines.Get(TranDetail.StockId), lines.Get(TranDetail.Qty)}); });
    SetTotals(print, GetOrderTotals(print.Books(), quantities));
    return lines;
}

void FillCustomerSlip(DocumentReport& print, SlipKind kind) {
    AddCustomerHeader(print);
    Dataset& lines = AddSlipLines(print, kind);
    AddItemOf(print, lines);
    // Two fields of the line form the key of a shade, and they must stand in the order of that
    // key: the stock item, then the shade.
    print.AddLinkedRow("Shade", Shades, lines, {TranDetail.StockId, TranDetail.Shade});
}

// The savings are passed in because an invoice works them out with a different function from an
// estimate or an order.
void FillSale(DocumentReport& print, const Savings& savings) {
    AddCustomerHeader(print);
    AddPricedLines(print);
    print.Set("SavingsEx", savings.ex);
    print.Set("SavingsInc", savings.inc);
    // Reads the dataset that AddCustomerHeader registered, so the header must be added before this
    // line and keep the name "Customers".
    print.Set("PrintPage2", print.Report().FindDataset("Customers")->Get(Debtors.IncludeTermsOnPrints));
    print.Set("RecipientType", print.GetRecipient() == Recipient::Client ? "C" : "D");
}

void SetAmountPaid(DocumentReport& print) {
    print.Set("eAmtPaid", PaidSoFar(print.Books(), print.Document()));
}

void SetAmountOwing(DocumentReport& print) {
    print.Set("eAmtOwing", LeftOwing(print.Books(), print.Document()));
}

// The client of the first paid document that has one, where the customer's prints go to clients; else 0.
int CheckForClientDetails(Company& company, const TranKey& receipt) {
    // The inner lookup finds the receipt's customer, the outer one that customer's setting. When
    // it is off, no allocation is read.
    if (!company.Lookup(Debtors.UseClient, {company.Lookup(Tran.DebCredId, receipt)}))
        return 0;
    for (const Records& allocation : company.Range(Allocation, receipt)) {
        const int clientId = company.Lookup(Tran.ClientId, PaidDocumentOf(allocation));
        // A document without a client has 0, and a client number may have no row in Clients; both
        // are passed over. If the paid documents have clients 0, 12 and 7, and 12 has no row, the
        // result is 7.
        if (clientId != 0 && company.Exists(Clients, {clientId}))
            return clientId;
    }
    return 0;
}

void AddPaidFields(Company& company, Dataset& allocations) {
    // Finds the paid document anew at each call, from whichever allocation is current. The
    // calculated columns below copy this lambda, as they outlive this function; the copy refers to
    // the dataset, which the report keeps.
    const auto paid = [&allocations] { return PaidDocumentOf(allocations); };
    allocations.AddCalculated(Paid::TypeDesc, [paid] { return ExpandedType(paid().type); });
    allocations.AddCalculated(Paid::Detail, [paid]() -> QString {
        return ExpandedType(paid().type) + " Number : " + QString::number(paid().no);
    });
    allocations.AddCalculated(Paid::TDate, [&company, paid]() -> Value {
        const Records header = company.Find(Tran, paid());
        // The allocation may point to a document that is not there; its date is then left empty.
        if (!header)
            return {};
        // The date of finalising wins over the date of entry, which serves while the document has
        // not been finalised.
        return header.Get(header.IsNull(Tran.FinalisedDate) ? Tran.TranDate : Tran.FinalisedDate);
    });
    allocations.AddCalculated(Paid::TranTotal, [&company, paid] { return company.Lookup(Tran.TranTotal, paid()); });
    allocations.AddCalculated(Paid::LeftOwing, [&company, paid] { return LeftOwing(company, paid()); });
}

}  // namespace

void FillInvoice(DocumentReport& print) {
    FillSale(print, TotalEOSavings_OnSupplied(print.Books(), print.Document()));
    SetAmountPaid(print);
    SetAmountOwing(print);
}

// An order prints all that an estimate does, plus the amounts paid and owing. `asTaxInvoice`
// changes no data, just the variable that the design can test.
void FillOrder(DocumentReport& print, bool asTaxInvoice) {
    FillEstimate(print);
    SetAmountPaid(print);
    SetAmountOwing(print);
    print.Set("bTaxOffice", asTaxInvoice);
}

void FillEstimate(DocumentReport& print) {
    FillSale(print, TotalEOSavings(print.Books(), print.Document()));
}

void FillProblemCosting(DocumentReport& print) {
    AddCustomerHeader(print);
    AddPricedLines(print);
}

void FillPickSlip(DocumentReport& print) {
    FillCustomerSlip(print, SlipKind::Picking);
}

void FillInstSlip(DocumentReport& print) {
    FillCustomerSlip(print, SlipKind::Installation);
}

// Credits get neither the linked stock row nor the totals of priced documents, so their designs
// cannot use "Stock" or PTotal.
void FillCredit(DocumentReport& print) {
    AddCustomerHeader(print);
    AddLines(print);
    SetAmountOwing(print);
}

void FillDeletedCredit(DocumentReport& print) {
    AddCustomerHeader(print);
    AddLines(print);
    SetAmountPaid(print);
}

void FillReceipt(DocumentReport& print) {
    // Found before the header is added, because its result replaces the receipt's own client
    // there. UseClientDetails is set from the same number, so the flag and the "Clients" row
    // agree.
    const int clientId = CheckForClientDetails(print.Books(), print.Document());
    AddCustomerHeader(print, clientId);
    AddPaidFields(print.Books(), print.AddRows("Allocation", Allocation, print.Document()));
    print.Set("UseClientDetails", clientId != 0);
}

// Addressed to the customer, whatever the customer's settings say of clients.
void FillAdjustment(DocumentReport& print) {
    // The 0 must be passed: leaving it out would bring in the ClientId of the document.
    AddCustomerHeader(print, 0);
    print.Set("UseClientDetails", false);
}

void FillPurchaseOrder(DocumentReport& print) {
    AddSupplierHeader(print);
    AddPricedLines(print);
}

void FillSupplierPayment(DocumentReport& print) {
    AddSupplierHeader(print);
    AddPaidFields(print.Books(), print.AddRows("Allocation", Allocation, print.Document()));
}

void FillSupplierCredit(DocumentReport& print) {
    AddSupplierHeader(print);
    AddLines(print);
}

void FillSupplierAdjustment(DocumentReport& print) {
    AddSupplierHeader(print);
}

void FillDocket(DocumentReport& print) {
    AddSupplierHeader(print);
    AddSlipLines(print, SlipKind::Docket);
}

}  // namespace kovra

namespace kovra {
namespace {

// A transfer's header names locations where other documents name an account.
const Dataset& AddTransferHeader(DocumentReport& print, SlipKind kind) {
    // There is no "Customers" or "Clients" dataset here, since DebCredId and ClientId hold
    // locations on a transfer and would select unrelated rows.
    const Dataset& header = AddHeader(print, Debtors.Company);
    print.AddRows("Branch", Branch, {header.Get(Tran.BranchId)});
    AddSlipLines(print, kind);
    return header;
}

}  // namespace

void FillStockTransfer(DocumentReport& print) {
    const Dataset& header = AddTransferHeader(print, SlipKind::Transfer);
    // The goods leave the location in DebCredId and arrive at the one in ClientId. `header` is
    // still valid after the slip lines were added, as the report holds its datasets by pointer.
    print.Set("FromLocation", GetCodeDescription(print.Books(), header.Get(Tran.DebCredId)));
    print.Set("ToLocation", GetCodeDescription(print.Books(), header.Get(Tran.ClientId)));
}

// Sets no FromLocation or ToLocation, unlike the single transfer.
void FillMultipleTransfer(DocumentReport& print) {
    AddTransferHeader(print, SlipKind::MultipleTransfer);
}

}  // namespace kovra
