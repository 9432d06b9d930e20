/*
 * Defines the edit dialogs for branches and for delivery addresses. Both bind their controls to
 * the fields of tRecord, which the base class provides, and mark the one text that may not be left
 * empty.
 */
#include "kovra/common/frames/record_dialog.h"
#include "kovra/shell/lists/lists.h"
#include "kovra/shell/lists/master_keys.h"

namespace kovra {
namespace {

class BranchDialog : public RecordDialog {
public:
    BranchDialog(Office& office, const RecordArgs& args)
        : RecordDialog(office, Windows::BranchRecord.name, "Branch Code Maintenance", Branch.Name, args) {
        Require(Branch.Name, "A branch name must be entered.");
        SetPreferredSize(520, 0);
        Arrange(
            Form{
                {"Name", Box(Branch.Name)},
                {"Address 1", Box(Branch.Add1)},
                {"Address 2", Box(Branch.Add2)},
                {"Phone", Box(Branch.Phone), "Fax", Box(Branch.Fax)},
                {"ABN", Box(Branch.Abn), "Short Code", UpperBox(Branch.strBranch)},
                {"", Check("Main Branch", Branch.Main)},
                {"Bank Details 1", Box(Branch.BankDetails1)},
                {"Bank Details 2", Box(Branch.BankDetails2)},
                {"Branch Email", Box(Branch.BranchEmail)},
                {"Branch Logo", eLogo},
            },
            {NewButton("bLoad", "&Load", [this] { eLogo.Browse("Branch Logo"); })});
    }

private:
    // Bound to the logo field of the record, so a picture loaded with the button goes to the same
    // record as the text boxes. As a member it exists before the constructor body lays it out.
    PictureBox eLogo{"eLogo", tRecord[Branch.BranchLogo]};
};

class DeliveryAddressDialog : public RecordDialog {
public:
    DeliveryAddressDialog(Office& office, const RecordArgs& args)
        : RecordDialog(office, Windows::DeliveryAddressRecord.name, "Delivery Address Maintenance", DelAddress.DAddress,
                       args) {
        Require(DelAddress.DAddress, "A delivery address must be entered.");
        // The id is copied into the handler, because args is only a reference and may be gone when
        // a new record is started.
        tRecord.OnNewRecord += [this, id = args.id] {
            tRecord.Set(DelAddress.DAddressId, id.AsInteger());
            tRecord[DelAddress.Active]->FocusControl();
        };
        // The customer is shown for information only: the box cannot be edited and is skipped when
        // tabbing, so an address cannot be moved to another customer here.
        eCustomer.SetReadOnly();
        eCustomer.setFocusPolicy(Qt::NoFocus);
        SetPreferredSize(560, 0);
        Arrange(Form{
            {"Customer", eCustomer},
            {"Delivery Address", Box(DelAddress.DAddress)},
            {"", Check("Active", DelAddress.Active)},
        });
    }

private:
    ListLookup eCustomer{"eCustomer", office_, Lists::Customers, tRecord[DelAddress.DebCredId]};
};

}  // namespace

void RegisterMasterDialogs(WindowRegistry& registry) {
    registry.Add<BranchDialog>(Windows::BranchRecord);
    registry.Add<DeliveryAddressDialog>(Windows::DeliveryAddressRecord);
}

}  // namespace kovra
