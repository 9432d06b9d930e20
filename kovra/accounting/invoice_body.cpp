/*
 * Turns one stored invoice into the JSON document that the accounting service takes, and tells
 * beforehand why it could not be taken. The kind string runs through all of it: it picks the
 * contact, the price column, the tax type and the account of each line. UnsendableReason comes
 * first and InvoiceBody second, since the body is built without repeating those checks. Both get
 * the contact from ContactOf, so the contact that was checked is found the same way as the one
 * that is sent.
 */
#include "kovra/accounting/invoice_body.h"

#include "kovra/accounting/service/connection.h"
#include "kovra/accounting/service/json_text.h"
#include "kovra/schema/account_tables.h"
#include "kovra/schema/document_tables.h"
#include "kovra/schema/list_tables.h"
#include "kovra/schema/settings_tables.h"
#include "kovra/schema/stock_tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// A sales invoice takes two lookups, from the debtor to its group code and from that code to the
// contact id. A purchase bill uses one supplier contact for the whole company.
QString ContactOf(Company& company, const Records& invoice, const QString& kind) {
    if (kind == kSalesInvoice) {
        const int group = company.Lookup(Debtors.DebtorCodeId, {invoice.Get(Tran.DebCredId)});
        return company.Lookup(Codes.AccountID, {group});
    }
    return company.Setting(System.SupplierAcctId);
}

}  // namespace

// QString::number ignores the user's locale and groups no thousands, so 1234.5 gives "1234.50".
QString TwoDecimals(double value) {
    return QString::number(fltRound(value, 2), 'f', 2);
}

// The first obstacle found is the one returned, with the invoice's own fields tested before its
// lines and the contact last.
QString UnsendableReason(Company& company, const TranKey& key, const QString& kind) {
    const Records invoice = company.Find(Tran, key);
    if (!invoice)
        return "it is no longer there";
    if (invoice.Get(Tran.TaxExempt))
        return "it is exempt from tax, and the export sends tax on every line";
    if (invoice.Get(Tran.Discount) != 0)
        return "it has a discount on its total, which the export cannot send";
    if (invoice.Get(Tran.DeliveryCharge) != 0)
        return "it has a delivery charge, which the export cannot send";
    for (const Records& line : company.Range(TranDetail, key))
        if (line.Get(TranDetail.Discount) != 0)
            return QString("line %1 has a discount, which the export cannot send").arg(line.Get(TranDetail.LineNo));
    if (ContactOf(company, invoice, kind).isEmpty())
        return kind == kSalesInvoice ? "its customer's group has no contact in the accounting service"
                                     : "there is no bulk supplier contact in the accounting service";
    return {};
}

// Expects an invoice that exists and for which UnsendableReason gave an empty text for the same
// kind.
QByteArray InvoiceBody(Company& company, const TranKey& key, const QString& kind) {
    const Records invoice = company.Find(Tran, key);
    const bool sales = kind == kSalesInvoice;
    std::vector<JsonWriter> lines;
    for (const Records& line : company.Range(TranDetail, key)) {
        const int itemType = company.Lookup(Stock.TypeCodeId, {line.Get(TranDetail.StockId)});
        lines.push_back(
            JsonWriter()
                .Add("Description", line.Get(TranDetail.Description))
                .Add("Quantity", TwoDecimals(line.Get(TranDetail.DefQtySupp)))
                .Add("UnitAmount", TwoDecimals(sales ? line.Get(TranDetail.Price) : line.Get(TranDetail.CostPriceEx)))
                .Add("AccountCode", StockAccountCode(company, itemType, kind))
                .Add("TaxType", sales ? "OUTPUT" : "INPUT"));
    }
    // The finalised date at midnight serves as both the date and the due date.
    const QString date = invoice.Get(Tran.FinalisedDate).ToQDate().toString("yyyy-MM-dd") + "T00:00:00";
    return JsonWriter()
        .Add("Type", kind)
        .Add("Contact", JsonWriter().Add("ContactID", ContactOf(company, invoice, kind)))
        .Add("Date", date)
        .Add("DueDate", date)
        .Add("LineAmountTypes", "Exclusive")
        .Add("InvoiceNumber", "VQ-" + QString::number(invoice.Get(Tran.TranNo)))
        .Add("LineItems", lines)
        .Add("Status", "AUTHORISED")
        .Text();
}

}  // namespace kovra
