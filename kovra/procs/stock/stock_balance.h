#pragma once

// What a shade holds, InStock + OnHold, must equal the balance of its last ledger row and, where warehouses are used,
// the sum of its locations.

#include "kovra/procs/company.h"

namespace kovra {

// The TransType of a ledger row whose Qty is a count, from which the running balance starts anew.
inline constexpr char kStockTakeRow[] = "StockTake";

double LedgerBalance(Company& company, const ShadeKey& shade);

// Each tells the user what is out of balance.
enum class Finalising { Before, After };
bool TransactionStockInBalance(Company& company, const TranKey& document, Finalising when);
bool StockItemInBalance(Company& company, const ShadeKey& shade, Finalising when);

// Works out the shade's running balances again from the first row of `date`, or from its first row of all when there is
// none of that date. The very first row is taken as it stands.
void ReDoStockLedgerPartial(Company& company, const ShadeKey& shade, Date date);
// The same for the rows after the one that `ledger` stands on.
void CarryStockBalanceForward(Records& ledger);

}  // namespace kovra
