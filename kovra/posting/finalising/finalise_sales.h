#pragma once

// The postings of documents that sell or take back goods. All follow posting_frame.h, and keep the document's number.
// The posting date is as a rule DebtorSystemDate's.

#include "kovra/posting/posting_frame.h"
#include "kovra/procs/accounts/periods.h"

namespace kovra {

// Turns an estimate or a web portal order into an order of today, and reserves its stock.
bool ConvertEstimate(Company& company, const TranKey& estimate);

enum class Supplied {
    Everything,
    AsMarked,  // the lines' QtySupp and DefQtySupp; the rest stays reserved, for the caller's back order
};
// Turns an order into an invoice: takes its goods out of stock and charges its stored total to the customer.
bool FinaliseOrder(Company& company, int tranNo, const PostingDate& when, Supplied supplied = Supplied::Everything);

// Takes a credit's goods back into stock and its total off the customer's account.
bool FinaliseDebtorCredit(Company& company, int tranNo, const PostingDate& when);

// Closes a problem costing, which moves neither stock nor money.
bool FinaliseProblemCosting(Company& company, int tranNo);

}  // namespace kovra
