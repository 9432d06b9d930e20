#pragma once

// What happens to a colour selection as a whole: its header in CSel, its rooms in CSelLoc, the lines of each room in
// CSelLocDetail and its pictures in TranImages, all under one (TranNo, TranType).
//
//  1. The four tables always agree on the kind: each change of kind moves them all in one transaction.
//  2. A line's number is unique within its room; a move swaps two numbers and never leaves the parking number behind.
//  3. Nothing here asks the user anything; a refusal throws VQ_Error with the message to show.

#include <optional>

#include "kovra/procs/company.h"
#include "kovra/schema/tables.h"

namespace kovra {

// The number under which a line waits while two lines swap theirs.
inline constexpr int kParkedLineNo = 9999;

// Why a header may not be stored as it stands, and which of its columns to put right; nothing when it may.
struct HeaderProblem {
    const AnyColumn* column;
    QString message;
};
std::optional<HeaderProblem> SelectionHeaderProblem(Company& company, const Dataset& header, bool manualNumber);

// The rooms, their lines and the pictures, then the header, take another kind. Throws when the selection has gone.
void ChangeSelectionKind(Company& company, const TranKey& selection, const QString& kind);

// A live copy under the next number: the header (less its loyalty account, job and supervisor), every room and every
// line with its number. The lines take their manufacturers afresh from the items. Throws before writing anything when
// the source is missing or its header may not be stored again; with numbers typed by hand a copy needs one first.
TranKey CopySelection(Company& company, const TranKey& source, bool manualNumber);

// Swaps the line's number with that of the line before or after it in the room, and gives the number the line now
// has. Without a neighbour nothing changes. Throws, leaving both as they were, when the room is already using the
// parking number.
int MoveSelectionLine(Company& company, const TranKey& selection, int roomId, int lineNo, Step direction);

// The item's message lines, after the room's last line, in the room location of the line that brought them.
void AddSelectionMessages(Company& company, const TranKey& selection, int roomId, int stockId, int roomLocationId);

// Turns the live selection into a live estimate under the next invoice number, and makes it finalised; one
// transaction, which leaves everything as it was when it fails.
TranKey ConvertSelection(Company& company, const TranKey& selection);

// The other side of a price pair, at the item's rate (that of text lines for a text line), to the cent.
double PartnerPrice(Company& company, int stockId, double price, bool priceIsInc);

}  // namespace kovra
