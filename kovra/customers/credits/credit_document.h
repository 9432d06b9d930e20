#pragma once

#include "kovra/common/documents/document.h"

// What the editor and the viewer of credits have in common.
namespace kovra {

// Without rules of entry.
DocumentPolicy CreditPolicy(const DocumentKey& window, const QString& caption, const QString& kind);

// Pays out what is left of the credit, live or finalised.
void RefundCredit(Document& credit);

}  // namespace kovra
