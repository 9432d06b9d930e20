/*
 * Provides the list of suppliers and the dialog that maintains one of them. The list passes
 * editing on through the SupplierRecord key, the same key the dialog is registered under, so the
 * two classes never refer to each other. A supplier can be marked for archiving from either place.
 */
#include "kovra/common/dialogs/account_forms.h"
#include "kovra/common/frames/list_window.h"
#include "kovra/suppliers/suppliers.h"

namespace kovra {
namespace {

class SupplierList : public ListWindow {
public:
    SupplierList(Office& office, const char* name) : ListWindow(office, name, "Suppliers List") {
        SetRows(tCreditors, Creditors.CreditorId);
        gList.Add(Creditors.Company).SetWidth(36).SetGrows();
        AddColumns({{Creditors.Phone}, {Creditors.Mobile}});
        AddHiddenColumns({{Creditors.Archive},
                          {Creditors.Surname},
                          {Creditors.First},
                          {Creditors.Town},
                          {Creditors.Fax},
                          {Creditors.EMail}});
        SearchByText("Supplier List");
        EditWith(Windows::SupplierRecord);
        AddRowButton("bArchive", "&Archive", [this] {
            // The company name is read when the button is pressed, so it is that of the row
            // current at that moment.
            MarkForArchiving("supplier", tCreditors.Get(Creditors.Company));
        }).SetHint("Mark the supplier for archiving");
        AddRowButton("bFinancial", "Financ&ial", Windows::SupplierFinancials);  // Alt+N is New
        SetPreferredSize(760, 460);
        Arrange();
    }

private:
    // Set up before the constructor's body runs, which already needs it for the rows and columns.
    CompanyTable& tCreditors = Table(Creditors.iCompany);
};

class SupplierDialog : public RecordDialog {
public:
    SupplierDialog(Office& office, const RecordArgs& args)
        : RecordDialog(office, Windows::SupplierRecord.name, "Supplier Maintenance", Creditors.Company, args) {
        SaveAsAccount(company_, tRecord, kSuppliers);
        // Made ahead of the layout because the hint has to be set on the box itself; the last row
        // of the form then puts it in its place.
        CheckBox* cbArchive = Check("Archive This Supplier", Creditors.Archive);
        cbArchive->setToolTip(
            "Click this checkbox if you want this creditor to be\narchived the next time the system archive is run");
        SetPreferredSize(700, 0);
        Arrange(Stack{
            Form{
                {"Company", Box(Creditors.Company), "ABN", Box(Creditors.ABN)},
                {"Surname", Box(Creditors.Surname), "First", Box(Creditors.First)},
            },
            AccountAddresses(*this),
            Form{
                {"Phone", Box(Creditors.Phone), "Fax", Box(Creditors.Fax)},
                {"Mobile", Box(Creditors.Mobile), "Credit Limit", Box(Creditors.CreditLimit)},
                {"EMail", Box(Creditors.EMail)},
                {"Remarks", MemoBox(Creditors.Remarks)->SetLines(3)},
                {"", Check("Use Overseas Prices For PO For This supplier", Creditors.UseOSPriceForPO)},
                {"", cbArchive},
            },
        });
    }
};

}  // namespace

// The list is registered under a plain name, which its constructor takes as an argument. The
// dialog is registered under a typed key and reads its name from that key.
void RegisterSupplierRecords(WindowRegistry& registry) {
    registry.AddChild<SupplierList>("fCreditors");
    registry.Add<SupplierDialog>(Windows::SupplierRecord);
}

}  // namespace kovra
