// The stock import wizard: a supplier's price list read as delimited text, its columns mapped to the stock fields,
// matching items changed in place and the others added through stock maintenance, one item at a time with a list of
// the lines that failed. Reading and matching the lines is kovra/procs/stock/stock_import.h.

#include "kovra/procs/stock/stock_import.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>

#include "kovra/procs/settings.h"
#include "kovra/stock/stock_record.h"
#include "kovra/stock/tools/tools.h"
#include "platform/core/ansi.h"
#include "platform/dataset/memory_dataset.h"

namespace kovra {
namespace {

constexpr char kSection[] = "fStockImport";

constexpr Column<int> FieldNo{"FieldNo"};
constexpr Column<QString> FieldName{"FieldName"};
constexpr Column<QString> FieldCaption{"FieldCaption"};
constexpr Column<QString> TextColumn{"TextColumn"};
constexpr Column<int> TextNo{"TextNo"};
constexpr Column<int> LineNumber{"LineNo"};
constexpr Column<QString> Reason{"Reason"};

// The lines of a file: as UTF-8 when it is that, else as the bytes of Windows-1252. CR LF, LF or CR alone ends a line.
QStringList ReadLines(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        throw UserError("The file " + path + " cannot be read: " + file.errorString());
    const QByteArray bytes = file.readAll();
    QStringDecoder utf8(QStringDecoder::Utf8);
    QString text = utf8(bytes);
    if (utf8.hasError())
        text = platform::FromAnsi(std::string_view(bytes.constData(), bytes.size()));
    text.replace("\r\n", "\n");
    text.replace('\r', '\n');
    QStringList lines = text.split('\n');
    if (!lines.isEmpty() && lines.back().isEmpty())
        lines.pop_back();
    return lines;
}

char FirstCharacter(const Editor& box) {
    const QString text = box.AsString();
    return text.isEmpty() ? 0 : text.front().toLatin1();
}

// Brings a supplier's price list into the stock: matching items are changed in place, the others added through the
// stock maintenance window. Each item is written on its own, and a line that fails is listed with its reason.
class StockImport : public StockWizard {
public:
    explicit StockImport(Office& office) : StockWizard(office, "fStockImport", "Stock Import") {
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

private:
    // Pages --------------------------------------------------------------------------------------------------------
    void AddFilePage() {
        bBrowse.setFocusPolicy(Qt::TabFocus);
        cbHeaders.SetChecked(true);
        wizard.AddPage({.title = "Import File",
                        .check =
                            [this] {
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

    void AddOptionsPage() {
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

    void AddMappingPage() {
        mtMap.SetColumns({{FieldNo.Name(), FieldType::Integer},
                          {FieldName.Name(), FieldType::String, 64},
                          {FieldCaption.Name(), FieldType::String, 64},
                          {TextColumn.Name(), FieldType::String, 64},
                          {TextNo.Name(), FieldType::Integer}});
        gMap.Add(FieldCaption, "Data Field Name").SetWidth(30).SetReadOnly().SetFocusable(false);
        gMap.Add(TextColumn, "Import File Column").SetWidth(30).SetGrows().SetChoicesFrom([this] {
            Choices choices;
            for (const QString& column : fileColumns_)
                choices.emplace_back(column);
            return choices;
        });
        gMap.SetEditable({.appending = false});
        gMap.SetTools({.sorting = false, .customising = false});
        mtMap.BeforePost += [this] { SetColumnNumber(); };
        wizard.AddPage({.title = "Mapping", .arrive = [this] { BuildMapping(); }, .check = [this] { CheckMapping(); }},
                       Stack{Paragraph("Match each field of a stock item with a column of the import file. Fields "
                                       "left without a column keep what they hold in the Kovra Zandor stock list."),
                             gMap});
    }

    void AddDefaultsPage() {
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

    void AddPricingPage() {
        const auto what = [this](GroupBox& group, std::array<CheckBox, 6>& boxes) {
            Stack checks;
            for (CheckBox& box : boxes)
                checks.Add(box);
            group.With(checks);
        };
        for (int level = 1; level <= 4; ++level) {
            existingWhat_[level + 1].setText(PriceLabel(level));
            newWhat_[level + 1].setText(PriceLabel(level));
        }
        what(gbExistingWhat, existingWhat_);
        what(gbNewWhat, newWhat_);
        rgExisting.Changed += [this] { gbExistingWhat.setEnabled(rgExisting.Index() == 1); };
        rgNew.Changed += [this] { gbNewWhat.setEnabled(rgNew.Index() == 1); };
        wizard.AddPage(
            {.title = "Pricing"},
            Group{"Stock Price Updating", SideBySide{Group{"Existing Stock Item", Stack{rgExisting, gbExistingWhat}},
                                                     Group{"New Stock Item", Stack{rgNew, gbNewWhat}}}});
    }

    // The list cuts a long reason at its edge, so the current line's is shown whole below it.
    void AddImportPage() {
        tFailed.SetColumns({{LineNumber.Name(), FieldType::Integer}, {Reason.Name(), FieldType::Memo}});
        gFailed.Add(LineNumber, "Line").SetWidth(8);
        gFailed.Add(Reason, "Why it was not imported").SetWidth(60).SetGrows();
        gFailed.SetTools({.sorting = false});
        lReason.Bind(tFailed.FieldOf(Reason));
        lReason.setWordWrap(true);
        lReason.setAlignment(Qt::AlignLeft | Qt::AlignTop);
        lReason.setMinimumHeight(3 * lReason.fontMetrics().lineSpacing());
        wizard.AddPage({.title = "Start Import"},
                       Stack{Buttons{bImport, Stretch}, pb, lResult, "Lines not imported", gFailed, lReason});
    }

    QString PriceLabel(int level) {
        const QString label = kovra::PriceLabel(company_, level);
        return label.isEmpty() ? QString("Price %1").arg(level) : label;
    }

    // Choices ------------------------------------------------------------------------------------------------------
    void CheckOptions() {
        const std::pair<TextEdit*, const char*> required[] = {
            {&eTrueValue, "Please enter the true value."},
            {&eFalseValue, "Please enter the false value."},
            {nullptr, "Please choose a date format."},
            {&eDateSeparator, "Please choose a date separator character."},
            {&eSeparator, "Please choose a data field separator."},
            {&eQualifier, "Please choose a string qualifier character (usually a double quote \")."}};
        for (const auto& [box, message] : required) {
            if (!box && eDateFormat.IsEmpty())
                eDateFormat.Refuse(message);
            if (box && box->AsString().isEmpty())
                box->Refuse(message);
        }
    }

    void SetOptionDefaults(const QString& trueValue, const QString& falseValue) {
        eTrueValue.SetValue(trueValue);
        eFalseValue.SetValue(falseValue);
        eDateFormat.SetIndex(0);
        eDateSeparator.SetValue("/");
        eSeparator.SetValue(",");
        eQualifier.SetValue("\"");
        cbShowEdit.SetChecked(false);
        cbIncGST.SetChecked(false);
        eRate.SetValue(0.0);
        cbAutoClose.SetChecked(false);
    }

    void RestoreOptions() { lastFolder_ = UserSettings().ReadString(kSection, "odFile_LastFolder"); }

    void Restart() {
        rgExisting.SetIndex(0);
        rgNew.SetIndex(0);
        for (auto* boxes : {&existingWhat_, &newWhat_})
            for (CheckBox& box : *boxes)
                box.SetChecked(true);
        for (LookupBox* code : {static_cast<LookupBox*>(&eItemType), static_cast<LookupBox*>(&eStockGroup),
                                static_cast<LookupBox*>(&eTaxCode), static_cast<LookupBox*>(&ePeiCode),
                                static_cast<LookupBox*>(&eSlipRating), static_cast<LookupBox*>(&eVariance)})
            code->Clear();
        for (NumberEdit* number : {&eMinLevel, &eMaxLevel, &eLeadTime, &eMaxDiscount})
            number->SetValue(0);
        eFaces.Clear();
        cbNonStock.SetChecked(false);
        cbFullBox.SetChecked(false);
        mtMap.Clear();
        SetOptionDefaults("T", "F");
        eFile.Clear();
        eManufacturer.Clear();
        cbHeaders.SetChecked(true);
        fileColumns_.clear();
        pb.Reset();
        tFailed.Clear();
        lResult.SetText({});
    }

    void Browse() {
        const std::optional<QString> path = ChooseFileToOpen(
            "Choose Stock Import File", "Comma Separated Values (*.csv);;Text File (*.txt)", lastFolder_);
        if (!path)
            return;
        eFile.SetValue(*path);
        lastFolder_ = QFileInfo(*path).absolutePath();
        UserSettings().WriteString(kSection, "odFile_LastFolder", lastFolder_);
    }

    ImportFormat Format() const {
        return {.separator = FirstCharacter(eSeparator),
                .qualifier = FirstCharacter(eQualifier),
                .trueValue = eTrueValue.AsString()};
    }

    std::optional<int> Manufacturer() const {
        return eManufacturer.IsEmpty() ? std::nullopt : std::optional(eManufacturer.AsInteger());
    }

    // The mapping -------------------------------------------------------------------------------------------------
    void BuildMapping() {
        if (mtMap.RecordCount() > 0) {
            ShowManufacturerRow();
            return;
        }
        const QStringList lines = ReadLines(eFile.AsString());
        fileColumns_ = lines.isEmpty() ? QStringList() : SplitImportLine(lines.front(), Format());
        int number = 1;
        for (const QString& name : ImportableFields()) {
            mtMap.Append();
            mtMap.Set(FieldNo, number++);
            mtMap.Set(FieldName, name);
            mtMap.Set(FieldCaption, name == "ManCodeId"    ? QString("Manufacturer Code")
                                    : name == "SuppPartNo" ? QString("Supplier Part No")
                                                           : name);
            mtMap.Set(TextNo, -1);
            mtMap.Post();
        }
        ShowManufacturerRow();
        mtMap.First();
    }

    void ShowManufacturerRow() {
        mtMap.First();
        if (Manufacturer()) {
            mtMap.Edit();
            mtMap.Set(TextColumn, "= " + QString::number(*Manufacturer()));
            mtMap.Set(TextNo, -1);
            mtMap.Post();
        } else if (mtMap.Get(TextColumn).startsWith("= ")) {
            mtMap.Edit();
            mtMap.Set(TextColumn, QString());
            mtMap.Post();
        }
    }

    void SetColumnNumber() {
        const QString text = mtMap.Get(TextColumn);
        mtMap.Set(TextNo, text.isEmpty() || text.startsWith("= ") ? -1 : static_cast<int>(fileColumns_.indexOf(text)));
    }

    void CheckMapping() {
        mtMap.CheckBrowseMode();
        ShowManufacturerRow();
        if (Mapping().contains("SuppPartNo"))
            return;
        mtMap.Locate({FieldName.Name()}, {QString("SuppPartNo")});
        gMap.MoveTo(*gMap.FindColumn(TextColumn.Name()));
        throw UserError("An import column must be mapped to the Supplier Part No field.");
    }

    // A column feeds the first field that names it.
    ImportMapping Mapping() {
        ImportMapping mapping;
        std::set<int> taken;
        mtMap.ForEach([&] {
            const int column = mtMap.Get(TextNo);
            if (column >= 0 && taken.insert(column).second)
                mapping[mtMap.Get(FieldName)] = column;
        });
        return mapping;
    }

    ImportPricing Pricing() const {
        return {.byMarkups = rgExisting.Index() == 1,
                .wholesale = existingWhat_[0].Checked(),
                .retail = existingWhat_[1].Checked(),
                .levels = {existingWhat_[2].Checked(), existingWhat_[3].Checked(), existingWhat_[4].Checked(),
                           existingWhat_[5].Checked()}};
    }

    // The import ---------------------------------------------------------------------------------------------------
    void Import() {
        if (!Question("Start the stock import ?"))
            return;
        const ImportMapping mapping = Mapping();
        if (!Manufacturer() && !mapping.contains("ManCodeId"))
            throw UserError("Please choose a manufacturer, or map an import column to the Manufacturer Code field.");
        QStringList lines = ReadLines(eFile.AsString());
        const int first = cbHeaders.Checked() ? 1 : 0;
        const auto blank = [](const QString& line) { return line.trimmed().isEmpty(); };
        pb.Start(static_cast<int>(std::count_if(lines.begin() + std::min<qsizetype>(first, lines.size()), lines.end(),
                                                [&](const QString& line) { return !blank(line); })));
        tFailed.Clear();
        Tally tally;
        const PartNumberMatches matches(company_);
        for (qsizetype n = first; n < lines.size(); ++n) {
            if (blank(lines[n]))
                continue;
            pb.Step();
            try {
                ImportLine(lines[n], mapping, matches, tally);
            } catch (const Abort&) {
                Refused(n + 1, "The new stock item was not saved.");
            } catch (const std::exception& error) {
                Refused(n + 1, QString::fromUtf8(error.what()));
            }
            QCoreApplication::processEvents();
        }
        tFailed.First();
        lResult.SetText(QString("%1 stock items updated, %2 added, %3 lines not imported.")
                            .arg(tally.updated)
                            .arg(tally.added)
                            .arg(tFailed.RecordCount()));
    }

    struct Tally {
        int updated = 0;
        int added = 0;
    };

    void ImportLine(const QString& line, const ImportMapping& mapping, const PartNumberMatches& matches, Tally& tally) {
        const ImportFormat format = Format();
        const QStringList values = SplitImportLine(line, format);
        const ImportKey key = KeyOfLine(values, mapping, Manufacturer());
        if (const std::optional<int> updated =
                UpdateImportedItem(company_, matches, key, values, mapping, format, Pricing())) {
            ++tally.updated;
            if (cbShowEdit.Checked())
                office_.Ask(Windows::StockRecord, {.id = *updated});
            return;
        }
        AddItem(values, mapping, format);
        ++tally.added;
    }

    void AddItem(const QStringList& values, const ImportMapping& mapping, const ImportFormat& format) {
        if (!tNew.Active())
            tNew.Open();
        tNew.Insert();
        try {
            if (Manufacturer())
                tNew.Set(Stock.ManCodeId, *Manufacturer());
            const std::pair<const TableColumn<int>*, const ListLookup*> codes[] = {
                {&Stock.TypeCodeId, &eItemType}, {&Stock.StockCodeId, &eStockGroup}, {&Stock.TaxId, &eTaxCode},
                {&Stock.PeiCodeId, &ePeiCode},   {&Stock.RRatingId, &eSlipRating},   {&Stock.VarianceId, &eVariance}};
            for (const auto& [column, box] : codes) {
                if (!box->IsEmpty())
                    tNew.Set(*column, box->AsInteger());
            }
            tNew.Set(Stock.LeadTime, eLeadTime.AsInteger());
            tNew.Set(Stock.MinLevel, eMinLevel.AsInteger());
            tNew.Set(Stock.MaxLevel, eMaxLevel.AsInteger());
            tNew.Set(Stock.MaxDiscount, eMaxDiscount.AsFloat());
            tNew.Set(Stock.Faces, eFaces.AsString());
            tNew.Set(Stock.NonStockItem, cbNonStock.Checked());
            tNew.Set(Stock.cbFullBoxOnly, cbFullBox.Checked());
            FillImportedItem(company_, tNew, values, mapping, format, Pricing());
            if (tNew.Get(Stock.LandCost) == 0 && tNew.Get(Stock.CostPrice) != 0)
                tNew.Set(Stock.LandCost, tNew.Get(Stock.CostPrice));
            if (tNew.Get(Stock.Unit) == QtyUnit::Metres)
                tNew.Set(Stock.MConv, 1.0);
            else
                tNew.Set(Stock.PConv, 1.0);
            const std::optional<int> added = AddImportedItem(office_, tNew, cbAutoClose.Checked());
            tNew.Cancel();
            if (!added)
                throw Abort();
        } catch (...) {
            tNew.Cancel();
            throw;
        }
    }

    void Refused(qsizetype line, const QString& reason) {
        tFailed.Append();
        tFailed.Set(LineNumber, static_cast<int>(line));
        tFailed.Set(Reason, reason);
        tFailed.Post();
    }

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
    NumberEdit eLeadTime{"eLeadTime"};
    NumberEdit eMaxDiscount{"eMaxDiscount", "0.00"};
    TextEdit eFaces{"eFaces"};
    CheckBox cbNonStock{"cbNonStock", "Non-Stock"};
    CheckBox cbFullBox{"cbFullBox", "Sold By The Full Box Only"};

    RadioGroup rgExisting{"rgExisting", "Update Price How", {"No Update", "Using Manufacturer Markups"}};
    GroupBox gbExistingWhat{"gbExistingWhat", "Update What"};
    std::array<CheckBox, 6> existingWhat_{CheckBox("cbWholesale", "Wholesale Price"),
                                          CheckBox("cbRetail", "Retail Price"),
                                          CheckBox("cbPrice1", "Price 1"),
                                          CheckBox("cbPrice2", "Price 2"),
                                          CheckBox("cbPrice3", "Price 3"),
                                          CheckBox("cbPrice4", "Price 4")};
    RadioGroup rgNew{"rgNew", "Update Price How", {"No Update", "Using Manufacturer Markups"}};
    GroupBox gbNewWhat{"gbNewWhat", "Update What"};
    std::array<CheckBox, 6> newWhat_{CheckBox("cbNewWholesale", "Wholesale Price"),
                                     CheckBox("cbNewRetail", "Retail Price"),
                                     CheckBox("cbNewPrice1", "Price 1"),
                                     CheckBox("cbNewPrice2", "Price 2"),
                                     CheckBox("cbNewPrice3", "Price 3"),
                                     CheckBox("cbNewPrice4", "Price 4")};

    Button bImport{"bImport", "Start Stock Import", [this] { Import(); }};
    ProgressBar pb{"pb"};
    Label lResult{"lResult"};
    MemoryDataset tFailed;
    Grid gFailed{"gFailed", tFailed};
    Label lReason{"lReason"};
    CompanyTable tNew{company_, Stock};
};

}  // namespace

void RegisterStockImport(WindowRegistry& registry) {
    registry.AddChild<StockImport>("fStockImport");
}

}  // namespace kovra
