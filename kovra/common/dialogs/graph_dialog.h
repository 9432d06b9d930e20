#pragma once

#include <QString>

#include "platform/dataset/dataset.h"

namespace kovra {

enum class GraphKind { DebtorFin, CreditorFin };

// Charts a customer's monthly sales or a supplier's monthly purchases. `months` has a row for each, in order, with the
// fields TotSales and GraphLabel; it is not moved.
void ShowGraph(GraphKind kind, int accountId, const QString& accountName, platform::Dataset& months);

}  // namespace kovra
