#pragma once

// What is done with supplier payments. A payment settles purchase orders, credits and adjustments through its
// allocations; a settlement discount is kept as a live supplier credit of one text line, linked to the payment by a
// hidden allocation of minus the discount, so that nothing is left owing on it.

#include "kovra/posting/posting_frame.h"

namespace kovra {

// From the first day of the supplier ledger's month up to today. That first day passes also when the ledger has been
// aged ahead of the calendar.
bool SupplierPaymentDateAllowed(Company& company, Date date);

// After a live payment has been stored: with a discount it has its credit and the hidden link to it, brought up to
// date; without one it has neither.
void KeepDiscountCredit(Company& company, const TranKey& payment);

// The value that a payment must allocate: its amount and its discount.
double PaymentValue(Company& company, const TranKey& payment);

inline constexpr char kPaymentNotAllocated[] = "The payment has not been correctly allocated.";

// Posts a live payment that is allocated exactly to the supplier's ledger and aged balances, dated today, and
// finalises its discount credit with it.
bool FinaliseCreditorPayment(Company& company, int paymentNo);

// With its allocations and its discount credit. False when it is no longer live.
bool DeleteOpenSupplierPayment(Company& company, int paymentNo);

}  // namespace kovra
