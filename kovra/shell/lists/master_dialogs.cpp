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
    PictureBox eLogo{"eLogo", tRecord[Branch.BranchLogo]};
};

class DeliveryAddressDialog : public RecordDialog {
public:
    DeliveryAddressDialog(Office& office, const RecordArgs& args)
        : RecordDialog(office, Windows::DeliveryAddressRecord.name, "Delivery Address Maintenance", DelAddress.DAddress,
                       args) {
        Require(DelAddress.DAddress, "A delivery address must be entered.");
        tRecord.OnNewRecord += [this, id = args.id] {
            tRecord.Set(DelAddress.DAddressId, id.AsInteger());
            tRecord[DelAddress.Active]->FocusControl();
        };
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

class LabourRateDialog : public RecordDialog {
public:
    LabourRateDialog(Office& office, const RecordArgs& args)
        : RecordDialog(office, Windows::LabourRateRecord.name, "Project Labour Rates Maintenance",
                       pmsLabourRates.Description, args) {
        Require(pmsLabourRates.Description, "A labour rate description must be entered.");
        Arrange(Form{
            {"Description", Box(pmsLabourRates.Description)},
            {"Estimate Cost", Box(pmsLabourRates.EstCost)},
            {"Charge Price", Box(pmsLabourRates.Price)},
            {"Rate Unit", eRateUnit.SetFreeText()},
        });
    }

private:
    ComboBox eRateUnit{"eRateUnit", tRecord[pmsLabourRates.RateUnit], {"m²", "lm", "hourly", "per item", "day rate"}};
};

class SummaryTypeDialog : public RecordDialog {
public:
    SummaryTypeDialog(Office& office, const RecordArgs& args)
        : RecordDialog(office, Windows::SummaryTypeRecord.name, "Project Summary Type Maintenance",
                       pmsSummaryTypes.Description, args) {
        Require(pmsSummaryTypes.SummaryType, "A summary type must be entered.");
        Require(pmsSummaryTypes.Description, "A summary type description must be entered.");
        tRecord.OnNewRecord += [this, code = args.id] { tRecord[pmsSummaryTypes.SummaryType]->SetValue(code); };
        BeforeShow += [this] {
            eSummaryType.SetReadOnly(!tRecord.Inserting());
            if (!eSummaryType.IsEmpty())
                tRecord[pmsSummaryTypes.Description]->FocusControl();
        };
        Arrange(Form{
            {"Labour Code", eSummaryType.SetPattern("[A-Za-z0-9]?").SetWidth(3)},
            {"Description", Box(pmsSummaryTypes.Description)},
        });
    }

    QString Result() const { return SavedKey().AsString(); }

private:
    TextEdit eSummaryType{"eSummaryType", tRecord[pmsSummaryTypes.SummaryType]};
};

class TextTemplateDialog : public RecordDialog {
public:
    TextTemplateDialog(Office& office, const RecordArgs& args)
        : RecordDialog(office, Windows::TextTemplateRecord.name, "Text Item Templates Maintenance",
                       TextItemTemplates.Description, args) {
        Require(TextItemTemplates.Description, "A template description must be entered.");
        Require(TextItemTemplates.TextItem, "A text item template must be entered.");
        SetPreferredSize(520, 300);
        Arrange(Form{
            {"Description", Box(TextItemTemplates.Description)},
            {"Text Item", MemoBox(TextItemTemplates.TextItem)},
        });
    }
};

}  // namespace

void RegisterMasterDialogs(WindowRegistry& registry) {
    registry.Add<BranchDialog>(Windows::BranchRecord);
    registry.Add<DeliveryAddressDialog>(Windows::DeliveryAddressRecord);
    registry.Add<LabourRateDialog>(Windows::LabourRateRecord);
    registry.Add<SummaryTypeDialog>(Windows::SummaryTypeRecord);
    registry.Add<TextTemplateDialog>(Windows::TextTemplateRecord);
}

}  // namespace kovra
