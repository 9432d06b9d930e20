#pragma once

#include "kovra/procs/documents/document_entry.h"

namespace kovra {

// Which checks of an order come with those of its customer.
struct InvoicingChecks {
    bool holdingItem = true;  // no line has the system's holding product
    // Where the customer must be. An order finalised in part asks it of what was picked, once that has been valued.
    bool paidInFull = true;
};

// Whether a line of the document has the system's holding product.
bool HoldingItemInUse(Company& company, const TranKey& document);

// Whether the customer of a stored order may have it invoiced: not in query, no holding item on it, within the credit
// limit with the order's `total`, and paid in full where the customer must be. Otherwise the user is told why through
// the company's prompts, and it gives false.
bool OrderMayBeInvoiced(Company& company, const TranKey& order, double total, InvoicingChecks checks = {});

// Where the company enforces credit limits and the customer has one: false, after telling the user, when the customer's
// outstanding balance with `total` would pass the limit. Both sides are taken to the cent, so a total that brings the
// balance to the limit exactly is let through.
bool OrderWithinCreditLimit(Company& company, int debtorId, double total);

// Where the customer must pay in full before invoicing: false, after telling the user, while anything of the order is
// owing.
bool OrderPaidAsRequired(Company& company, const TranKey& order);

// Where the company asks for it: false, after telling the user, while an item line still has the default shade.
bool OrderHasChosenShades(Company& company, const TranKey& order);

// Of an order finalised in part, as the user has entered what was picked --------------------------------------------

// Stops where the order has no branch, which is set in the order's own window.
void RequireBranchToFinaliseInPart(const DocumentEntry& entry);
// Stops until some line, the one in edit as it stands, has a quantity picked.
void RequireSomethingPicked(const DocumentEntry& entry);
// Where the company has warehouses: stops at a picked item without a location, naming it, and asks before going on
// where a location holds less than was picked. False where the user does not go on.
bool PickedFromLocations(Company& company, const TranKey& order);

}  // namespace kovra
