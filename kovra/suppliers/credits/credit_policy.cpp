/*
 * Holds what the editor and the viewer of supplier credits have in common: the basic policy, the
 * step into the allocation dialog, and the registration of both.
 */
#include "kovra/common/documents/document_commands.h"
#include "kovra/posting/accounts/allocating.h"
#include "kovra/suppliers/credits/credits.h"
#include "kovra/suppliers/suppliers.h"

namespace kovra {

DocumentPolicy SupplierCreditPolicy(const DocumentKey& window, const QString& caption, const QString& kind) {
    return CreditBasics(window, caption, kind, false);
}

void AllocateSupplierCredit(Document& credit) {
    if (credit.Key().no == 0)
        Stop("A credit must first be chosen to check allocations.");
    if (credit.AccountId() == 0)
        Stop("A supplier must first be chosen to check allocations.");
    const TranKey key = credit.Key();
    // The total is looked up by key and not read from the document's own table. The refresh
    // afterwards picks up what the dialog changed.
    credit.office.Ask(Windows::SupplierAllocation,
                      {key, credit.AccountId(), credit.company.Lookup(Tran.TranTotal, key)});
    credit.Refresh();
}

void RegisterSupplierCredits(WindowRegistry& registry) {
    RegisterSupplierCreditEditor(registry);
    RegisterSupplierCreditViewer(registry);
}

}  // namespace kovra
