#include "kovra/customers/credits/credit_document.h"

#include "kovra/common/documents/document_commands.h"
#include "kovra/procs/accounts/allocations.h"

namespace kovra {

DocumentPolicy CreditPolicy(const DocumentKey& window, const QString& caption, const QString& kind) {
    using enum LineColumn;
    return {
        .window = window.name,
        .caption = caption,
        .kind = kind,
        .noun = "credit",
        .messageCaption = "Credit Message",
        .columns = {Product, Shade, WhLocation, DefUnit, Description, Size, Discount, Price, PriceInc, Unit, Qty, Tax,
                    Nett, NettInc},
        .totalCaption = "Credit Total",
    };
}

void RefundCredit(Document& credit) {
    if (LeftOwing(credit.company, SavedKey(credit)) <= 0)
        Stop("This credit has been fully allocated. A credit refund cannot be raised.");
    AskAbout(credit, Windows::Refund);
}

}  // namespace kovra
