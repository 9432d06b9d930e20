/*
 * Carries out the commands of document windows: printing, mailing, deleting, allocating and the
 * checks before finalising. Most go through SavedKey, which insists on an account, saves the
 * document and gives the key that the printing, mailing or dialog call then works from. A command
 * whose dialog or print may alter the stored document refreshes it afterwards. Stop ends a command
 * with a message, where possible at the field to be put right. EmailOnFinalise, OpenOnFinalise and
 * DeleteAfterAsking take a key and no Document, so they need no open window.
 */
#include "kovra/common/documents/document_commands.h"

#include "kovra/posting/accounts/allocating.h"
#include "kovra/posting/documents/document_changes.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/procs/documents/order_checks.h"
#include "kovra/procs/lookups.h"
#include "platform/core/clock.h"
#include "platform/forms/window/guard.h"
#include "platform/forms/window/prompts.h"

namespace kovra {
namespace {

// The values of the AutoOpen settings that open anything.
constexpr int kAskToOpen = 1;
constexpr int kAlwaysOpen = 2;

QString NoAddress(const QString& who, const QString& noun) {
    return QString("The %1 in this %2 does not have an email address entered.").arg(who, noun);
}

// Kinds of no side pass, since HasAccount is true for them.
void RequireAccount(Document& document) {
    if (!document.HasAccount())
        Stop(document.tTran[Tran.DebCredId], QString("A %1 must be chosen.").arg(document.policy.Side().noun));
}

}  // namespace

// Save throws if the document has gone, so a key that is returned belongs to a document that was
// there just after saving.
TranKey SavedKey(Document& document) {
    RequireAccount(document);
    document.Save();
    return document.Key();
}

// Number 0 means that no document is current. With the noun "invoice" and the verb "print" it says
// "An invoice must first be chosen to print."
void RequireDocumentTo(Document& document, const QString& verb) {
    if (document.Key().no == 0)
        Stop(document.ANoun() + " must first be chosen to " + verb + '.');
    if (!document.HasAccount())
        Stop(QString("A %1 must first be chosen to %2.").arg(document.policy.Side().noun, verb));
}

void Print(Document& document, const PrintKind& print) {
    PrintFromButton(document.company, print, SavedKey(document));
    // Printing can change the stored header, which the window would otherwise go on showing as it
    // was.
    document.Refresh();
}

void SaveAsPDF(Document& document, const PrintKind& print) {
    SaveDocumentAsPDF(document.company, print, SavedKey(document));
}

void EmailToCustomer(Document& document, const PrintKind& print, const QString& usedFor) {
    // Saved before the address is looked up, so that the lookup uses the account as stored.
    // EmailToCustomerAt saves again for callers that come to it directly.
    SavedKey(document);
    EmailToCustomerAt(document, print, GetDebtorEmail(document.company, document.AccountId(), usedFor));
}

void EmailToCustomerAt(Document& document, const PrintKind& print, const QString& address) {
    const TranKey key = SavedKey(document);
    if (address.isEmpty())
        Stop(document.tTran[Tran.DebCredId], NoAddress("customer", document.policy.noun));
    EMailDocument(document.company, print, key, address);
}

void EmailToClient(Document& document, const PrintKind& print) {
    // SavedKey makes this check too; made here, it reports a missing account before a missing
    // client.
    RequireAccount(document);
    const int clientId = document.tTran.Get(Tran.ClientId);
    if (clientId == 0)
        Stop(document.tTran[Tran.ClientId], "Please choose a client first.");
    const TranKey key = SavedKey(document);
    const QString address = document.company.Lookup(Clients.EMail, {clientId});
    if (address.isEmpty())
        Stop(document.tTran[Tran.ClientId], NoAddress("client", document.policy.noun));
    EMailDocument(document.company, print, key, address, Recipient::Client);
}

void EmailToSupplier(Document& document, const PrintKind& print) {
    const TranKey key = SavedKey(document);
    const QString address = document.company.Lookup(Creditors.EMail, {document.AccountId()});
    if (address.isEmpty())
        Stop(document.tTran[Tran.DebCredId], NoAddress("supplier", document.policy.noun));
    EMailDocument(document.company, print, key, address);
}

void EmailOnFinalise(Company& company, const PrintKind& print, const TranKey& finalised, const QString& usedFor,
                     const TableColumn<bool>* setting) {
    Guard([&] {
        const int debtorId = company.Lookup(Tran.DebCredId, finalised);
        // A `setting` that is passed decides alone, and the customer's own preference is then not
        // looked at.
        if (setting ? !company.Setting(*setting) : !AutoSendEmail(company, debtorId, usedFor))
            return;
        const QString address = GetDebtorEmail(company, debtorId, usedFor);
        if (address.isEmpty())
            Stop(NoAddress("customer", usedFor.toLower()));
        EMailDocument(company, print, finalised, address);
    });
}

void OpenOnFinalise(Office& office, const DocumentKey& window, const TranKey& finalised,
                    const TableColumn<int>& setting, const QString& question) {
    const int when = office.Books().Setting(setting);
    // The question is put only for kAskToOpen; a value that is neither constant opens nothing.
    if (when == kAlwaysOpen || (when == kAskToOpen && Question(question)))
        office.Open(window, finalised);
}

// Everything that can rule the deletion out is checked before the user is asked. With no wording
// in the policy, order 512 gives "Are you sure you want to delete order # 512 ?"; a policy's own
// question needs a place for the number.
bool DeleteAfterAsking(Office& office, const DeletePolicy& deletion, const QString& noun,
                       const std::optional<TranKey>& chosen, const std::function<void(const Changes& stamp)>& remove) {
    if (!chosen) {
        const QString aNoun = (QString("aeiou").contains(noun.front()) ? "An " : "A ") + noun;
        Stop(deletion.unchosen.isEmpty() ? aNoun + " must first be chosen to delete." : deletion.unchosen);
    }
    Company& company = office.Books();
    if (deletion.releases)
        CheckDeletable(company, *chosen);
    const QString question = deletion.question.isEmpty()
                                 ? QString("Are you sure you want to delete %1 # %2 ?").arg(noun).arg(chosen->no)
                                 : deletion.question.arg(chosen->no);
    if (!Question(question))
        return false;
    Changes stamp;
    if (deletion.reason) {
        const std::optional<Changes> reason = deletion.reason(office);
        // Giving no reason ends the command through Stop, whereas a No to the question returns
        // false.
        if (!reason)
            Stop("Deletion canceled.");
        stamp = *reason;
    }
    // Each of these columns gets today's date, added to whatever the reason has put in the stamp.
    for (const TableColumn<Date>* column : deletion.dated)
        stamp = stamp + Changes{{*column, Today()}};
    try {
        remove(stamp);
    } catch (const std::exception&) {
        Information("An error occured during the deletion. " +
                    (deletion.outcome.isEmpty() ? "The " + noun + " has not been deleted." : deletion.outcome));
        // Thrown on unchanged after the message, so the caller does not take the deletion as done.
        throw;
    }
    return true;
}

void AskAbout(Document& document, const DialogKey<TranKey>& dialog) {
    document.office.Ask(dialog, SavedKey(document));
    document.Refresh();
}

void ShowImages(Document& document) {
    // A braced list is evaluated from left to right, so the company name is read after the save.
    document.office.Ask(Windows::DocumentImages, {SavedKey(document), document.tTran.Get(Derived::Company)});
}

void Allocate(Document& document) {
    if (document.Key().no == 0)
        Stop(document.ANoun() + " must first be chosen to allocate.");
    // Tests the account itself and not HasAccount, which would let a kind of no side through.
    if (document.AccountId() == 0)
        Stop("A customer must first be chosen to allocate.");
    // Saved first, so that ValueToAllocate works from the stored document.
    const TranKey key = SavedKey(document);
    document.office.Ask(Windows::CustomerAllocation,
                        {key, document.AccountId(), ValueToAllocate(document.company, key)});
    document.Refresh();
}

// Looks the document up by its key and does not save, so a line still in edit is not taken into
// account.
void RefuseHoldingItem(Document& document) {
    if (HoldingItemInUse(document.company, document.Key()))
        Stop("The system holding product has been used in this " + document.policy.noun +
             ". This transaction cannot be finalised.\r\n\r\nPlease see your manager for more information.");
}

void RequireLocations(Document& document, Located lines) {
    if (const std::optional<int> lineNo = FirstLineWithoutLocation(document.company, document.Key(), lines)) {
        // Moves to the line first, because Stop points at the field of the current line.
        document.GoToLine(*lineNo);
        Stop(document.tDetail[Derived::WHLocation], "Please enter a warehouse location.");
    }
}

void CheckLocations(Document& document, const QString& question) {
    if (!document.company.Setting(System.UseWarehouse))
        return;
    // Missing locations stop the command before any shortage is looked for.
    RequireLocations(document, Located::Items);
    bool anyShort = false;
    for (const Records& line : document.company.Range(TranDetail, document.Key()))
        anyShort = anyShort || LocationIsShort(document.company, line);
    if (anyShort && !Question(question))
        throw Abort();
}

}  // namespace kovra
