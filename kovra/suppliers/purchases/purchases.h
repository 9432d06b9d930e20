#pragma once

#include "kovra/common/documents/document.h"
#include "kovra/common/documents/header/header_layout.h"

// What the windows on purchase orders share.
namespace kovra {

class LineGrid;

// The part of the policy that is the same for live and finalised ones.
DocumentPolicy PurchasePolicy(const char* window, const QString& caption, const char* kind);

// The header of the editor and of the viewer.
const HeaderLayout& PurchaseOrderHeader();

// Stops until the header has the number and the date of the supplier's invoice.
void RequireSupplierInvoice(Document& order);
// Where the company has warehouses, stops at the first item without a location, naming it.
void RequireReceivedLocations(Document& order);

// Hides every price and amount from a user who may not see costs.
void GuardCosts(Company& company, LineGrid& grid, QWidget& totals);

}  // namespace kovra
