#include "kovra/common/documents/document_commands.h"
#include "kovra/posting/accounts/allocating.h"
#include "kovra/suppliers/credits/credits.h"
#include "kovra/suppliers/suppliers.h"

namespace kovra {

DocumentPolicy SupplierCreditPolicy(const DocumentKey& window, const QString& caption, const QString& kind) {
    using enum LineColumn;
    return {
        .window = window.name,
        .caption = caption,
        .kind = kind,
        .noun = "credit",
        .messageCaption = "Credit Message",
        .columns = {Product, Shade, WhLocation, DefUnit, Description, Size, Price, PriceInc, Unit, Qty, Tax, Nett,
                    NettInc},
        .totalCaption = "Credit Total",
    };
}

void AllocateSupplierCredit(Document& credit) {
    if (credit.Key().no == 0)
        Stop("A credit must first be chosen to check allocations.");
    if (credit.AccountId() == 0)
        Stop("A supplier must first be chosen to check allocations.");
    const TranKey key = credit.Key();
    credit.office.Ask(Windows::SupplierAllocation,
                      {key, credit.AccountId(), credit.company.Lookup(Tran.TranTotal, key)});
    credit.Refresh();
}

void RegisterSupplierCredits(WindowRegistry& registry) {
    RegisterSupplierCreditEditor(registry);
    RegisterSupplierCreditViewer(registry);
}

}  // namespace kovra
