/*
 * Builds two windows over one customer row: a dialog that edits and stores it, and an enquiry that
 * shows it disabled. Both take contact fields, addresses and order rules from a shared base and
 * add their own terms and flags. In the dialog, handlers on BeforePost check the row and fill in
 * the digit-only phone numbers. Its two portal buttons save the row before they open their own
 * windows.
 */
#include <QRegularExpression>

#include "kovra/common/dialogs/account_forms.h"
#include "kovra/common/lookups/list_fields.h"
#include "kovra/customers/records/records.h"

namespace kovra {
namespace {

// Takes its argument by value, because QString::remove edits in place. "(02) 5550 1234" becomes
// "0255501234"; a leading + goes as well, and an empty number stays empty.
QString DigitsOf(QString number) {
    static const QRegularExpression others("[^0-9]");
    return number.remove(others);
}

// The parts that the record dialog and the record view lay out alike.
class CustomerForm : public RecordDialog {
protected:
    CustomerForm(Office& office, const QString& name, const QString& caption, const RecordArgs& args)
        : RecordDialog(office, name, caption, Debtors.Company, args) {
        SetPreferredSize(760, 0);
    }

    Stack Particulars() {
        return {
            Form{
                {"Company", Box(Debtors.Company), "ABN", Box(Debtors.ABN)},
                {"Surname", Box(Debtors.Surname), "First", Box(Debtors.First)},
                {"Phone", Box(Debtors.Phone), "Mobile", Box(Debtors.Mobile)},
                {"EMail", Box(Debtors.EMail), "Fax", Box(Debtors.Fax)},
            },
            AccountAddresses(*this),
        };
    }

    Stack OrderRules() {
        return {Check("Use Client Details", Debtors.UseClient), Check("Force Client Id Entry", Debtors.ForceClientId),
                Check("Full Payment Required Before Finalisation", Debtors.FullyPaidToFinalise)};
    }
};

class CustomerDialog : public CustomerForm {
public:
    CustomerDialog(Office& office, const RecordArgs& args)
        : CustomerForm(office, Windows::CustomerRecord.name, "Customer Maintenance", args) {
        ConnectSaving();
        bLogin.SetHint("Login details for web app portal");
        bWeb.SetHint("Choose manufacturers to display in\nthe web app for this customers.");
        ConnectPortalButton(bLogin, Windows::CustomerLogin.name,
                            [this] { office_.Ask(Windows::CustomerLogin, &tRecord); });
        // The manufacturers are stored by customer id in a table of their own, outside this row's
        // edit; the row is read again once that call returns.
        ConnectPortalButton(bWeb, Windows::CustomerManufacturers.name, [this] {
            office_.Ask(Windows::CustomerManufacturers, Result());
            tRecord.Refresh();
        });
        Arrange(Stack{Particulars(), Terms(), Flags()}, {bLogin, bWeb});
    }

private:
    LayoutItem Terms() {
        return Form{
            {"Account Type", new ComboBox("eAccountType", tRecord[Debtors.AccountType], AccountTypes()), "Cust Type",
             Lookup(Debtors.DebtorType, Lists::PriceTypes)},
            {"Group", Lookup(Debtors.DebtorCodeId, Lists::CustomerGroups)->OfferToAdd(), "Branch",
             Lookup(Debtors.BranchId, Lists::Branches)->OfferToAdd()},
            {"Sales Rep", Lookup(Debtors.StaffId, Lists::Staff)->OfferToAdd(), "Credit Limit",
             NumberBox(Debtors.CreditLimit)},
            {"Inv. Terms", Box(Debtors.InvoiceTerms), "Freight", NumberBox(Debtors.FreightCharge)},
            {"Remarks", MemoBox(Debtors.Remarks)->SetLines(2)},
        };
    }

    LayoutItem Flags() {
        CheckBox* cbArchive = Check("Archive This Customer", Debtors.Archive);
        cbArchive->setToolTip("The customer is archived the next time the system archive runs");
        return SideBySide{
            Stack{OrderRules(), Check("Customer Order Numbers Are Compulsory For Orders", Debtors.ForceDebtorsOrderNo)},
            Stack{Check("Email Statement", Debtors.EmailStatement),
                  Check("If Prints Have Terms && Conditions, Print Them", Debtors.IncludeTermsOnPrints), cbArchive,
                  Across{"Date Created :", new Label("lDateCreated", tRecord[Debtors.DateCreated]), Stretch}},
        };
    }

    // Sets up what a row must meet to be stored. The phone and address checks hang on the row's
    // BeforePost instead of on a button, so they also run when the row is posted for another
    // reason, such as mailing the log-in.
    void ConnectSaving() {
        SaveAsAccount(company_, tRecord, kCustomers);
        Require(Debtors.AccountType, "Please choose a customer account type.");
        // One number of the two is enough: with a mobile entered the phone is not looked at, and
        // with neither the message goes to the phone field.
        tRecord.BeforePost += [this] {
            if (!Filled({Debtors.Mobile}))
                RequireField(tRecord[Debtors.Phone], "A phone or mobile number must be entered.");
        };
        Require(Debtors.DebtorType, "A customer type must be entered.");
        Require(Debtors.DebtorCodeId, "A customer group must be entered.");
        Require(Debtors.BranchId, "A customer branch must be entered.");
        // The digit-only copies are made anew whenever this row is posted, so they go into the
        // same write as the numbers they come from and do not lag behind them.
        tRecord.BeforePost += [this] {
            CheckAddress();
            tRecord.Set(Debtors.PhoneUnFormatted, DigitsOf(tRecord.Get(Debtors.Phone)));
            tRecord.Set(Debtors.MobileUnFormatted, DigitsOf(tRecord.Get(Debtors.Mobile)));
        };
    }

    // Only a customer who is sent accounts needs one.
    void CheckAddress() {
        // Only types "A" and "L" are checked, and one of the two addresses must be complete by
        // itself. A street and town without a post code, plus a postal post code alone, is
        // refused, since neither set of three is filled.
        const QString type = tRecord.Get(Debtors.AccountType);
        if ((type != "A" && type != "L") || Filled({Debtors.Address1, Debtors.Town, Debtors.PCode}) ||
            Filled({Debtors.PostAdd1, Debtors.PostTown, Debtors.PostPCode}))
            return;
        RefuseField(tRecord[Debtors.Address1],
                    "An address, town and post code must be entered for either the address or the postal address.");
    }

    bool Filled(std::initializer_list<Column<QString>> columns) const {
        return std::ranges::none_of(columns, [this](const auto& column) { return tRecord.Get(column).isEmpty(); });
    }

    // Both work on a stored customer, so a new one is saved first.
    void ConnectPortalButton(Button& button, const char* dialog, std::function<void()> open) {
        // A user without the right does not see the button at all; with the right it is still
        // greyed when office_ does not have the dialog.
        if (!May(Rights.CustomerLogin))
            button.hide();
        button.setEnabled(office_.Has(dialog));
        // `open` comes after Save(), so an exception from saving keeps the portal window shut. The
        // handler owns `open` because the parameter is gone by the time of a click.
        button.Clicked += [this, open = std::move(open)] {
            Save();
            open();
        };
    }

    Button bLogin{"bLogin", "Login"};
    Button bWeb{"bWeb", "Web"};
};

class CustomerView : public CustomerForm {
public:
    CustomerView(Office& office, int debtorId)
        : CustomerForm(office, Windows::CustomerView.name, "Debtor Maintenance Enquiry", {.id = debtorId}) {
        tRecord.SetRange({debtorId});
        // Terms() shows Derived fields, so they are added to tRecord here, before the layout below
        // builds boxes on them.
        AddCustomerListFields(company_, tRecord);
        AddLookupField(company_, tRecord, Derived::Staff, Debtors.StaffId, Codes.Description);
        BeforeShow += [this] { tRecord.Cancel(); };  // a missing customer is not added here
        AfterShow += [this] {
            if (tRecord.IsEmpty())
                ErrorInfo("Could not find the chosen debtor to dsiplay.");
        };
        // Disabling the panel disables everything laid out in it, which makes the shared editing
        // fields read-only here. The close button sits outside pRecord so that it still works.
        pRecord.setEnabled(false);
        Stack{pRecord.With(Stack{Particulars(), Terms(), Flags()}), Buttons{Stretch, CloseButton()}}.AttachTo(this);
    }

private:
    LayoutItem Terms() {
        return Form{
            {"Account Type", Box(Derived::AcctTypeDesc), "Cust Type", Box(Derived::DebtorTypeDesc)},
            {"Group", Box(Derived::DebtorGroup), "Branch", Box(Derived::Branch)},
            {"Sales Rep", Box(Derived::Staff), "Credit Limit", NumberBox(Debtors.CreditLimit)},
            {"Inv. Terms", Box(Debtors.InvoiceTerms)},
            {"Remarks", MemoBox(Debtors.Remarks)->SetLines(2)},
        };
    }

    LayoutItem Flags() {
        return SideBySide{
            OrderRules(),
            Stack{Check("Debtor Order Numbers Are Compulsory For Orders", Debtors.ForceDebtorsOrderNo),
                  Check("Archive This Debtor", Debtors.Archive), Stretch},
        };
    }

    Panel pRecord{"pRecord"};
};

}  // namespace

void RegisterCustomerRecord(WindowRegistry& registry) {
    registry.Add<CustomerDialog>(Windows::CustomerRecord);
    registry.Add<CustomerView>(Windows::CustomerView);
}

}  // namespace kovra
