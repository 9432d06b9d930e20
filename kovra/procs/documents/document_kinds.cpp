/*
 * Looks up a document's letters in one table of pointers to the kinds. FindKind scans the table
 * through Has and StateOf, and BookingOf, ChargesOf and LifeOf build their answers on the kind it
 * returns, each with its own answer when it returns null.
 */
#include "kovra/procs/documents/document_kinds.h"

#include <algorithm>

namespace kovra {
namespace {

// A kind declared in Kinds but missing here is unknown to every lookup below.
constexpr const DocumentKind* kDocumentKinds[] = {
    &Kinds::Estimate,           &Kinds::PortalOrder,     &Kinds::Order,          &Kinds::CustomerCredit,
    &Kinds::CustomerAdjustment, &Kinds::Receipt,         &Kinds::PurchaseOrder,  &Kinds::SupplierCredit,
    &Kinds::SupplierAdjustment, &Kinds::SupplierPayment, &Kinds::StockTransfer,  &Kinds::MultipleTransfer,
    &Kinds::CompleteTransfer,   &Kinds::ColourSelection, &Kinds::ProblemCosting,
};

void AddStates(QStringList& letters, const DocumentKind& kind) {
    for (const KindState* state : {&kind.live, &kind.final, &kind.deleted}) {
        if (state->letters && !letters.contains(state->letters))
            letters.append(state->letters);
    }
}

}  // namespace

const KindState* DocumentKind::StateOf(const QString& letters) const {
    for (const KindState* state : {&live, &final, &deleted}) {
        // Null letters are skipped first, as comparing them with an empty string would match.
        if (state->letters && letters == state->letters)
            return state;
    }
    return nullptr;
}

bool DocumentKind::Has(const QString& letters) const {
    return StateOf(letters) != nullptr;
}

std::span<const DocumentKind* const> DocumentKinds() {
    return kDocumentKinds;
}

const DocumentKind* FindKind(const QString& letters) {
    const auto found =
        std::ranges::find_if(kDocumentKinds, [&](const DocumentKind* kind) { return kind->Has(letters); });
    return found != std::end(kDocumentKinds) ? *found : nullptr;
}

LineBooking BookingOf(const QString& letters) {
    const DocumentKind* kind = FindKind(letters);
    // An invoice finds the same kind as its order, but its letters are the final ones, so it books
    // Nothing.
    return kind && letters == kind->live.letters ? kind->booking : LineBooking::Nothing;
}

Charges ChargesOf(const QString& letters) {
    const DocumentKind* kind = FindKind(letters);
    return kind ? kind->charges : Charges::DeliveryAndDiscount;
}

QStringList LifeOf(const QString& letters) {
    const DocumentKind* kind = FindKind(letters);
    if (!kind)
        return {letters};
    QStringList life;
    for (const DocumentKind* other : kDocumentKinds) {
        // Compares text, not pointers. For an order this adds Estimate, which shares
        // NextInvoiceNo, but not PortalOrder, which becomes an order too and has no counter.
        const bool becomesIt = other->becomes && kind->live.letters == QString(other->becomes);
        if (other == kind || (becomesIt && other->counter == kind->counter))
            AddStates(life, *other);
    }
    if (const DocumentKind* next = kind->becomes ? FindKind(kind->becomes) : nullptr;
        next && next->counter == kind->counter)
        AddStates(life, *next);
    return life;
}

}  // namespace kovra
