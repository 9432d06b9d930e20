/*
 * Lets the user pick a customer, client or supplier from a list. The three searches share one
 * base, whose constructor takes a definition of the table's order, the id column and the captions,
 * and sets up the rows and the common columns from it. Each derived constructor then adds or
 * alters what is its own, and calls Arrange last. The customer search alone has filters, and is
 * kept by the office between uses.
 */
#include "kovra/common/frames/search_dialog.h"
#include "kovra/common/lookups/list_fields.h"
#include "kovra/common/pickers/pickers.h"

namespace kovra {
namespace {

// Customers, clients and suppliers name their columns alike.
struct AccountSearchDef {
    const char* name;
    const char* caption;
    // Gives the table as well as the order of the rows, since the base opens its table through
    // this index.
    const TableIndex& order;
    const TableColumn<int>& id;
    const char* idCaption;
    const Option<bool>& positionOption;
    // Differs for each search, so that the last chosen customer and the last chosen supplier don't
    // overwrite each other.
    const char* positionSection;
};

constexpr AccountSearchDef kCustomerSearch{
    Windows::CustomerSearch.name, "Customer Search", Debtors.iCompany, Debtors.DebtorId, "Customer Id",
    Options::RememberCustomers,   "DebtorIdSearch"};
constexpr AccountSearchDef kClientSearch{
    Windows::ClientSearch.name, "Client Search", Clients.iCompany, Clients.ClientId, "Client Id",
    Options::RememberClients,   "ClientIdSearch"};
constexpr AccountSearchDef kSupplierSearch{
    Windows::SupplierSearch.name, "Supplier Search", Creditors.iCompany, Creditors.CreditorId, "Supplier Id",
    Options::RememberSuppliers,   "CreditorIdSearch"};

class AccountSearch : public SearchDialog {
protected:
    AccountSearch(Office& office, const AccountSearchDef& def)
        : SearchDialog(office, def.name, def.caption), tAccounts(Table(def.order)) {
        SetRows(tAccounts, def.id);
        // The columns of Debtors stand for those of whichever table is searched. One added here
        // must therefore exist under the same name in Clients and Creditors; what only customers
        // have belongs in CustomerSearch.
        gList.Add(Debtors.Company).SetWidth(32).SetGrows();
        AddHiddenColumns(
            {{Debtors.Surname}, {Debtors.First}, {Debtors.Address1, "Address 1"}, {Debtors.Address2, "Address 2"}});
        cTown = &gList.Add(Debtors.Town).SetWidth(16);
        gList.Add(Debtors.PCode, "Post Code").Hide();
        gList.Add(Debtors.Phone);
        gList.Add(Debtors.Fax).Hide();
        gList.Add(Debtors.Mobile);
        cEmail = &gList.Add(Debtors.EMail, "Email").SetWidth(26).Hide();
        // The id comes from the definition because its name does differ: DebtorId, ClientId or
        // CreditorId.
        gList.Add(def.id, def.idCaption).Hide();
        RememberPosition(def.positionOption, def.positionSection);
        SetPreferredSize(900, 500);
    }

    CompanyTable& tAccounts;
    // Held so that a derived constructor can still alter these two columns, as ClientSearch does.
    GridColumn* cTown = nullptr;
    GridColumn* cEmail = nullptr;
};

class CustomerSearch : public AccountSearch {
public:
    explicit CustomerSearch(Office& office) : AccountSearch(office, kCustomerSearch) {
        AddCustomerListFields(company_, tAccounts);
        gList.Add(Derived::DebtorGroup, "Customer Group").SetWidth(16);
        gList.Add(Derived::DebtorTypeDesc, "Customer Type").Hide();
        gList
            .AddComputed("AccountTypeDesc", "Account Type", FieldType::String,
                         [this] {
                             // A customer whose type has no description is shown as "Account", not
                             // as a blank cell.
                             const QString name = tAccounts.Get(Derived::AcctTypeDesc);
                             return name.isEmpty() ? "Account" : name;
                         })
            .SetWidth(12);
        gList.Add(Debtors.Archive).Hide();
        EditWith(Windows::CustomerRecord);
        bRefresh.SetHint("Click to refresh the customer search list");
        eAcctType.Changed += [this] { Filter(); };
        cbArchived.Changed += [this] { Filter(); };
        // The handlers above run only on a change, so the first filter has to be applied by hand.
        Filter();
        Arrange({"&Account Type", eAcctType, cbArchived}, {bNew, bEdit, bRefresh});
    }

private:
    // Both conditions are passed each time, so a change of one control keeps the other's effect.
    // With the box ticked, the second is empty and archived customers are listed too.
    void Filter() { FilterRows(tAccounts, {eAcctType.Condition(), cbArchived.Checked() ? "" : "(Archive = False)"}); }

    AccountTypeFilter eAcctType;
    CheckBox cbArchived{"cbArchived", "Include Customers Flagged For Archiving"};
    Button bRefresh{"bRefresh", "&Refresh", [this] { Reload(tAccounts); }};
};

class ClientSearch : public AccountSearch {
public:
    explicit ClientSearch(Office& office) : AccountSearch(office, kClientSearch) {
        cTown->SetCaption("Suburb");
        cEmail->SetVisible(true);
        EditWith(Windows::ClientRecord);
        Arrange({}, {bNew, bEdit});
    }
};

class SupplierSearch : public AccountSearch {
public:
    // The shared layout serves as it is, but Arrange must still be called, as the base leaves that
    // to each search.
    explicit SupplierSearch(Office& office) : AccountSearch(office, kSupplierSearch) { Arrange(); }
};

}  // namespace

void RegisterAccountSearches(WindowRegistry& registry) {
    // Kept, so that its filters stay as the user left them.
    registry.Add(Windows::CustomerSearch, [](Office& office, Nothing) {
        // Made at the first search and the same object from then on, until the office goes.
        CustomerSearch& search = office.Kept<CustomerSearch>();
        return search.ShowModal() ? std::optional(search.Result()) : std::nullopt;
    });
    registry.Add<ClientSearch>(Windows::ClientSearch);
    registry.Add<SupplierSearch>(Windows::SupplierSearch);
}

}  // namespace kovra
