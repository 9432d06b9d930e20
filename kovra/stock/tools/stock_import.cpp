// The stock import wizard's pages, in their order.

#include "kovra/procs/settings.h"
#include "kovra/stock/tools/stock_import_wizard.h"

namespace kovra {

// The pages are added in the order the user meets them. Restart sets the true and false values to
// "T" and "F", so the call that sets "Y" and "N" has to follow it. When the function given to
// Arrange runs Restart, "T" and "F" come back.
StockImport::StockImport(Office& office) : StockWizard(office, "fStockImport", "Stock Import") {
    AddOpeningPages("Kovra Zandor Stock Import");
    AddFilePage();
    AddOptionsPage();
    AddMappingPage();
    AddDefaultsPage();
    AddPricingPage();
    AddImportPage();
    RestoreOptions();
    Restart();
    SetOptionDefaults("Y", "N");
    Arrange([this] { Restart(); });
}

void StockImport::AddFilePage() {
    bBrowse.setFocusPolicy(Qt::TabFocus);
    cbHeaders.SetChecked(true);
    wizard.AddPage({.title = "Import File",
                    .check =
                        [this] {
                            // A name made up of spaces counts as empty. The manufacturer is not
                            // checked, as it may be left out; Manufacturer() then gives no value.
                            if (eFile.AsString().trimmed().isEmpty())
                                eFile.Refuse("Please choose a file to import.");
                        }},
                   Stack{Paragraph("Choose the file to import, and the manufacturer whose items it lists when it "
                                   "is one manufacturer's price list."),
                         Form{{"Import File", Across{eFile, bBrowse}},
                              {"Manufacturer", eManufacturer.SetWidth(30)},
                              {"", cbHeaders}},
                         Stretch});
}

void StockImport::AddOptionsPage() {
    // Up to five characters fit in each box, but Format uses just the first one of the separator
    // and of the qualifier. The true value is used whole.
    for (TextEdit* box : {&eTrueValue, &eFalseValue, &eDateSeparator, &eSeparator, &eQualifier}) {
        box->SetUpperCase().SetWidth(6);
        box->setMaxLength(5);
    }
    eRate.SetFormat("0.0000");
    wizard.AddPage(
        {.title = "Import Options", .check = [this] { CheckOptions(); }},
        Stack{Form{{"True Value", eTrueValue, "False Value", eFalseValue},
                   {"Date Format", eDateFormat.SetWidth(14), "Date Separator", eDateSeparator},
                   {"Data Field Separator", eSeparator, "Text Qualifier", eQualifier}},
              cbShowEdit, cbIncGST,
              Form{{"For overseas currency amounts, please enter the currency exchange rate", eRate.SetWidth(10)}},
              cbAutoClose, Buttons{bDefaults, Stretch}, Stretch});
}

void StockImport::AddMappingPage() {
    // The grid shows just the caption and the chosen column. The field's number and name and the
    // column's number are carried in the row for the code.
    mtMap.SetColumns({{FieldNo.Name(), FieldType::Integer},
                      {FieldName.Name(), FieldType::String, 64},
                      {FieldCaption.Name(), FieldType::String, 64},
                      {TextColumn.Name(), FieldType::String, 64},
                      {TextNo.Name(), FieldType::Integer}});
    gMap.Add(FieldCaption, "Data Field Name").SetWidth(30).SetReadOnly().SetFocusable(false);
    // The choices are worked out from fileColumns_ when the grid asks for them, so they follow the
    // current file and are empty after a Restart.
    gMap.Add(TextColumn, "Import File Column").SetWidth(30).SetGrows().SetChoicesFrom([this] {
        Choices choices;
        for (const QString& column : fileColumns_)
            choices.emplace_back(column);
        return choices;
    });
    // The user can change the rows but not add any, as a row stands for a stock field and not for
    // a column of the file.
    gMap.SetEditable({.appending = false});
    gMap.SetTools({.sorting = false, .customising = false});
    mtMap.BeforePost += [this] { SetColumnNumber(); };
    // The mapping is built on arrival and not in the constructor, because the file and the
    // separators are chosen on earlier pages.
    wizard.AddPage({.title = "Mapping", .arrive = [this] { BuildMapping(); }, .check = [this] { CheckMapping(); }},
                   Stack{Paragraph("Match each field of a stock item with a column of the import file. Fields "
                                   "left without a column keep what they hold in the Kovra Zandor stock list."),
                         gMap});
}

void StockImport::AddDefaultsPage() {
    // The maximum discount is left out of this loop, so it is not limited to whole numbers.
    for (NumberEdit* box : {&eMinLevel, &eMaxLevel, &eLeadTime})
        box->SetWhole();
    wizard.AddPage({.title = "Defaults"},
                   Group{"Default Stock Values",
                         Form{{"Item Type", eItemType.SetWidth(24), "Stock Group", eStockGroup.SetWidth(24)},
                              {"Tax Code", eTaxCode, "Pei Rating", ePeiCode},
                              {"Slip Rating", eSlipRating, "Variance", eVariance},
                              {"Min. Level", eMinLevel, "Max. Level", eMaxLevel},
                              {"Lead Time (Days)", eLeadTime, "Maximum Discount", eMaxDiscount},
                              {"Faces", eFaces},
                              {"", cbNonStock, "", cbFullBox}}});
}

void StockImport::AddPricingPage() {
    const auto what = [this](GroupBox& group, std::array<CheckBox, 6>& boxes) {
        Stack checks;
        for (CheckBox& box : boxes)
            checks.Add(box);
        group.With(checks);
    };
    // Slots 0 and 1 of both arrays are the wholesale and retail prices, so level 1 starts at slot
    // 2. Level 3 is slot 4, which Pricing reads back as levels[2]. The captions are set here
    // because the company can name its levels.
    for (int level = 1; level <= 4; ++level) {
        existingWhat_[level + 1].setText(PriceLabel(level));
        newWhat_[level + 1].setText(PriceLabel(level));
    }
    what(gbExistingWhat, existingWhat_);
    what(gbNewWhat, newWhat_);
    // The check boxes count just with the second choice of their radio group, so they are disabled
    // for the others. Both handlers are in place before the constructor calls Restart, so a change
    // of choice made there reaches them.
    rgExisting.Changed += [this] { gbExistingWhat.setEnabled(rgExisting.Index() == 1); };
    rgNew.Changed += [this] { gbNewWhat.setEnabled(rgNew.Index() == 1); };
    wizard.AddPage(
        {.title = "Pricing"},
        Group{"Stock Price Updating", SideBySide{Group{"Existing Stock Item", Stack{rgExisting, gbExistingWhat}},
                                                 Group{"New Stock Item", Stack{rgNew, gbNewWhat}}}});
}

// The list cuts a long reason at its edge, so the current line's is shown whole below it.
void StockImport::AddImportPage() {
    // The reason is a memo, so no length is set for it here, unlike the 64 given to the mapping's
    // texts.
    tFailed.SetColumns({{LineNumber.Name(), FieldType::Integer}, {Reason.Name(), FieldType::Memo}});
    gFailed.Add(LineNumber, "Line").SetWidth(8);
    gFailed.Add(Reason, "Why it was not imported").SetWidth(60).SetGrows();
    gFailed.SetTools({.sorting = false});
    lReason.Bind(tFailed.FieldOf(Reason));
    lReason.setWordWrap(true);
    lReason.setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Keeps room for three lines even when the reason is short or empty. At a line spacing of 16
    // pixels that is 48.
    lReason.setMinimumHeight(3 * lReason.fontMetrics().lineSpacing());
    wizard.AddPage({.title = "Start Import"},
                   Stack{Buttons{bImport, Stretch}, pb, lResult, "Lines not imported", gFailed, lReason});
}

// This member hides the free function of the same name, so the call inside needs the kovra::
// prefix to reach it. A level without a name gets its number, such as "Price 2".
QString StockImport::PriceLabel(int level) {
    const QString label = kovra::PriceLabel(company_, level);
    return label.isEmpty() ? QString("Price %1").arg(level) : label;
}

void RegisterStockImport(WindowRegistry& registry) {
    registry.AddChild<StockImport>("fStockImport");
}

}  // namespace kovra
