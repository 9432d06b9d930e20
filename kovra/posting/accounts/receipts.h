#pragma once

// What is done with customer receipts, short of finalising an open one.

#include <optional>

#include "kovra/procs/company.h"

namespace kovra {

// From the first day of the customer ledger's month up to today. That first day passes also when the ledger has been
// aged ahead of the calendar.
bool ReceiptDateAllowed(Company& company, Date date);

// Each stores a finalised receipt with the values of `draft`, an unsaved row of Tran, posts it and allocates all of it,
// in one transaction, and gives its number. They throw VQ_Error when the amount is more than the document has open by
// then, and give nothing when the posting has refused.
std::optional<int> TakeDeposit(Company& company, const Dataset& draft, const TranKey& paid);
// The draft's Payment is positive, and is stored negative.
std::optional<int> IssueRefund(Company& company, const Dataset& draft, const TranKey& credit);

inline constexpr char kRefundTooLarge[] = "The amount cannot be more than what's left outstanding.";

// Keeps the hidden link from an open receipt to its discount credit, if it has one, in step with its discount.
void UpdateDiscountLink(Company& company, const TranKey& receipt);

// With its allocations. False when it is no longer open.
bool DeleteOpenReceipt(Company& company, int receiptNo);

}  // namespace kovra
