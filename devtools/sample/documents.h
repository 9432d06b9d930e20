#pragma once

// Plain ways to enter documents through the real rules, for tests and for the sample company. Each is dated today, has
// the company's first branch and staff member, and takes any other column of its header from `more`.
//
//     const TranKey invoice = AddInvoice(company, acme, {{slate, 12.5}, TextLine("Cutting", 30)});
//     ReceivePayment(company, acme, 200);

#include <optional>
#include <vector>

#include "kovra/procs/company.h"

namespace kovra {

struct NewLine {
    int stockId = 0;
    double qty = 0;               // in the item's own unit, unless `more` names another
    QString shade;                // the item's first, when empty
    std::optional<double> price;  // without tax; else the customer's price, or on a purchase the item's cost
    Changes more;
};
using NewLines = std::vector<NewLine>;
NewLine TextLine(const QString& text, double price);

// These stay live.
TranKey AddEstimate(Company& company, int debtorId, const NewLines& lines, const Changes& more = {});
TranKey AddOrder(Company& company, int debtorId, const NewLines& lines, const Changes& more = {});
TranKey AddCredit(Company& company, int debtorId, const NewLines& lines, const Changes& more = {});
TranKey AddPurchaseOrder(Company& company, int creditorId, const NewLines& lines, const Changes& more = {});
TranKey AddReceipt(Company& company, int debtorId, double payment, double discount = 0, const Changes& more = {});
TranKey AddAdjustment(Company& company, int debtorId, double amount, const Changes& more = {});

// Finalises one of those in full, in its ledger's month (an estimate is converted), and gives its new key. Throws
// UserError when that is refused.
TranKey Finalise(Company& company, const TranKey& document);

// These are finalised. Payments are allocated to the oldest open documents.
TranKey AddInvoice(Company& company, int debtorId, const NewLines& lines, const Changes& more = {});
TranKey ReceivePayment(Company& company, int debtorId, double payment, const Changes& more = {});
TranKey TakeDeposit(Company& company, const TranKey& order, double payment, const Changes& more = {});
TranKey PaySupplier(Company& company, int creditorId, double payment, const Changes& more = {});

}  // namespace kovra
