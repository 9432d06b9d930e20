#include "kovra/common/documents/document_editor.h"

#include "kovra/common/documents/document_commands.h"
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
    bDelete.Clicked += [this] {
        if (!document_.IsStored()) {
            const QString& unchosen = document_.policy.deletion.unchosen;
            Stop(unchosen.isEmpty() ? document_.ANoun() + " must first be chosen to delete." : unchosen);
        }
        Delete();
    };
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

// A header without its number or its account is abandoned.
void DocumentEditor::Settle() {
    lines_.CheckDetailStatus();
    if (document_.Key().no == 0 || !document_.HasAccount())
        return tTran.Cancel();
    document_.SaveHeader();
    CorrectTotals(company_, document_.Key());
}

void DocumentEditor::RequireDocumentTo(const QString& verb) {
    if (document_.Key().no == 0)
        Stop(document_.ANoun() + " must first be chosen to " + verb + '.');
    if (!document_.HasAccount())
        Stop(QString("A %1 must first be chosen to %2.").arg(document_.policy.Side().noun, verb));
}

bool DocumentEditor::ConfirmDelete() {
    const QString& question = document_.policy.deletion.question;
    if (!question.isEmpty())
        return Question(question.arg(document_.Key().no));
    return Question(
        QString("Are you sure you want to delete %1 # %2 ?").arg(document_.policy.noun).arg(document_.Key().no));
}

void DocumentEditor::Delete() {
    const DeletePolicy& deletion = document_.policy.deletion;
    const TranKey document = document_.Key();
    if (deletion.releases)
        CheckDeletable(company_, document);
    if (!ConfirmDelete())
        return;
    Changes stamp;
    if (deletion.reason) {
        const std::optional<Changes> reason = deletion.reason(office_);
        if (!reason)
            Stop("Deletion canceled.");
        stamp = *reason;
    }
    for (const TableColumn<Date>* column : deletion.dated)
        stamp = stamp + Changes{{*column, Today()}};

    tDetail.Cancel();
    tTran.Cancel();
    const QString deletedKind = document_.policy.Facts().deleted.letters;
    try {
        if (deletion.releases)
            DeleteDocument(company_, document, deletedKind, stamp);
        else
            ChangeDocumentKind(company_, document, deletedKind, stamp);
    } catch (const std::exception&) {
        Information("An error occured during the deletion. " +
                    (deletion.outcome.isEmpty() ? "The " + document_.policy.noun + " has not been deleted."
                                                : deletion.outcome));
        throw;
    }
    document_.Refresh();
    StartingPoint().Focus();
}

void DocumentEditor::Finalise(const FinalisePolicy& finalise) {
    RequireDocumentTo(finalise.verb);
    document_.Run(finalise.beforeSave);
    const TranKey live = SavedKey(document_);
    document_.Run(finalise.checks);

    const PostingDate when = finalise.postingDate ? DebtorSystemDate(company_, true) : PostingDate{Today()};
    if (!Question(finalise.question.contains("%1") ? finalise.question.arg(live.no) : finalise.question))
        return;
    const bool posted = finalise.post(company_, live, when);
    document_.Refresh();
    if (!posted)
        return;
    StartNew();
    FollowUp(finalise, live);
}

TranKey DocumentEditor::ResultOf(const TranKey& live) {
    if (company_.Exists(Tran, live))
        return live;
    const DocumentKind& kind = document_.policy.Facts();
    return {live.no, kind.final.letters ? kind.final.letters : kind.becomes};
}

void DocumentEditor::FollowUp(const FinalisePolicy& finalise, const TranKey& live) {
    const TranKey result = ResultOf(live);
    if (finalise.mail.print)
        EmailOnFinalise(company_, *finalise.mail.print, result, finalise.mail.usedFor, finalise.mail.setting);
    for (const FinalisePolicy::Print& print : finalise.prints)
        PrintOnFinalise(company_, *print.print, result, *print.wanted);
    if (finalise.open.window && result != live)
        OpenOnFinalise(office_, *finalise.open.window, result, *finalise.open.setting, finalise.open.question);
}

}  // namespace kovra
