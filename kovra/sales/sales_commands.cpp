/*
 * Carries out commands on a sales document: receipts, pallet labels, credits, purchase orders and
 * copies. Credits and purchase orders share CreateFromLines, and differ only in the dialog and the
 * wording.
 */
#include "kovra/sales/sales_commands.h"

#include "kovra/common/documents/document_commands.h"
#include "kovra/posting/documents/document_changes.h"
#include "kovra/procs/accounts/allocations.h"
#include "platform/forms/window/prompts.h"

namespace kovra {
namespace {

void CreateFromLines(Document& document, const DialogKey<TranKey>& dialog, const QString& what) {
    // Tested before SavedKey is called, so nothing is saved when no document is chosen. The lines
    // are then looked up under the saved key.
    if (document.Key().no == 0)
        Stop(document.tTran[Tran.DebCredId], document.ANoun() + " must be chosen.");
    if (!document.company.Exists(TranDetail, SavedKey(document)))
        Stop(QString("This %1 does not have any detail lines to create %2 with.").arg(document.policy.noun, what));
    AskAbout(document, dialog);
}

}  // namespace

void TakeReceipt(Document& document) {
    const TranKey key = SavedKey(document);
    document.office.Ask(Windows::OrderReceipt, key);
    // Runs however the receipt dialog ended, as its answer is not looked at. The refresh comes
    // last so that the window shows what was written.
    WriteFullyPaid(document.company, key);
    document.Refresh();
}

void PrintPalletLabels(Document& document) {
    const Dataset& header = document.tTran;
    document.office.Ask(
        Windows::PalletLabels,
        {header.Get(Tran.BranchId), GetDebtorDetails(document.company, document.AccountId(), header.Get(Tran.ClientId)),
         header.Get(Tran.DeliveryAddress)});
}

void CreateCredit(Document& document) {
    CreateFromLines(document, Windows::CreditFromDocument, "a credit");
}

void CreatePurchaseOrder(Document& document) {
    CreateFromLines(document, Windows::PurchaseFromDocument, "a purchase order");
}

void CopyToAnOrder(Document& document, const QString& question) {
    if (!Question(question))
        return;
    if (document.AccountId() == 0)
        Stop("Please choose an order to copy.");
    // The new key is dropped, so the window stays on the document that was copied, unlike
    // SalesEditor::Copy, which moves to the copy.
    CopyDocument(document.company, SavedKey(document));
    document.Refresh();
}

}  // namespace kovra
