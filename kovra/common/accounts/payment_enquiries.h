#pragma once

// What has been paid: into one document, and by the receipts or payments of a stretch of time. Each serves both
// sides, told apart by a definition.

#include "kovra/common/lookups/lists.h"
#include "kovra/procs/accounts/account_side.h"

namespace kovra {

struct DocumentPaymentsDef {
    const char* window;
    const char* caption;
    const TableSchema& accounts;
    const char* numberLabel;
    const char* accountGroup;
    const char* documentGroup;
    const char* dateLabel;
    bool withBranch;
    const char* totalLabel;
    QStringList kinds;  // of the documents shown
    const char* payerCaption;
    const DocumentSearchKey& search;
    const char* searchType;
};
// A document, what is left owing on it, and the allocations paid into it; with a repair of its FullyPaid.
void RegisterDocumentPayments(WindowRegistry& registry, const DocumentPaymentsDef& enquiry);

struct PaymentsEnquiryDef {
    const char* window;
    const char* caption;
    const char* accountLabel;
    const char* accountBox;
    const ListDef& accounts;
    const TableColumn<QString>& accountName;
    const char* openKind;
    const char* finalKind;
    bool dateRange;  // a range with presets, else one day
    const char* dateCaption;
    const char* kindCaption;
    const char* numberCaption;
    const char* payerCaption;
};
// The receipts or payments of all accounts, or of one, in a stretch of time, each with its allocations.
void RegisterPaymentsEnquiry(WindowRegistry& registry, const PaymentsEnquiryDef& enquiry);

}  // namespace kovra
