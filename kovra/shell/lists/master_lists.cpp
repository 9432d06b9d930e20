#include "kovra/common/frames/list_window.h"
#include "kovra/common/frames/master_rows.h"
#include "kovra/procs/in_use.h"
#include "kovra/shell/lists/lists.h"
#include "kovra/shell/lists/master_keys.h"

namespace kovra {
namespace {

class MasterList : public ListWindow {
protected:
    MasterList(Office& office, const char* name, const QString& caption, const TableIndex& order, const AnyColumn& key)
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
    BranchList(Office& office, const char* name)
        : MasterList(office, name, "Branch Codes List", Branch.iName, Branch.BranchId) {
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
    DeliveryAddressList(Office& office, const char* name)
        : MasterList(office, name, "Delivery Addresses", DelAddress, DelAddress.DAddressId) {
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

// The masters that are a table, a list and a dialog of boxes.
const MasterDef kMasters[] = {
    {.list = "fTextItemTemplates",
     .listCaption = "Text Item Template List",
     .dialog = "fTextItemTemplatesMnt",
     .dialogCaption = "Text Item Templates Maintenance",
     .order = &TextItemTemplates.iDescription,
     .key = TextItemTemplates.TextItemId,
     .name = &TextItemTemplates.Description,
     .noun = "text item template",
     .columns = {{TextItemTemplates.Description}},
     .inputs = {{"Description", TextItemTemplates.Description, "A template description must be entered."},
                {"Text Item", TextItemTemplates.TextItem, "A text item template must be entered.", true}},
     .dialogWidth = 520,
     .dialogHeight = 300},
};

}  // namespace

void RegisterMasterLists(WindowRegistry& registry) {
    registry.AddChild<BranchList>("fBranch");
    registry.AddChild<DeliveryAddressList>("fDelAddress");
    RegisterMasters(registry, kMasters);
}

}  // namespace kovra
