/*
 * Provides two lists over the same customer table: one for maintenance and one for enquiry. Their
 * common base sets up the rows, the search, the columns and the account type filter, and each
 * derived constructor then adds its own buttons between the columns and the final
 * ArrangeWithFilter. Rights and captions are settled while the window is built, so a change of
 * rights shows only in a window opened afterwards.
 */
#include "kovra/common/dialogs/contact_log.h"
#include "kovra/common/frames/list_window.h"
#include "kovra/common/lookups/list_fields.h"
#include "kovra/customers/records/records.h"
#include "kovra/procs/accounts/account_records.h"

namespace kovra {
namespace {

// What the maintenance list and the enquiry list share.
class CustomerRows : public ListWindow {
protected:
    CustomerRows(Office& office, const QString& name, const QString& caption, const QString& searchTitle)
        : ListWindow(office, name, caption) {
        // Adds the fields, such as the branch and group names, that the Derived columns show, so
        // it has to run before AddCustomerColumns.
        AddCustomerListFields(company_, tDebtors);
        SetRows(tDebtors, Debtors.DebtorId);
        SearchByText(searchTitle);
        SetPreferredSize(1000, 540);
    }

    // The type column is passed in because the lists differ there: maintenance shows the
    // description from Derived, the enquiry the DebtorType column of the customer itself.
    void AddCustomerColumns(const ListColumn& type, const char* groupCaption) {
        gList.Add(Debtors.DebtorId, "Customer").Hide();
        gList.Add(Debtors.Company).SetWidth(30).SetGrows();
        gList.Add(Derived::Branch).SetWidth(14);
        gList.Add(type.column, type.caption).SetWidth(14);
        gList.Add(Derived::DebtorGroup, groupCaption).SetWidth(14);
        gList.Add(Debtors.Phone);
        gList.Add(Derived::AcctTypeDesc, "Account Type").SetWidth(12);
        AddHiddenColumns({{Debtors.Fax},
                          {Debtors.Archive},
                          {Debtors.Surname},
                          {Debtors.First},
                          {Debtors.Town},
                          {Debtors.Mobile},
                          {Debtors.Remarks},
                          {Debtors.ABN},
                          {Debtors.EMail},
                          {Debtors.InvoiceTerms, "Invoice Terms"}});
    }

    void AddFinancialButton(const char* caption = "Fi&nancial") {
        AddRowButton("bFinancial", caption, Windows::CustomerFinancials);
    }
    // Without the right the button is not created at all, so there is nothing to enable later.
    void AddSalesButton() {
        if (May(Rights.SeeCustomerSales))
            AddRowButton("bSales", "Sales", Windows::CustomerSales);
    }

    // Called last by both lists, once their columns and buttons are in place. Each change of the
    // account type replaces the row filter, and closing the drop-down returns the focus to the
    // search so that typing can go on.
    void ArrangeWithFilter() {
        eAcctType.Changed += [this] { FilterRows(tDebtors, {eAcctType.Condition()}); };
        eAcctType.ListClosed += [this] { FocusSearch(); };
        Remember(eAcctType);
        Arrange({"Account Type", eAcctType});
    }

    CompanyTable& tDebtors = Table(Debtors.iCompany);

private:
    // Built by the base, so both lists have the filter, but private: a derived list reaches it
    // only through ArrangeWithFilter.
    AccountTypeFilter eAcctType;
};

class CustomerList : public CustomerRows {
public:
    explicit CustomerList(Office& office) : CustomerRows(office, "fDebtors", "Customers List", "Customer List") {
        AddCustomerColumns({Derived::DebtorTypeDesc, "Cust Type"}, "Cust Group");
        gList.Add(Debtors.DateCreated, "Date Created").Hide();
        EditWith(Windows::CustomerRecord);
        AddRowButton("bArchive", "&Archive", [this] {
            MarkForArchiving("customer", tDebtors.Get(Debtors.Company));
        }).SetHint("Mark the customer for archiving");
        AddDeleteButton({
            .what = "customer",
            .name = [this] { return tDebtors.Get(Debtors.Company); },
            .inUse =
                [this] {
                    // No result is read from this call, so only an exception from it can keep a
                    // customer from being deleted here.
                    CheckCustomerUnused(company_, tDebtors.Get(Debtors.DebtorId));
                    return QString();
                },
            .remove = [this] { DeleteCustomer(company_, tDebtors.Get(Debtors.DebtorId)); },
        });
        AddRowButton("bDiscount", "Disc&ount", Windows::CustomerDiscounts);
        // The base's default caption uses Alt+N, which is free in the enquiry list but not here.
        AddFinancialButton("Financ&ial");  // Alt+N is New
        AddSalesButton();
        AddRowButton("bContact", "Con&tact", [this] {
            ShowContactLog(office_, {"fDebtorContact", "Customer Contacts", "D"}, tDebtors, Debtors.DebtorId);
        });
        AddRowButton("bEmails", "E&mails", Windows::CustomerEmails);
        AddRowButton("bSpecs", "Specs", Windows::RoomSpecifications);
        ArrangeWithFilter();
    }
};

// The enquiry list adds no editing, archiving or deleting. Its main button is View, where the
// maintenance list opens the record for editing.
class CustomerEnquiry : public CustomerRows {
public:
    explicit CustomerEnquiry(Office& office)
        : CustomerRows(office, "feDebtors", "Customer Enquiry List", "Customer Enquiry List") {
        AddCustomerColumns({Debtors.DebtorType, "Type"}, "Group");
        SetMainButton(AddRowButton("bView", "&View", Windows::CustomerView));
        AddFinancialButton();
        AddSalesButton();
        ArrangeWithFilter();
    }
};

}  // namespace

void RegisterCustomerLists(WindowRegistry& registry) {
    registry.AddChild<CustomerList>("fDebtors");
    registry.AddChild<CustomerEnquiry>("feDebtors");
}

}  // namespace kovra
