#pragma once

// An allocation says that part of one document, the payer, settles part of another. Whatever writes allocations here
// does so in one transaction, and keeps Tran.FullyPaid right.

#include "kovra/procs/accounts/periods.h"
#include "kovra/procs/company.h"

namespace kovra {

// The document that a row of Allocation pays; TranKeyOf gives the payer.
TranKey PaidDocumentOf(const Dataset& allocation);

// How an allocation between these kinds counts towards settling the document that it is made to: 1 or -1.
int SignOfSettlement(const QString& payer, const QString& paid);

// What the document has allocated to others.
double AllocatedAmount(Company& company, const TranKey& payer, bool useHidden);
// What is still open of `tranTotal`; a total of 0 stands for the stored one.
double LeftOwing(Company& company, const TranKey& document, double tranTotal = 0);
// What the allocations to and from the document settle of it, as LeftOwing counts them.
double SettledAmount(Company& company, const TranKey& document);
double PaidSoFar(Company& company, const TranKey& document);
void WriteFullyPaid(Company& company, const TranKey& document);

// Whether anything, or a finalised receipt, payment or credit, is allocated to the document.
bool AllocationsExist(Company& company, const TranKey& document);
bool FinalisedAllocationsExist(Company& company, const TranKey& document);
bool ReceiptHasNoAllocations(Company& company, const TranKey& payer);
// Whether an allocation is made to the document or from it.
bool IsLinked(Company& company, const TranKey& document);

// The two documents must not be linked yet.
void AddAllocation(Company& company, const TranKey& payer, const TranKey& paid, double amount, bool hide = false);

// Replaces the payer's visible allocations by spreading `amount` over the account's open documents of the period,
// oldest first. An open customer credit is taken up and adds to what there is to spread.
void AutoFillAllocation(Company& company, const AccountSide& side, int accountId, const TranKey& payer,
                        AllocPeriod period, double amount);

// After part of an order has become an invoice: moves what is allocated beyond its total, latest first, to the back
// order.
void BalanceAllocations(Company& company, int invoiceNo, int backOrderNo);

// Removes what the document allocates; and that together with what is allocated to it.
void DeleteAllocations(Company& company, const TranKey& payer);
void DeleteAllocationLinks(Company& company, const TranKey& document);

}  // namespace kovra
