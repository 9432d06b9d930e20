#pragma once

#include "kovra/common/documents/document_policy.h"

// The steps that a HeaderPolicy is made of: the checks and defaults of kovra/procs/documents/header_checks.h, run on
// the document that a window has open.
namespace kovra::HeaderRules {

// For onNew -----------------------------------------------------------------------------------------------------------

void RequiredToday(Document& document);

// For beforeSave ------------------------------------------------------------------------------------------------------

// Refuses while the field is empty or 0.
Rule Require(const AnyColumn& column, const QString& message);
void RequireClientIfForced(Document& document);
void RequireOrderNoIfForced(Document& document);
void RequireStaffIfCompulsory(Document& document);
void RequireBranch(Document& document);
void RequireFinalisingStaff(Document& document);  // for FinalisePolicy's beforeSave
// Puts the account back and refuses, when it was changed although something has been allocated to the document.
Rule KeepAccountOncePaid(const QString& message);
// Fills an empty address with the client's or the customer's, where the company wants that.
void DefaultDeliveryAddress(Document& document);

// For the boxes. They tell the user and put the value right, but do not refuse. ---------------------------------------

void DropCustomerInQuery(Document& document);
void DropCustomerOverLimit(Document& document);  // where the company enforces credit limits
void WarnOfCreditLimit(Document& document);      // where the user wants that
void OfferCustomersBranch(Document& document);   // asks before it replaces one
// Fills an empty branch, where the company takes it from the customer ("D") or from the sales person ("S").
Rule DefaultBranchFrom(const char* source);
void DefaultSalesperson(Document& document);
void DefaultFreight(Document& document);
void DefaultClientAddress(Document& document);
void WarnOfUsedOrderNo(Document& document);
// Undoes a change to this column of a stored header, unless the user has the right.
Rule KeepWithout(const Right& right, const Column<int>& column, const QString& message);

}  // namespace kovra::HeaderRules
