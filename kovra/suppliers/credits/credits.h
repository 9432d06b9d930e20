#pragma once

#include "kovra/common/documents/document.h"
#include "kovra/common/window_registry.h"

namespace kovra {

// The editor of live supplier credits and the viewer of finalised ones.
void RegisterSupplierCredits(WindowRegistry& registry);

void RegisterSupplierCreditEditor(WindowRegistry& registry);
void RegisterSupplierCreditViewer(WindowRegistry& registry);

// Without rules of entry.
DocumentPolicy SupplierCreditPolicy(const DocumentKey& window, const QString& caption, const QString& kind);

// Lets the credit take up the supplier's open purchase orders.
void AllocateSupplierCredit(Document& credit);

}  // namespace kovra
