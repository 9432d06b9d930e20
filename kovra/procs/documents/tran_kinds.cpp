/*
 * Names and sorts document kinds by finding the DocumentKind a code belongs to, and for names also
 * the state it stands for.
 */
#include "kovra/procs/documents/tran_kinds.h"

#include "kovra/procs/documents/document_kinds.h"

namespace kovra {

QString ExpandedType(const QString& kind) {
    const DocumentKind* found = FindKind(kind);
    const KindState* state = found ? found->StateOf(kind) : nullptr;
    return state && state->name ? state->name : "Unknown Type";
}

QString ShortName(const QString& kind) {
    const DocumentKind* found = FindKind(kind);
    const KindState* state = found ? found->StateOf(kind) : nullptr;
    return state && state->shortName ? state->shortName : "";
}

// Kinds are compared by address, so each code that FindKind leads to this one object counts.
bool IsPurchaseOrder(const QString& kind) {
    return FindKind(kind) == &Kinds::PurchaseOrder;
}

bool IsCredit(const QString& kind) {
    const DocumentKind* found = FindKind(kind);
    return found == &Kinds::CustomerCredit || found == &Kinds::SupplierCredit;
}

}  // namespace kovra
