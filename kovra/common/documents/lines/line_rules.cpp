/*
 * Gives the checks of LineChecks the form in which a policy can hold them: something that is
 * called with the open document. Each one hands on document.Entry() and adds no logic, so the
 * conditions and their messages are to be changed in LineChecks. The plain rules are functions
 * used directly, while the two that need a message are factories that return a closure.
 */
#include "kovra/common/documents/lines/line_rules.h"

#include "kovra/common/documents/document.h"
#include "kovra/procs/documents/line_checks.h"

namespace kovra::LineRules {

void DefaultWarehouse(Document& document) {
    LineChecks::DefaultWarehouse(document.Entry());
}

void RequireProduct(Document& document) {
    LineChecks::RequireProduct(document.Entry());
}

void RequireDescription(Document& document) {
    LineChecks::RequireDescription(document.Entry());
}

void RequireUnit(Document& document) {
    LineChecks::RequireUnit(document.Entry());
}

void RequireQty(Document& document) {
    LineChecks::RequireQty(document.Entry());
}

void RequireExistingLocation(Document& document) {
    LineChecks::RequireExistingLocation(document.Entry());
}

void RequireItemInLocation(Document& document) {
    LineChecks::RequireItemInLocation(document.Entry());
}

void OfferToAddItemToLocation(Document& document) {
    LineChecks::OfferToAddItemToLocation(document.Entry());
}

void QueryPriceBelowCost(Document& document) {
    LineChecks::QueryPriceBelowCost(document.Entry());
}

void QueryShortStock(Document& document) {
    LineChecks::QueryShortStock(document.Entry());
}

void QueryLinesOfCopy(Document& document) {
    LineChecks::QueryLinesOfCopy(document.Entry());
}

Rule RequireShade(const QString& message) {
    // The message is captured by value because the rule is run long after this call, when a
    // default argument's temporary would be gone.
    return [message](Document& document) { LineChecks::RequireShade(document.Entry(), message); };
}

Rule RequireExistingShade(const QString& message) {
    return [message](Document& document) { LineChecks::RequireExistingShade(document.Entry(), message); };
}

}  // namespace kovra::LineRules
