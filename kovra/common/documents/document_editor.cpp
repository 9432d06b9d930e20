#include "kovra/common/documents/document_editor.h"

#include "kovra/common/documents/document_commands.h"
#include "kovra/common/documents/finalising.h"
#include "kovra/posting/documents/document_changes.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/procs/counters.h"
#include "platform/core/clock.h"

namespace kovra {

DocumentEditor::DocumentEditor(Office& office, DocumentPolicy policy, const std::optional<TranKey>& wanted)
    : DocumentWindow(office, std::move(policy), wanted) {
    document_.live = true;
    tTran.SetAutoEdit(true);
    tTran.OnNewRecord += [this] { StartHeader(); };
    tTran.BeforePost += [this] { CompleteHeader(); };
    // The lines carry the number too, so it is fixed once it is stored.
    document_.Changed += [this] { boxes_.eTranNo.setEnabled(ManualNumber() && !document_.IsStored()); };
    BeforeShow += [this] { DeleteOrphans(company_, document_.policy.kind); };
    BeforeClose += [this] { Settle(); };
    OfferItemUsage();

    const Right* deleteRight = document_.policy.deletion.right;
    bDelete.setEnabled(!deleteRight || May(*deleteRight));
    bDelete.Clicked += [this] { Delete(); };
    const Right* finaliseRight = document_.policy.finalise.right;
    bFinalise.setEnabled(!finaliseRight || May(*finaliseRight));
    bFinalise.Clicked += [this] {
        if (document_.policy.finalise.post)
            Finalise(document_.policy.finalise);
    };
    bUndo.SetCancels();
    sbUp.SetIcon("go-up").SetHint("Move the line up");
    sbDown.SetIcon("go-down").SetHint("Move the line down");
    topButtons_.insert(topButtons_.begin(), {bSave, bUndo, bDelete});
    lineButtons_.insert(lineButtons_.begin(), {sbUp, sbDown});
}

bool DocumentEditor::ManualNumber() const {
    const TableColumn<bool>* automatic = document_.policy.header.autoNumber;
    return automatic && !company_.Setting(*automatic);
}

QWidget* DocumentEditor::Place(const AnyColumn& column) {
    QWidget* box = boxes_.BoxOf(column);
    assert(box);
    return box;
}

Control& DocumentEditor::StartingPoint() {
    if (boxes_.eTranNo.isEnabled())
        return boxes_.eTranNo;
    if (!document_.HasAccount())
        return boxes_.eAccount;
    return bFind;
}

void DocumentEditor::StartHeader() {
    Apply({{Tran.TranType, document_.policy.kind}, {Tran.TranDate, Today()}}, tTran);
    document_.Run(document_.policy.header.onNew);
}

void DocumentEditor::CompleteHeader() {
    if (tTran.Inserting() && ManualNumber())
        CheckTypedNumber();
    document_.Run(document_.policy.header.beforeSave);
    if (document_.Key().no == 0)
        tTran.Set(Tran.TranNo, GetNextTranNo(company_, *document_.policy.Facts().counter));
    Apply(TotalsFor(company_, tTran), tTran);
}

void DocumentEditor::CheckTypedNumber() {
    RequireField(tTran[Tran.TranNo], document_.ANoun() + " number must be entered.");
    if (NumberIsTaken(company_, document_.Key()))
        RefuseField(tTran[Tran.TranNo], "This " + document_.policy.noun + " number has been used before.");
}

void DocumentEditor::StartNew() {
    tTran.Insert();
    StartingPoint().Focus();
}

// A new document that is dropped leaves a new one, as the window opened, rather than boxes with nothing behind them.
void DocumentEditor::Undo() {
    tDetail.Cancel();
    tTran.Cancel();
    if (tTran.IsEmpty())
        return StartNew();
    StartingPoint().Focus();
}

// A header without its number or its account is abandoned. A refused save of what the user typed keeps the window
// open with it, to be tried again or dropped; the check of the stored totals only makes sure of what is saved, so the
// window goes even where that fails, as when the company can no longer be read, and the failure is told.
void DocumentEditor::Settle() {
    lines_.CheckDetailStatus();
    if (document_.Key().no == 0 || !document_.HasAccount())
        return tTran.Cancel();
    document_.SaveHeader();
    Guard([this] { CorrectTotals(company_, document_.Key()); });
}

void DocumentEditor::Delete() {
    const DeletePolicy& deletion = document_.policy.deletion;
    const std::optional<TranKey> chosen = document_.IsStored() ? std::optional(document_.Key()) : std::nullopt;
    const QString deletedKind = document_.policy.Facts().deleted.letters;
    const bool deleted = DeleteAfterAsking(office_, deletion, document_.policy.noun, chosen, [&](const Changes& stamp) {
        tDetail.Cancel();
        tTran.Cancel();
        if (deletion.releases)
            DeleteDocument(company_, *chosen, deletedKind, stamp);
        else
            ChangeDocumentKind(company_, *chosen, deletedKind, stamp);
    });
    if (!deleted)
        return;
    document_.Refresh();
    StartingPoint().Focus();
}

void DocumentEditor::Finalise(const FinalisePolicy& finalise) {
    FinaliseDocument(document_, finalise, [this] { StartNew(); });
}

}  // namespace kovra
