#pragma once

#include "kovra/procs/documents/document_entry.h"
#include "kovra/schema/rights.h"

// The checks and defaults of a document's header. They tell and ask the user through the company's prompts, and refuse
// by throwing (refusals.h).
namespace kovra::HeaderChecks {

// When a header is new ------------------------------------------------------------------------------------------------

void RequiredToday(const DocumentEntry& entry);

// Before it is saved --------------------------------------------------------------------------------------------------

// Refuses while the field is empty or 0.
void Require(const DocumentEntry& entry, const AnyColumn& column, const QString& message);
void RequireClientIfForced(const DocumentEntry& entry);
void RequireOrderNoIfForced(const DocumentEntry& entry);
void RequireStaffIfCompulsory(const DocumentEntry& entry);
void RequireBranch(const DocumentEntry& entry);
// Before finalising: stops without the staff member who finalises, where staff are compulsory.
void RequireFinalisingStaff(const DocumentEntry& entry);
// Puts the account back and refuses, when it was changed although something has been allocated to the document.
void KeepAccountOncePaid(const DocumentEntry& entry, const QString& message);
// Fills an empty address with the client's or the customer's, where the company wants that.
void DefaultDeliveryAddress(const DocumentEntry& entry);

// When a box is left. They tell the user and put the value right, but do not refuse.
// -----------------------------------

void DropCustomerInQuery(const DocumentEntry& entry);
void DropCustomerOverLimit(const DocumentEntry& entry);  // where the company enforces credit limits
void WarnOfCreditLimit(const DocumentEntry& entry);      // where the user wants that
void OfferCustomersBranch(const DocumentEntry& entry);   // asks before it replaces one
// Fills an empty branch, where the company takes it from the customer ("D") or from the sales person ("S").
void DefaultBranchFrom(const DocumentEntry& entry, const char* source);
void DefaultSalesperson(const DocumentEntry& entry);
void DefaultFreight(const DocumentEntry& entry);
void DefaultClientAddress(const DocumentEntry& entry);
void WarnOfUsedOrderNo(const DocumentEntry& entry);
// Undoes a change to this column of a stored header, unless the user has the right.
void KeepWithout(const DocumentEntry& entry, const Right& right, const Column<int>& column, const QString& message);

}  // namespace kovra::HeaderChecks

namespace kovra {

// What the header checks read of the customer -------------------------------------------------------------------------

// The number of another document of the customer with this order number, in any case; 0 when there is none.
int DebtorOrderNoExists(Company& company, int debtorId, const QString& orderNo, int tranNo);
bool CustomerInQuery(Company& company, int debtorId);
bool ForceDebtorClientId(Company& company, int debtorId);
bool ForceDebtorsOrderNo(Company& company, int debtorId);

}  // namespace kovra
