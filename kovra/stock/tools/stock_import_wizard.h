#pragma once

// The stock import wizard: a supplier's price list read as delimited text, its columns mapped to the stock fields,
// matching items changed in place and the others added through stock maintenance, one item at a time with a list of
// the lines that failed. Reading and matching the lines is kovra/procs/stock/stock_import.h.
//
// The window is spread over files by job: its pages (stock_import.cpp), the choices on them
// (stock_import_choices.cpp), the mapping of the file's columns (stock_import_mapping.cpp) and the import itself
// (stock_import_run.cpp).

#include "kovra/procs/stock/stock_import.h"
#include "kovra/stock/tools/tools.h"
#include "platform/dataset/memory_dataset.h"

namespace kovra {

class StockImport : public StockWizard {
public:
    explicit StockImport(Office& office);

private:
    // The rows of the mapping grid and of the list of lines not imported.
    static constexpr Column<int> FieldNo{"FieldNo"};
    static constexpr Column<QString> FieldName{"FieldName"};
    static constexpr Column<QString> FieldCaption{"FieldCaption"};
    static constexpr Column<QString> TextColumn{"TextColumn"};
    static constexpr Column<int> TextNo{"TextNo"};
    static constexpr Column<int> LineNumber{"LineNo"};
    static constexpr Column<QString> Reason{"Reason"};

    // Pages.
    void AddFilePage();
    void AddOptionsPage();
    void AddMappingPage();
    void AddDefaultsPage();
    void AddPricingPage();
    void AddImportPage();
    QString PriceLabel(int level);

    // Choices.
    void CheckOptions();
    void SetOptionDefaults(const QString& trueValue, const QString& falseValue);
    void RestoreOptions();
    void Restart();
    void Browse();
    ImportFormat Format() const;
    std::optional<int> Manufacturer() const;
    ImportPricing Pricing() const;

    // The mapping.
    void BuildMapping();
    void ShowManufacturerRow();
    void SetColumnNumber();
    void CheckMapping();
    // A column feeds the first field that names it.
    ImportMapping Mapping();

    // The import.
    struct Tally {
        int updated = 0;
        int added = 0;
    };
    void Import();
    void ImportLine(const QString& line, const ImportMapping& mapping, const PartNumberMatches& matches, Tally& tally);
    void AddItem(const QStringList& values, const ImportMapping& mapping, const ImportFormat& format);
    void Refused(qsizetype line, const QString& reason);

    QStringList fileColumns_;
    QString lastFolder_;

    TextEdit eFile{"eFile"};
    Button bBrowse{"bBrowse", "…", [this] { Browse(); }};
    ListLookup eManufacturer{"eManufacturer", office_, Lists::Manufacturers};
    CheckBox cbHeaders{"cbHeaders", "First Row Are Column Headers"};

    TextEdit eTrueValue{"eTrueValue"};
    TextEdit eFalseValue{"eFalseValue"};
    ComboBox eDateFormat{"eDateFormat",
                         {{"DD/MM/YYYY", "dd/mm/yyyy"}, {"MM/DD/YYYY", "mm/dd/yyyy"}, {"YYYY/MM/DD", "yyyy/mm/dd"}}};
    TextEdit eDateSeparator{"eDateSeparator"};
    TextEdit eSeparator{"eSeparator"};
    TextEdit eQualifier{"eQualifier"};
    CheckBox cbShowEdit{"cbShowEdit", "Show stock edit screen for existing items being updated"};
    CheckBox cbIncGST{"cbIncGST", "Currency amounts in the import file are inclusive of GST"};
    NumberEdit eRate{"eRate"};
    CheckBox cbAutoClose{"cbAutoClose", "Auto close the stock maintenance screen on new items"};
    Button bDefaults{"bDefaults", "Defaults", [this] { SetOptionDefaults("Y", "N"); }};

    MemoryDataset mtMap;
    Grid gMap{"gMap", mtMap};

    ListLookup eItemType{"eItemType", office_, Lists::ItemTypes};
    ListLookup eStockGroup{"eStockGroup", office_, Lists::StockGroups};
    ListLookup eTaxCode{"eTaxCode", office_, Lists::TaxCodes};
    ListLookup ePeiCode{"ePeiCode", office_, Lists::PeiCodes};
    ListLookup eSlipRating{"eSlipRating", office_, Lists::SlipRatings};
    ListLookup eVariance{"eVariance", office_, Lists::VarianceGuides};
    NumberEdit eMinLevel{"eMinLevel"};
    NumberEdit eMaxLevel{"eMaxLevel"};
    // The prices that the import updates, of existing items or of new ones: the wholesale and retail prices, then the
    // four price levels, which take the company's names for them.
    static std::array<CheckBox, 6> PriceBoxes(const QString& prefix) {
        return {CheckBox(prefix + "Wholesale", "Wholesale Price"),
                CheckBox(prefix + "Retail", "Retail Price"),
                CheckBox(prefix + "Price1", "Price 1"),
                CheckBox(prefix + "Price2", "Price 2"),
                CheckBox(prefix + "Price3", "Price 3"),
                CheckBox(prefix + "Price4", "Price 4")};
    }

    NumberEdit eLeadTime{"eLeadTime"};
    NumberEdit eMaxDiscount{"eMaxDiscount", "0.00"};
    TextEdit eFaces{"eFaces"};
    CheckBox cbNonStock{"cbNonStock", "Non-Stock"};
    CheckBox cbFullBox{"cbFullBox", "Sold By The Full Box Only"};

    RadioGroup rgExisting{"rgExisting", "Update Price How", {"No Update", "Using Manufacturer Markups"}};
    GroupBox gbExistingWhat{"gbExistingWhat", "Update What"};
    std::array<CheckBox, 6> existingWhat_ = PriceBoxes("cb");
    RadioGroup rgNew{"rgNew", "Update Price How", {"No Update", "Using Manufacturer Markups"}};
    GroupBox gbNewWhat{"gbNewWhat", "Update What"};
    std::array<CheckBox, 6> newWhat_ = PriceBoxes("cbNew");

    Button bImport{"bImport", "Start Stock Import", [this] { Import(); }};
    ProgressBar pb{"pb"};
    Label lResult{"lResult"};
    MemoryDataset tFailed;
    Grid gFailed{"gFailed", tFailed};
    Label lReason{"lReason"};
    CompanyTable tNew{company_, Stock};
};

}  // namespace kovra
