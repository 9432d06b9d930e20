/*
 * Describes three masters, for branches, delivery addresses and text item templates, as rows of
 * data that RegisterMasters takes to register their windows. A row names a list and a dialog, the
 * index that gives the list its order, the key and name columns, the columns listed and the inputs
 * of the dialog. What differs between the masters is set in the row as well: the branch row has a
 * check for debtors that hold its code, while the delivery address row turns adding off and only
 * shows its customer.
 */
#include "kovra/common/frames/master_rows.h"
#include "kovra/common/lookups/lists.h"
#include "kovra/procs/in_use.h"
#include "kovra/schema/tables.h"
#include "kovra/shell/lists/lists.h"

namespace kovra {
namespace {

// The masters that are a table, a list and a dialog of boxes.
const MasterDef kMasters[] = {
    {.list = "fBranch",
     .listCaption = "Branch Codes List",
     .dialog = Windows::BranchRecord.name,
     .dialogCaption = "Branch Code Maintenance",
     .order = &Branch.iName,
     .key = Branch.BranchId,
     .name = &Branch.Name,
     .noun = "branch",
     .columns = {{Branch.Name}, {Branch.strBranch, "Short Code"}, {Branch.Main}},
     .inputs =
         {{"Name", Branch.Name, "A branch name must be entered."},
          {"Address 1", Branch.Add1},
          {"Address 2", Branch.Add2},
          {"Phone", Branch.Phone},
          {.label = "Fax", .column = Branch.Fax, .beside = true},
          {"ABN", Branch.Abn},
          {.label = "Short Code", .column = Branch.strBranch, .shape = MasterDef::Input::Upper, .beside = true},
          {.label = "Main Branch", .column = Branch.Main, .shape = MasterDef::Input::Tick},
          {"Bank Details 1", Branch.BankDetails1},
          {"Bank Details 2", Branch.BankDetails2},
          {"Branch Email", Branch.BranchEmail},
          {.label = "Branch Logo", .column = Branch.BranchLogo, .shape = MasterDef::Input::Picture, .name = "eLogo"}},
     .inUse = [](Company& company,
                 const Value& key) { return CodeIsInUse(company, Debtors.BranchId, key.AsInteger()); },
     .dialogWidth = 520},
    // Its rows are made by the documents that save a delivery address.
    {.list = "fDelAddress",
     .listCaption = "Delivery Addresses",
     .dialog = "fDelAddressMnt",
     .dialogCaption = "Delivery Address Maintenance",
     .order = &static_cast<const TableIndex&>(DelAddress),
     .key = DelAddress.DAddressId,
     .name = &DelAddress.DAddress,
     .noun = "delivery address",
     .columns = {{DelAddress.DebCredId, "Customer", false, &Lists::Customers},
                 {DelAddress.DAddress, "Delivery Address"},
                 {DelAddress.Active}},
     .inputs = {{.label = "Customer",
                 .column = DelAddress.DebCredId,
                 .shape = MasterDef::Input::Shown,
                 .name = "eCustomer",
                 .lookup = &Lists::Customers},
                {"Delivery Address", DelAddress.DAddress, "A delivery address must be entered."},
                {.label = "Active", .column = DelAddress.Active, .shape = MasterDef::Input::Tick, .focusOnNew = true}},
     .dialogWidth = 560,
     .listWidth = 760,
     .listHeight = 420,
     .adds = false,
     .newTakesKey = true,
     .deleteQuestion = "Are you sure you want to delete the selected delivery address?"},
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

// Makes the lists and dialogs known under the names in their rows. A menu entry finds its window
// by that name, and MainMenu keeps an entry disabled when the registry lacks it, so a list that is
// renamed in the table must be renamed in any menu entry that opens it.
void RegisterMasterLists(WindowRegistry& registry) {
    // The table has static storage, so its rows, with their strings and the branch check, can
    // still be referred to by windows opened long after this call. A row moved into a local
    // variable would lose that.
    RegisterMasters(registry, kMasters);
}

}  // namespace kovra
