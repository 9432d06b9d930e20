#pragma once

#include <optional>

#include "kovra/procs/documents/document_entry.h"

// The checks and defaults of a document's line. A text line passes every check of shade, unit, quantity and stock.
// They ask the user through the company's prompts, and refuse by throwing (refusals.h).
namespace kovra::LineChecks {

// When a line is new
void DefaultWarehouse(const DocumentEntry& entry);

// Before it is saved
void RequireProduct(const DocumentEntry& entry);
void RequireShade(const DocumentEntry& entry, const QString& message);
void RequireExistingShade(const DocumentEntry& entry, const QString& message);
void RequireDescription(const DocumentEntry& entry);
void RequireUnit(const DocumentEntry& entry);
void RequireQty(const DocumentEntry& entry);

// Each of these three clears the location where the company has no warehouses.
void RequireExistingLocation(const DocumentEntry& entry);
void RequireItemInLocation(const DocumentEntry& entry);
void OfferToAddItemToLocation(const DocumentEntry& entry);

// These ask, where the user wants them to, and end the save silently on No.
void QueryPriceBelowCost(const DocumentEntry& entry);
void QueryShortStock(const DocumentEntry& entry);
// Asks both about each line that a copy of the document would have, since the copying itself may ask nothing.
void QueryLinesOfCopy(const DocumentEntry& entry);

}  // namespace kovra::LineChecks

namespace kovra {

// The customer's warning, which may be empty, when a piece of the item is larger than allowed in that part of a room.
std::optional<QString> CustSpecNotOk(Company& company, int debtorId, int roomLocationId, int stockId);

}  // namespace kovra
