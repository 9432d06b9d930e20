#pragma once

// Stock that moves without being sold or bought.

#include "kovra/posting/posting_frame.h"
#include "platform/core/clock.h"

namespace kovra {

struct StockAdjustment {
    ShadeKey shade;
    double qty = 0;  // signed, in the item's own unit
    int locationId = kNoLocation;
    QString comments;
    int slRef = 0;
    Time time = Now().TimePart();
};
// Changes the free stock, the location and the ledger, as a posting. The row of StockAdjust is the caller's to write.
bool FinaliseStockAdjustment(Company& company, const StockAdjustment& adjustment);

// The locations' sum stays: a source that holds too little, or nothing, goes below 0.
void TransferLocations(Company& company, const ShadeKey& shade, int fromLocationId, int toLocationId, double qty);

// Moves the goods of every line of an order to one location, points the lines there, and records it all as a finalised
// transfer, whose number it gives. Throws UserError when the order has gone.
int CreateOrderTransfer(Company& company, const TranKey& order, int toLocationId);

}  // namespace kovra
