#pragma once

// What goes with adding, changing and deleting an item, its shades and its messages.

#include <functional>

#include "kovra/procs/company.h"
#include "kovra/procs/company/datasets.h"

namespace kovra {

// Runs the `write` of a row of Stock. A new item never gets the id of an archived one.
void StoreItem(Company& company, CompanyTable& item, const std::function<void()>& write);

// After an item was saved: gives one without shades its first, with their opening ledger rows. Where shades stand for
// warehouses, it also adds those of warehouses that are newer than the item.
void ProvideShades(Company& company, int stockId);

// With its shades and their ledger rows. False, and nothing is deleted, when the item is in use.
bool DeleteItem(Company& company, int stockId);

// For a piece of this width and height in millimetres; 0 when either is missing.
double PiecesPerMetre(double width, double height);

// Why no new shade may have this name; empty when it may.
QString ObjectionToNewShade(Company& company, const ShadeKey& shade);

// After a shade was saved: opens its ledger if need be, and leaves no other shade of the item marked as current.
void SettleSavedShade(Company& company, const ShadeKey& shade);

// Swaps one of the item's messages with its neighbour, if it has one, and gives its line number afterwards.
int MoveStockMessage(Company& company, int stockId, int lineNo, Step direction);

}  // namespace kovra
