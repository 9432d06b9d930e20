/*
 * Gives the credit windows their common policy, and a refund that goes by the saved credit and is
 * refused when LeftOwing gives zero or less.
 */
#include "kovra/customers/credits/credit_document.h"

#include "kovra/common/documents/document_commands.h"
#include "kovra/procs/accounts/allocations.h"

namespace kovra {

DocumentPolicy CreditPolicy(const DocumentKey& window, const QString& caption, const QString& kind) {
    return CreditBasics(window, caption, kind, true);
}

void RefundCredit(Document& credit) {
    if (LeftOwing(credit.company, SavedKey(credit)) <= 0)
        Stop("This credit has been fully allocated. A credit refund cannot be raised.");
    AskAbout(credit, Windows::Refund);
}

}  // namespace kovra
