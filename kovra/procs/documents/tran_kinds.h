#pragma once

#include <QString>

namespace kovra {

// What people call a kind of document; "Unknown Type" for any other text.
QString ExpandedType(const QString& kind);

// Whether live, finalised or deleted.
bool IsPurchaseOrder(const QString& kind);
bool IsCredit(const QString& kind);  // of a customer or a supplier

}  // namespace kovra
