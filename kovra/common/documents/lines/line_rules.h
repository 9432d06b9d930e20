#pragma once

#include "kovra/common/documents/document_policy.h"

// The steps that a LinePolicy is made of: the checks and defaults of kovra/procs/documents/line_checks.h, run on the
// document that a window has open. A text line passes every check of shade, unit, quantity and stock.
namespace kovra::LineRules {

// For onNew
void DefaultWarehouse(Document& document);

// For beforeSave
void RequireProduct(Document& document);
Rule RequireShade(const QString& message = "A Shade must be chosen.");
Rule RequireExistingShade(const QString& message);
void RequireDescription(Document& document);
void RequireUnit(Document& document);
void RequireQty(Document& document);

// Each of these three clears the location where the company has no warehouses.
void RequireExistingLocation(Document& document);
void RequireItemInLocation(Document& document);
void OfferToAddItemToLocation(Document& document);

// These ask, where the user wants them to, and end the save silently on No.
void QueryPriceBelowCost(Document& document);
void QueryShortStock(Document& document);
// Asks both about each line that a copy of the document would have, since the copying itself may ask nothing.
void QueryLinesOfCopy(Document& document);

}  // namespace kovra::LineRules
