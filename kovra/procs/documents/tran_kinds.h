#pragma once

#include <QString>

namespace kovra {

// What people call a kind of document; "Unknown Type" for any other text.
QString ExpandedType(const QString& kind);
// Its short name, as allocations call the paying and the paid document: "Invoice", "Credit", "Payment"; empty for a
// kind that has none.
QString ShortName(const QString& kind);

// Whether live, finalised or deleted.
bool IsPurchaseOrder(const QString& kind);
bool IsCredit(const QString& kind);  // of a customer or a supplier

}  // namespace kovra
