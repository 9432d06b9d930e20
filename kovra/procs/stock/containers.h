#pragma once

// A purchase line is tied to a container by its CogNo and by a CogLink that no other line ever has.

#include "kovra/procs/company.h"

namespace kovra {

inline constexpr char kContainerOpen[] = "O";
inline constexpr char kContainerCompleted[] = "C";

// Ties a line to the container, and unties one.
void UpdateTranDetailCog(Company& company, int cogNo, const TranKey& purchase, int lineNo);
void RemovePODetailCogNo(Company& company, int cogLink);

// Gives each tied line that lacks one its row of CogDetail.
void UpdateCogTransaction(Company& company, int cogNo);
// Makes the container's duty rows those of the manufacturers of its lines.
void UpdateCogManDuty(Company& company, int cogNo);

int GetProductFromCog(Company& company, int cogNo, int cogLink);  // -1 when no line is tied so
// Makes the landed cost the tied line's unit price. Its amounts, which are what the supplier is owed, stay.
void UpdatePoWithCog(Company& company, int cogNo, int cogLink, double cost);

// The open containers that carry lines of the purchase order, as "1, 12"; empty when there are none.
QString POHasOpenCog(Company& company, int purchaseNo);

}  // namespace kovra
