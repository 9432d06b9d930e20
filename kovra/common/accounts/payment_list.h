#pragma once

// The list of a ledger's payments: customer receipts and supplier payments alike. An open payment can be deleted with
// its allocations; a finalised one only opened.

#include <optional>

#include "kovra/common/window_registry.h"
#include "kovra/procs/company.h"
#include "kovra/schema/tables.h"

namespace kovra {

struct PaymentListDef {
    const char* list;
    const char* caption;
    const char* openKind;
    const char* finalKind;
    const TableColumn<QString>& accountName;
    struct Captions {
        const char* number;
        const char* date;
        const char* account;
        const char* type;
        const char* discount;
        const char* amount;
    } columns;
    // The kind as a column "Type", else a tick "Fin." on a finalised one.
    bool kindShown;
    bool parentTranHidden;  // among the columns the user can bring out
    // Where not 0 the list opens on the payments of this many days, and "Load All" brings the rest.
    int daysListed;
    // The newest first, and the list opens on it; else in number order.
    bool newestFirst;
    // The one switch "Search With Filter", else a choice of filtering or highlighting.
    bool searchWithSwitch;

    const DialogKey<std::optional<TranKey>, int>& record;
    // Deletes an open payment with its allocations; false when it is no longer open.
    bool (*deleteOpen)(Company& company, int number);
    const char* finalised;  // the refusal
    // Sends the focused payment; null where the list has no "E&Mail".
    bool (*email)(Company& company, const Dataset& payment);
};

// `payments` must outlive the registry.
void RegisterPaymentList(WindowRegistry& registry, const PaymentListDef& payments);

}  // namespace kovra
