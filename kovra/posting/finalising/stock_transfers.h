#pragma once

// Stock transfers between warehouse locations. A multiple transfer moves each line between locations of its own and
// leaves the shades' totals alone; a complete transfer empties one location into another through the shades. With
// System.TransfersToLedger each line also writes a "Transfer" row out and one in, so the ledger's sum stays.

#include "kovra/posting/posting_frame.h"

namespace kovra {

// Finalises a live transfer of either kind as one posting. It looks the transfer up inside its transaction, so a
// transfer that is no longer live (finalised at another workstation, or twice) is refused with a message and false.
bool FinaliseStockTransfer(Company& company, const TranKey& transfer);

// Makes the lines of a live complete transfer those of what the From location holds now, one line a shade at the
// quantity stored, all going to the To location. One transaction.
void FillCompleteTransfer(Company& company, const TranKey& transfer, int fromLocationId, int toLocationId);

}  // namespace kovra
