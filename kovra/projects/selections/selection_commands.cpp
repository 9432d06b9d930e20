// What is done with the whole selection: printing and mailing, deleting, copying, converting and restoring.

#include <QScopedValueRollback>

#include "kovra/common/documents/document_commands.h"
#include "kovra/common/printing/printer_choice.h"
#include "kovra/common/printing/prints.h"
#include "kovra/procs/documents/document_kinds.h"
#include "kovra/procs/lookups.h"
#include "kovra/procs/settings.h"
#include "kovra/projects/selections/selection_changes.h"
#include "kovra/projects/selections/selection_print.h"
#include "kovra/projects/selections/selection_window.h"

namespace kovra {

// The handlers run when their item is clicked, so builder prices and the state of the selection
// are read at that moment and not when the menu is built. ReadyToPrint stands in front of each
// print, mail and PDF: it hands over the key, and the printout is filled from the rows stored
// under it.
void SelectionWindow::AddPrintMenu() {
    const auto copies = [this] { return GetCopies(company_, System.CopiesColSel); };
    bPrint.SetHint("Print Colour Selection For Client");
    bPrint.Clicked += [this, copies] {
        PrintColourSel(company_, ReadyToPrint(), copies(), PriceType::ClientInc);
        tCSel.Refresh();
    };
    pmPrint.Add("pmPreview", "Pre&view", [this] {
        PreviewColourSel(company_, ReadyToPrint());
        tCSel.Refresh();
    });
    pmPrint.Add("pmPrintBuilders", "Print Colour Selection For Customer (Builder)", [this, copies] {
        PrintColourSel(company_, ReadyToPrint(), copies(), BuilderPrices(company_));
        tCSel.Refresh();
    });
    pmPrint.Add("pmEMailToDebtor", "EMail Colour Selection To Customer (Builder)", [this] { EmailToCustomer(); });
    pmPrint.Add("pmEMailToClient", "EMail Colour Selection To Client", [this] { EmailToClient(); });
    pmPrint.Add("pmSaveColourSelectionAsPDFForBuilder", "Save Colour Selection As PDF For Customer (Builder)",
                [this] { SaveColourSelAsPDF(company_, ReadyToPrint(), BuilderPrices(company_)); });
    pmPrint.Add("pmSaveColourSelectionAsAPDF", "Save Colour Selection As PDF For Client",
                [this] { SaveColourSelAsPDF(company_, ReadyToPrint(mode_.live), PriceType::ClientInc); });
    // The override loosens the check in ChooseProduct, whose button the line grid gets in live
    // mode alone, so it would have no effect in the other modes.
    if (mode_.live) {
        pmPrint.Add("pmCopyColourSelection", "Copy Colour Selection", [this] { Copy(); });
        pmPrint.Add("pmOverride", "Over-Ride Customer Specifications", [this] { Override(); });
    }
    bPrint.SetSplitMenu(pmPrint);
}

// Requires a customer, and saves what is in edit.
TranKey SelectionWindow::ReadyToPrint(bool focusCustomer) {
    if (tCSel.IsEmpty() || tCSel.Get(CSel.DebCredId) == 0) {
        if (focusCustomer)
            Stop(tCSel[CSel.DebCredId], "A customer must be chosen.");
        Stop("A customer must be chosen.");
    }
    // The printout is read from the tables by key, so a line or header still in edit would be
    // missing from it or show its old values.
    tDetail.CheckBrowseMode();
    if (tCSel.Editing())
        tCSel.Post();
    return Key();
}

void SelectionWindow::EmailToCustomer() {
    const TranKey selection = ReadyToPrint(mode_.live);
    const int debtorId = tCSel.Get(CSel.DebCredId);
    const QString address = mode_.live ? GetDebtorEmail(company_, debtorId, "Colour Selection")
                                       : company_.Lookup(Debtors.EMail, {debtorId});
    if (address.isEmpty()) {
        const QString reason = "The customer in this colour selection does not have an email address entered.";
        mode_.live ? Stop(tCSel[CSel.DebCredId], reason) : Stop(reason);
    }
    EMailColourSel(company_, selection, address, BuilderPrices(company_));
}

void SelectionWindow::EmailToClient() {
    const TranKey selection = ReadyToPrint(mode_.live);
    const int clientId = tCSel.Get(CSel.ClientId);
    // The two checks below count on Stop not coming back: otherwise a client number of 0 would go
    // on to the lookup, and an empty address on to the mail.
    const auto stop = [this](const QString& reason) { mode_.live ? Stop(tCSel[CSel.ClientId], reason) : Stop(reason); };
    if (clientId == 0)
        stop("There is no client on this colour selection.");
    const QString address = company_.Lookup(Clients.EMail, {clientId});
    if (address.isEmpty())
        stop("The client in this colour selection does not have an email address entered.");
    EMailColourSel(company_, selection, address, PriceType::ClientInc);
}

// As a document is deleted, though it keeps its own tables.
void SelectionWindow::Delete() {
    // A selection without a number, or one still being inserted, is handed over as no choice at
    // all, since it has no stored rows whose kind could change.
    const std::optional<TranKey> chosen = HasNumber() && !tCSel.Inserting() ? std::optional(Key()) : std::nullopt;
    const bool deleted =
        DeleteAfterAsking(office_, {.releases = false}, Kinds::ColourSelection.noun, chosen, [&](const Changes&) {
            // Edits are dropped first, the line before its header: the rows are about to take
            // another kind, and a later post would still be for the old one.
            tDetail.Cancel();
            tCSel.Cancel();
            // The rows are kept and take the letters of the deleted kind, which is why Restore can
            // bring the selection back by giving them the live letters again.
            ChangeSelectionKind(company_, *chosen, Kinds::ColourSelection.deleted.letters);
        });
    if (!deleted)
        return;
    tCSel.Refresh();
    CreateTabs();
}

// The copy is written in one transaction, and then waits in edit for its customer.
void SelectionWindow::Copy() {
    if (tCSel.IsEmpty() || tCSel.Get(CSel.DebCredId) == 0)
        Stop("Please choose a colour selection to copy.");
    // The copy is made from stored rows, so header changes still in edit have to be written before
    // it.
    if (tCSel.Editing())
        tCSel.Post();
    if (!Question("Copy this colour selection ?"))
        return;
    const TranKey source = Key();
    TranKey copy;
    {
        const WaitCursor busy;
        // While this is set LineSaved adds no message lines; those of the source are copied as
        // lines already and would otherwise come twice. The old value returns also when
        // CopySelection throws.
        const QScopedValueRollback copying(copying_, true);
        copy = CopySelection(company_, source, ManualNumber());
    }
    GoTo(copy);
    tCSel.Edit();
    // The customer is emptied in the edit only; the stored copy keeps the source's customer until
    // this edit is posted.
    tCSel.Set(CSel.DebCredId, 0);
    eDebtorId.Focus();
}

void SelectionWindow::Convert() {
    if (!Question("Convert this colour selection to an estimate ?"))
        return;
    // Line, room and then header are settled, because ConvertSelection gets just the key and works
    // on what is stored.
    tDetail.CheckBrowseMode();
    tCSelLoc.CheckBrowseMode();
    if (tCSel.Editing())
        tCSel.Post();
    if (!HasNumber())
        Stop("A colour selection must first be chosen to convert.");
    TranKey estimate;
    try {
        const WaitCursor busy;
        estimate = ConvertSelection(company_, Key());
    } catch (const std::exception&) {
        // A failed conversion has undone its own work, so the refresh shows the selection as it
        // was. The message is the same whatever the cause.
        tCSel.Refresh();
        throw VQ_Error("An error occured while converting the colour selection to an estimate.");
    }
    tCSel.Refresh();
    CreateTabs();
    OpenOnFinalise(office_, Windows::Estimate, estimate, System.AutoOpenEstimate, "View new estimate now ?");
}

void SelectionWindow::Restore() {
    if (!HasNumber())
        Stop("A colour selection first be chosen to restore.");
    // The key is taken once, before the question and the cancels, so that the number asked about
    // is the selection that changes kind.
    const TranKey selection = Key();
    if (!Question(mode_.restoreQuestion.arg(selection.no)))
        return;
    tDetail.Cancel();
    tCSel.Cancel();
    try {
        ChangeSelectionKind(company_, selection, Kinds::ColourSelection.live.letters);
    } catch (const std::exception&) {
        // The user is told first and the exception then goes on to the caller, which skips the
        // refresh and the new tabs below.
        Information("An error occured during the restore. The colour selection has not been restored.");
        throw;
    }
    tCSel.Refresh();
    CreateTabs();
}

}  // namespace kovra
