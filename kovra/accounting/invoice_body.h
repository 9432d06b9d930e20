#pragma once

// An invoice as the accounting service is sent it: once as a sales invoice ("ACCREC") to the contact of the customer's
// group, at the sale prices and on the sales accounts of the item types, and once as a purchase bill ("ACCPAY") to
// the bulk supplier, at the cost prices and on the purchases accounts. Every value is a JSON string; numbers carry
// two decimals after a ".", whatever the user's number format.

#include <QByteArray>
#include <QString>

#include "kovra/procs/company.h"

namespace kovra {

inline constexpr char kSalesInvoice[] = "ACCREC";
inline constexpr char kPurchaseBill[] = "ACCPAY";

// Why the service could not be sent the invoice as it stands, so that its total would differ or it would be refused;
// empty when it can. The document is sent with its lines alone, at their unit prices and with tax on every line, so a
// discount, a delivery charge or an exemption from tax cannot go with it.
QString UnsendableReason(Company& company, const TranKey& invoice, const QString& kind);

QByteArray InvoiceBody(Company& company, const TranKey& invoice, const QString& kind);

// Rounded to two places and written with a ".".
QString TwoDecimals(double value);

}  // namespace kovra
