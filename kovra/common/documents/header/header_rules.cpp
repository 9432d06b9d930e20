/*
 * Adapts the header checks, which work on a document's entry, to the form that a policy's rule
 * lists hold. Checks without settings of their own are plain functions taking the document; the
 * others are built here as closures that carry their column, message or right. Each fetches
 * Entry() when it runs, so one policy can serve any number of open documents.
 */
#include "kovra/common/documents/header/header_rules.h"

#include "kovra/common/documents/document.h"
#include "kovra/procs/documents/header_checks.h"

namespace kovra::HeaderRules {

void RequiredToday(Document& document) {
    HeaderChecks::RequiredToday(document.Entry());
}

void RequireClientIfForced(Document& document) {
    HeaderChecks::RequireClientIfForced(document.Entry());
}

void RequireOrderNoIfForced(Document& document) {
    HeaderChecks::RequireOrderNoIfForced(document.Entry());
}

void RequireStaffIfCompulsory(Document& document) {
    HeaderChecks::RequireStaffIfCompulsory(document.Entry());
}

void RequireBranch(Document& document) {
    HeaderChecks::RequireBranch(document.Entry());
}

void RequireFinalisingStaff(Document& document) {
    HeaderChecks::RequireFinalisingStaff(document.Entry());
}

void DefaultDeliveryAddress(Document& document) {
    HeaderChecks::DefaultDeliveryAddress(document.Entry());
}

void DropCustomerInQuery(Document& document) {
    HeaderChecks::DropCustomerInQuery(document.Entry());
}

void DropCustomerOverLimit(Document& document) {
    HeaderChecks::DropCustomerOverLimit(document.Entry());
}

void WarnOfCreditLimit(Document& document) {
    HeaderChecks::WarnOfCreditLimit(document.Entry());
}

void OfferCustomersBranch(Document& document) {
    HeaderChecks::OfferCustomersBranch(document.Entry());
}

void DefaultSalesperson(Document& document) {
    HeaderChecks::DefaultSalesperson(document.Entry());
}

void DefaultFreight(Document& document) {
    HeaderChecks::DefaultFreight(document.Entry());
}

void DefaultClientAddress(Document& document) {
    HeaderChecks::DefaultClientAddress(document.Entry());
}

void WarnOfUsedOrderNo(Document& document) {
    HeaderChecks::WarnOfUsedOrderNo(document.Entry());
}

// Column and message are copied into the rule, as it runs long after the arguments of this call
// are gone.
Rule Require(const AnyColumn& column, const QString& message) {
    return [column, message](Document& document) { HeaderChecks::Require(document.Entry(), column, message); };
}

Rule KeepAccountOncePaid(const QString& message) {
    return [message](Document& document) { HeaderChecks::KeepAccountOncePaid(document.Entry(), message); };
}

// Only the pointer is kept, not the text, so source has to outlive the rule, as a string literal
// does.
Rule DefaultBranchFrom(const char* source) {
    return [source](Document& document) { HeaderChecks::DefaultBranchFrom(document.Entry(), source); };
}

// The right is held by reference and must outlive the rule, so a temporary will not do; the column
// and message are copies.
Rule KeepWithout(const Right& right, const Column<int>& column, const QString& message) {
    return [&right, column, message](Document& document) {
        HeaderChecks::KeepWithout(document.Entry(), right, column, message);
    };
}

}  // namespace kovra::HeaderRules
