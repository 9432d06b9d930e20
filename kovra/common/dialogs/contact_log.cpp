/*
 * Edits the DebtorContact rows of one owner and one contact type in a modal window. The table is a
 * detail of `owners`, so it goes by that dataset's current row, from which the company and phone
 * above the grid come too. ShowContactLog returns once the window is closed.
 */
#include "kovra/common/dialogs/contact_log.h"

#include "kovra/common/kovra_window.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

class ContactLog : public KovraWindow {
public:
    ContactLog(Office& office, const ContactLogKind& kind, Dataset& owners, const Column<int>& ownerId)
        : KovraWindow(office, kind.name, kind.caption), tContact(DetailTable(DebtorContact, owners, ownerId)) {
        FilterRows(tContact, {Equals("ContactType", kind.contactType)});
        // New rows take the type that the filter asks for; without it they would not belong to
        // this log.
        tContact.OnNewRecord += [this, kind] { tContact.Set(DebtorContact.ContactType, kind.contactType); };
        // Settles an edit still open in the table before the window goes away.
        BeforeClose += [this] { tContact.CheckBrowseMode(); };

        gContact.SetEditable({.inserting = true, .deleting = true});
        gContact.Add(DebtorContact.ContactDate, "Date");
        gContact.Add(DebtorContact.ContactTime, "Time").SetFormat("hh:nn");
        gContact.Add(DebtorContact.Contact);
        gContact.Add(DebtorContact.Remarks);
        gContact.Add(DebtorContact.PayDate);
        gContact.Add(DebtorContact.Action);
        // In an empty log, entering the grid starts a record at once, so the user can type without
        // inserting one.
        gContact.Enter += [this] {
            if (tContact.IsEmpty())
                tContact.Append();
        };
        pmGrid.Add("pmCustomise", "Customise Columns", [this] { gContact.ChooseColumns(); });
        pmGrid.PopUpOn(gContact);
        RememberLayout(gContact);

        Stack{
            Form{{"Company", Shown(owners[Debtors.Company]), "Phone", Shown(owners[Debtors.Phone])}},
            gContact,
            Buttons{"Click \"Insert\" to start a new contact record", Stretch, CloseButton()},
        }
            .AttachTo(this);
        SetPreferredSize(820, 400);
    }

private:
    CompanyTable& tContact;
    Grid gContact{"gContact", tContact};
    Menu pmGrid;
};

}  // namespace

void ShowContactLog(Office& office, const ContactLogKind& kind, Dataset& owners, const Column<int>& ownerId) {
    ContactLog(office, kind, owners, ownerId).ShowModal();
}

}  // namespace kovra
