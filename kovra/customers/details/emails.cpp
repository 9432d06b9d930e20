// A customer's e-mail addresses by what they are used for, and which documents are e-mailed to the customer by
// themselves.
// Not on the enquiry frame: the addresses are typed into the grid.

#include "kovra/common/kovra_window.h"
#include "kovra/customers/details/details.h"
#include "kovra/customers/records/records.h"

namespace kovra {
namespace {

// These texts are stored in the rows as well as shown, so changing one leaves rows saved under the
// old text without a matching choice.
const QStringList kUses{"Colour Selection", "Estimate", "Order", "Invoice", "Credit", "Receipt", "Monthly Account"};

Choices Uses() {
    Choices choices;
    for (const QString& use : kUses)
        choices.push_back({use, use});
    return choices;
}

class Emails : public KovraWindow {
public:
    // The check on posting is attached before StartRowsOnEntry, which may append a row at once.
    // ShowState is called once at the end because the buttons must be right before the customer's
    // first change of state.
    Emails(Office& office, int debtorId)
        : KovraWindow(office, Windows::CustomerEmails.name, "Customer Emails"),
          tCustomer(Table(Debtors)),
          tEmails(DetailTable(DebtorEmails.iUsedFor, tCustomer, Debtors.DebtorId)) {
        tCustomer.SetRange({debtorId});
        tEmails.BeforePost += [this] { CheckAddress(); };
        gEmails.Add(DebtorEmails.UsedFor, "Email Used For").SetChoices(Uses()).SetWidth(20);
        gEmails.Add(DebtorEmails.EMail, "EMail").SetGrows();
        gEmails.SetEditable({.inserting = true, .deleting = true});
        StartRowsOnEntry(gEmails, tEmails);
        tCustomer.OnStateChange += [this] { ShowState(); };
        BeforeClose += [this] { SaveOnClosing(); };
        Arrange();
        ShowState();
    }

private:
    // The check boxes are bound to the customer's record and not to the address rows, so Save and
    // Cancel sit in their group and act on that record alone.
    void Arrange() {
        Stack{
            Heading("Customer : " + tCustomer.Get(Debtors.Company)),
            gEmails,
            Group{"Auto Email Sending Settings",
                  Stack{
                      new CheckBox("cbAutoSendOrder",
                                   "When Converting An Estimate, Automatically Send The Order As An Email",
                                   tCustomer[Debtors.cbAutoSendOrder]),
                      new CheckBox("cbAutoSendInvoice",
                                   "When Finalising An Order, Automatically Send The Invoice As An Email",
                                   tCustomer[Debtors.cbAutoSendInvoice]),
                      new CheckBox("cbAutoSendCredit",
                                   "When Finalising A Credit, Automatically Send The Credit As An Email",
                                   tCustomer[Debtors.cbAutoSendCredit]),
                      Buttons{bSave, bCancel, Stretch},
                  }},
            Buttons{Stretch, CloseButton()},
        }
            .AttachTo(this);
        SetPreferredSize(680, 460);
    }

    // Runs at each change of state of the customer's record: ticking a box can start an edit,
    // which enables both buttons, and posting or cancelling it disables them.
    void ShowState() {
        bSave.setEnabled(tCustomer.Editing());
        bCancel.setEnabled(tCustomer.Editing());
    }

    // A row that is saved again is numbered after all the others, as a new one is.
    void CheckAddress() {
        if (tEmails.Get(DebtorEmails.UsedFor).isEmpty())
            gEmails.FindColumn("UsedFor")->Refuse("Please choose what the email address is used for.");
        // The address is trimmed for this test, so one made of spaces is refused like an empty
        // one.
        if (tEmails.Get(DebtorEmails.EMail).trimmed().isEmpty())
            gEmails.FindColumn("EMail")->Refuse("Please enter an email address.");
        // The last row of this customer gives the next number: after a last LineNo of 4 the row
        // gets 5, and a customer without rows starts at 1.
        const Records last = company_.Last(DebtorEmails, {tCustomer.Get(Debtors.DebtorId)});
        tEmails.Set(DebtorEmails.LineNo, last ? last.Get(DebtorEmails.LineNo) + 1 : 1);
    }

    // An address row that can't be posted, for example because CheckAddress refuses it, is dropped
    // so that the window can close. The settings are a separate record, and the user is asked
    // about them only if they are still being edited.
    void SaveOnClosing() {
        try {
            tEmails.CheckBrowseMode();
        } catch (const std::exception&) {
            tEmails.Cancel();
        }
        if (!tCustomer.Editing())
            return;
        if (Question("Save changes to the auto email sending settings?"))
            tCustomer.Post();
        else
            tCustomer.Cancel();
    }

    CompanyTable& tCustomer;
    CompanyTable& tEmails;
    Grid gEmails{"gEmails", tEmails};
    Button bSave{"bSave", "&Save", [this] { tCustomer.Post(); }};
    Button bCancel{"bCancel", "C&ancel", [this] { tCustomer.Cancel(); }};
};

}  // namespace

void RegisterCustomerEmails(WindowRegistry& registry) {
    // The caller waits in ShowModal until the window closes, and gets Nothing{} because the
    // window's work is done in the tables.
    registry.Add(Windows::CustomerEmails, [](Office& office, int debtorId) -> std::optional<Nothing> {
        Emails(office, debtorId).ShowModal();
        return Nothing{};
    });
}

}  // namespace kovra
