#include "kovra/common/frames/list_window.h"
#include "kovra/procs/in_use.h"
#include "kovra/shell/lists/lists.h"
#include "kovra/shell/lists/master_keys.h"

namespace kovra {
namespace {

class MasterList : public ListWindow {
protected:
    MasterList(Office& office, const QString& name, const QString& caption, const TableIndex& order,
               const AnyColumn& key)
        : ListWindow(office, name, caption), tList(Table(order)) {
        SetRows(tList, key);
    }

    void AddDelete(const QString& noun, const Column<QString>& name, std::function<bool()> inUse = {}) {
        AddDeleteButton({.what = "the " + noun,
                         .name = [this, &name] { return tList.Get(name); },
                         .inUse =
                             [inUse, noun] {
                                 return inUse && inUse() ? "This " + noun + " is in use and cannot be deleted."
                                                         : QString();
                             }});
    }

    void DeleteRow() {
        tList.Delete();
        office_.RefreshLists();
    }

    CompanyTable& tList;
};

class BranchList : public MasterList {
public:
    explicit BranchList(Office& office)
        : MasterList(office, "fBranch", "Branch Codes List", Branch.iName, Branch.BranchId) {
        gList.Add(Branch.Name);
        gList.Add(Branch.strBranch, "Short Code");
        gList.Add(Branch.Main);
        SearchByPrefix({{{}, Branch.Name}});
        EditWith(Windows::BranchRecord);
        AddDelete("branch", Branch.Name,
                  [this] { return CodeIsInUse(company_, Debtors.BranchId, tList.Get(Branch.BranchId)); });
        Arrange();
    }
};

// Its rows are made by the documents that save a delivery address.
class DeliveryAddressList : public MasterList {
public:
    explicit DeliveryAddressList(Office& office)
        : MasterList(office, "fDelAddress", "Delivery Addresses", DelAddress, DelAddress.DAddressId) {
        gList.Add(DelAddress.DebCredId, "Customer").SetLookup(office.List(Lists::Customers));
        gList.Add(DelAddress.DAddress, "Delivery Address");
        gList.Add(DelAddress.Active);
        SearchByPrefix({{{}, DelAddress.DAddress}});
        SetMainButton(AddRowButton("bEdit", "&Edit",
                                   [this] { ReloadAt(office_.Ask(Windows::DeliveryAddressRecord, {CurrentKey()})); }));
        AddRowButton("bDelete", "&Delete", [this] {
            if (Question("Are you sure you want to delete the selected delivery address?"))
                DeleteRow();
        });
        SetPreferredSize(760, 420);
        Arrange();
    }
};

class TextTemplateList : public MasterList {
public:
    explicit TextTemplateList(Office& office)
        : MasterList(office, "fTextItemTemplates", "Text Item Template List", TextItemTemplates.iDescription,
                     TextItemTemplates.TextItemId) {
        gList.Add(TextItemTemplates.Description);
        SearchByPrefix({{{}, TextItemTemplates.Description}});
        EditWith(Windows::TextTemplateRecord);
        AddDelete("text item template", TextItemTemplates.Description);
        Arrange();
    }
};

}  // namespace

void RegisterMasterLists(WindowRegistry& registry) {
    registry.AddChild<BranchList>("fBranch");
    registry.AddChild<DeliveryAddressList>("fDelAddress");
    registry.AddChild<TextTemplateList>("fTextItemTemplates");
}

}  // namespace kovra
