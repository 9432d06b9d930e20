#pragma once

// Printing, e-mailing and saving a transaction document. Each call reads the stored rows, so post the document first.
// A document that does not exist, and a failure of the printer or the file, throw UserError.
//
//     PrintFromButton(company, Prints::Invoice, invoice);
//     PrintOnFinalise(company, Prints::PickSlip, invoice, PrintControl.OrdPS);
//     EMailDocument(company, Prints::Order, order, GetDebtorEmail(company, debtorId, "Order"));

#include "kovra/common/window_registry.h"
#include "kovra/procs/company.h"

namespace kovra {

struct PrintKind;

namespace Prints {
extern const PrintKind Invoice;
extern const PrintKind Order;
extern const PrintKind OrderAsTaxInvoice;
extern const PrintKind Estimate;
extern const PrintKind ProblemCosting;
extern const PrintKind PickSlip;  // of an order or an invoice
extern const PrintKind InstSlip;  // likewise
extern const PrintKind Credit;    // live or finalised, like the receipt and the purchase order
extern const PrintKind Receipt;
extern const PrintKind Adjustment;  // of a customer, live or finalised
extern const PrintKind DeletedCredit;
extern const PrintKind DeletedOrder;
extern const PrintKind PurchaseOrder;
extern const PrintKind Docket;
extern const PrintKind SupplierPayment;     // live or finalised
extern const PrintKind SupplierCredit;      // likewise
extern const PrintKind SupplierAdjustment;  // finalised
extern const PrintKind StockTransfer;       // from one location to another, live or finalised
extern const PrintKind MultipleTransfer;    // each line between locations of its own
}  // namespace Prints

// Whom a print is meant for. Designs see it as RecipientType, "D" or "C".
enum class Recipient { Customer, Client };

// In place of a number of copies: as many as the company has set for that kind.
inline constexpr int kCompanyCopies = -1;

// Prints, or previews where the user only previews. It does not stamp the document as printed.
void PrintDocument(Company& company, const PrintKind& kind, const TranKey& document, int copies = kCompanyCopies);
// What a Print button does: prints GetCopies copies and stamps the document. Refresh the window's row afterwards.
void PrintFromButton(Company& company, const PrintKind& kind, const TranKey& document);
// After finalising: when `wanted`, a column of PrintControl, is set, prints the company's copies and stamps the
// document. A failure is shown and not thrown, since the document is finalised either way.
void PrintOnFinalise(Company& company, const PrintKind& kind, const TranKey& document, const TableColumn<bool>& wanted);
// The same whatever the print control says.
void PrintOnFinalise(Company& company, const PrintKind& kind, const TranKey& document);

// With the preview's own Print and Export buttons.
void PreviewDocument(Company& company, const PrintKind& kind, const TranKey& document);

// Into the user's folder for PDF files.
void SaveDocumentAsPDF(Company& company, const PrintKind& kind, const TranKey& document);

// To one or more addresses. False when the user cancelled or the send failed, which has been shown.
bool EMailDocument(Company& company, const PrintKind& kind, const TranKey& document, const QString& address,
                   Recipient recipient = Recipient::Customer);

// Whether the customer wants an "Order", "Invoice" or "Credit" e-mailed when it is finalised.
bool AutoSendEmail(Company& company, int debtorId, const QString& kindText);

// `stamp` is one of Tran's ...Printed columns. A row that cannot be written just now stays unstamped.
void UpdateTranPrinted(Company& company, const TranKey& document, const TableColumn<bool>& stamp);

// The print forms, under their keys ("frInvoice"...), and the print control.
void RegisterPrintWindows(WindowRegistry& registry);

}  // namespace kovra
