// The company's settings for what it exchanges with others: the accounting package and the web portal.

#include "kovra/procs/settings.h"
#include "kovra/shell/folder_button.h"
#include "kovra/shell/options/pages.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"

namespace kovra::option_pages {
namespace {

// AccountExport attaches this to the row's BeforePost, so the fields are checked when the row is
// about to be saved and not while the user is still typing.
void CheckExportSettings(Dataset& row) {
    const auto& table = SystemAcctExport;
    RequireField(row[table.DateDelimeter], "A date delimeter must be entered.");
    RequireField(row[table.LogicalValueTrue], "A logical true value must be entered. For example - T or True");
    RequireField(row[table.LogicalValueFalse], "A logical false value must be entered. For example - F or False");
    RequireField(row[table.FileLocation], "A file location must be entered.");
    RequireField(row[table.FileExtension], "A file extension must be entered.");
}

// Lays out the export file's fields with a sample name that follows them as they are edited. The
// sample is only a label and is not stored.
LayoutItem ExportFile(Dataset& row) {
    LineEditor* folder = Bound(row[SystemAcctExport.FileLocation]);
    AddFolderButton(*folder, "Select The Folder For Accounting Exports");
    LineEditor* extension = Bound(row[SystemAcctExport.FileExtension]);
    CheckBox* stamped = BoundCheck("Add Date and Time to File Name", row[SystemAcctExport.AddDateTimeToFileName]);
    auto* example = new Label("lExample");

    // Copies the widget pointers, because the handlers run long after this function's local
    // variables are gone.
    const auto showExample = [=] {
        // In the format mm is the month and nn the minutes. With the extension "csv" the sample is
        // "Customer.csv", and ticking the box puts the stamp and a space before it. The time is
        // that of the last refresh; it does not run on.
        const QString stamp = stamped->Checked() ? FormatDateTime("yyyy-mm-dd_hh-nn-ss", Now()) + ' ' : QString();
        example->SetText(stamp + "Customer." + extension->Text());
    };
    // Fills the label once at the start, as no event has been raised yet.
    showExample();
    // Typing is included beside Changed so that the sample follows the extension during entry too.
    for (Event<>* change : {&stamped->Changed, &extension->Changed, &extension->Typing})
        *change += showExample;
    return Form{
        {"Live Data Path", folder},
        {"File Extension", &extension->SetWidth(7)},
        {"", stamped},
        {"Example File Name:", example},
    };
}

// The order matters, since the choices are numbered by their place. Counting from zero, the
// wholesale price is 0, prices 1 to 4 keep their own numbers and "No Extra Prices" is 5.
Choices PortalPrices(Company& company) {
    QStringList prices{"Wholesale Price"};
    for (int price = 1; price <= 4; ++price)
        prices << (PriceLabelSet(company, price) ? PriceLabel(company, price).replace('&', "&&") : "Not Used");
    return Numbered(prices << "No Extra Prices");
}

}  // namespace

// The two default accounts are chosen from different lists: the cost of goods from the expense
// accounts, and sales from the current accounts.
LayoutItem Accounting(OptionSheet& sheet) {
    auto* package = new ComboBox("eAccounting", sheet.tSys[System.Accounting], {"None", "XERO"});
    return Stack{
        Form{{"Accounting Package", &package->SetFreeText().SetWidth(16)}},
        Group{"Default Accounts",
              Form{
                  {"Stock Cost of Goods", sheet.Lookup(System.CostAcctId, Lists::ExpenseAccounts)},
                  {"Stock Sales", sheet.Lookup(System.SaleAcctId, Lists::CurrentAccounts)},
              }},
    };
}

LayoutItem AccountExport(OptionSheet& sheet) {
    Dataset& row = sheet.tSysExport;
    const auto& table = SystemAcctExport;
    // The capture refers to the sheet's own dataset and not to the local name, so it remains valid
    // after the return for as long as the sheet lives. Each call of this function adds another
    // handler.
    row.BeforePost += [&row] { CheckExportSettings(row); };

    // Both helpers take the address of what SetWidth returns, because the form wants pointers to
    // the editors.
    const auto box = [&](const Column<QString>& column, int width) { return &Bound(row[column])->SetWidth(width); };
    const auto combo = [&](const Column<QString>& column, const Choices& choices) {
        // The editor's name is derived from the column: one named "DateFormat" gives
        // "eDateFormat".
        return &(new ComboBox('e' + column.Name(), row[column], choices))->SetWidth(14);
    };
    // The first text of each pair is what the user sees and the second is what the row holds, so
    // Tab is kept as the characters "#9" and not as a tab.
    const Form content{
        {"", BoundCheck("Include Column Titles", row[table.ColumnTitles])},
        {"Field Delimeter",
         combo(table.FieldDelimeter, {{"Tab", "#9"}, {"Comma", ","}, {"Semicolon", ";"}, {"Space", " "}})},
        {"Text Qualifier", combo(table.TextQualifier, {{"None", "N"}, {"Double Quote", "D"}, {"Single Quote", "S"}})},
    };
    const Form format{
        {"Date Format", combo(table.DateFormat, {"DMY", "MDY", "YMD"})},
        {"Date Delimeter", box(table.DateDelimeter, 3), "Currency Symbol", box(table.CurrencySymbol, 3)},
        {"Logical Values   - True", box(table.LogicalValueTrue, 10), "False", box(table.LogicalValueFalse, 10)},
    };
    return Stack{Group{"File Content Options", content}, Group{"Format Options", format},
                 Group{"Export File Options", ExportFile(row)}};
}

// Lays out the portal's defaults, switches and texts. The editors work on the sheet's system
// settings, while the price names come from the sheet's company.
LayoutItem WebPortal(OptionSheet& sheet) {
    const Form defaults{
        {"Web Portal Salesperson", &sheet.Lookup(System.WPOStaffId, Lists::Staff)->OfferToAdd()},
        {"Web Portal Branch", &sheet.Lookup(System.WPOBranchId, Lists::Branches)->OfferToAdd()},
    };
    const SideBySide switches{
        Stack{sheet.Check("Round Pieces Up To Full Box", System.WPORoundUpBoxP),
              sheet.Check("Round Metres Up To Full Box", System.WPORoundUpBoxM),
              sheet.Check("Send Email On Convert WP Order", System.WPOSendEmail)},
        Stack{sheet.Check("Remove \"Hide Discontinued\" Option", System.WPOHideDiscontinuedOption),
              sheet.Check("Allow User To Order By Choosing Unit", System.WPOChooseUnit),
              sheet.Check("Show Negative Avail Amounts As Zero", System.WPONegQtyAsZero)},
    };
    // The text has a column of its own, apart from the check box that turns the message on, so
    // switching it off does not by itself clear the wording.
    auto* message = new MemoEdit("eWPOCustomMsg", sheet.tSys[System.WPOCustomMsg]);
    return Stack{
        Group{"Web Portal Default Values", defaults},
        switches,
        sheet.Radio("Show Selected Price In Web Portal", System.WPOPriceDisplay, PortalPrices(sheet.Books()), 3),
        Group{"Custom Back Order Message",
              Stack{sheet.Check("Show Custom Back Order Message For Selected Stock", System.WPOCustomBackOrderMsg),
                    &message->SetLines(2)}},
        Group{"Customer Web Portal Credentials Emails",
              Across{"Subject", sheet.Box(System.WPOCredSubject),
                     sheet.BodyButton("Customer", "Web portal credentials email body", "emWPCredentials")}},
    };
}

}  // namespace kovra::option_pages
