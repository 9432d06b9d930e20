#pragma once

// The postings of money on a customer's account. All follow posting_frame.h.

#include <optional>

#include "kovra/posting/posting_frame.h"
#include "kovra/procs/accounts/periods.h"

namespace kovra {

// Posts a receipt with its discount and allocations. With `overPaidBeyond`, the amount that the user has allocated, the
// excess becomes a credit adjustment, and the receipt is dated in the ledger's month whatever `when` says.
bool FinaliseDebtorPayment(Company& company, int tranNo, const PostingDate& when,
                           std::optional<double> overPaidBeyond = std::nullopt);

// These post a receipt that the caller has just stored as finalised, in a transaction around both, and allocate all of
// it: a deposit to an order, and a refund (whose Payment is negative) to a credit.
bool FinaliseDebtorOrderPayment(Company& company, int receiptNo, const TranKey& order, const PostingDate& when);
bool FinaliseRefundCheq(Company& company, int receiptNo, const TranKey& credit, const PostingDate& when);

// The ledger row is dated `when`; the adjustment's own date becomes its finalised date.
bool FinaliseDebtorAdjustment(Company& company, int tranNo, const PostingDate& when);

// Posts a debit and a credit adjustment of `amount`, and gives the number of the debit, which the receipt is to pay.
int AdjustOverPayment(Company& company, int debtorId, double amount);

}  // namespace kovra
