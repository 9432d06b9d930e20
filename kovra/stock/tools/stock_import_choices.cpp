// The stock import's choices: its options and their defaults, the file, the manufacturer and how prices are updated,
// and a restart that clears them all.

#include <QFileInfo>

#include "kovra/procs/settings.h"
#include "kovra/stock/tools/stock_import_wizard.h"

namespace kovra {
namespace {

// Browse writes the last folder under this section and RestoreOptions reads it back, so both have
// to use the same section and key.
constexpr char kSection[] = "fStockImport";

// Gives 0 for an empty box, and also for a character that Latin-1 does not have, as toLatin1
// returns 0 for those. Of a longer text just the first character counts, so ";;" gives ';'.
char FirstCharacter(const Editor& box) {
    const QString text = box.AsString();
    return text.isEmpty() ? 0 : text.front().toLatin1();
}

}  // namespace

void StockImport::CheckOptions() {
    // In the order of the page. The entry without a box stands for the date format, which is not a
    // TextEdit and is tested by its own branch below. The exchange rate is not required, so its
    // default of 0 passes.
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

void StockImport::SetOptionDefaults(const QString& trueValue, const QString& falseValue) {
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

void StockImport::RestoreOptions() {
    // The folder is the one choice kept between sessions. The other options start from
    // SetOptionDefaults.
    lastFolder_ = UserSettings().ReadString(kSection, "odFile_LastFolder");
}

void StockImport::Restart() {
    rgExisting.SetIndex(0);
    rgNew.SetIndex(0);
    // With these ticked, turning to the second pricing choice starts with every price included,
    // and the user takes out the ones not wanted.
    for (auto* boxes : {&existingWhat_, &newWhat_})
        for (CheckBox& box : *boxes)
            box.SetChecked(true);
    // The casts give the list one element type, which it needs because the boxes are of different
    // classes.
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
    // Cleared together with the mapping rows, so the mapping page offers no columns of the earlier
    // file. lastFolder_ is kept, and the next Browse opens there.
    fileColumns_.clear();
    pb.Reset();
    tFailed.Clear();
    lResult.SetText({});
}

void StockImport::Browse() {
    const std::optional<QString> path =
        ChooseFileToOpen("Choose Stock Import File", "Comma Separated Values (*.csv);;Text File (*.txt)", lastFolder_);
    // Cancelling leaves the chosen file and the remembered folder as they were.
    if (!path)
        return;
    eFile.SetValue(*path);
    // Just the folder is remembered: for /lists/prices.csv that is /lists.
    lastFolder_ = QFileInfo(*path).absolutePath();
    UserSettings().WriteString(kSection, "odFile_LastFolder", lastFolder_);
}

ImportFormat StockImport::Format() const {
    return {.separator = FirstCharacter(eSeparator),
            .qualifier = FirstCharacter(eQualifier),
            .trueValue = eTrueValue.AsString()};
}

std::optional<int> StockImport::Manufacturer() const {
    // An empty box gives no value, which the caller can tell apart from an id of 0.
    return eManufacturer.IsEmpty() ? std::nullopt : std::optional(eManufacturer.AsInteger());
}

ImportPricing StockImport::Pricing() const {
    // The ticks are copied whichever choice is made, so they mean something just when byMarkups is
    // true. Slots 2 to 5 are price levels 1 to 4, as AddPricingPage captions them.
    return {.byMarkups = rgExisting.Index() == 1,
            .wholesale = existingWhat_[0].Checked(),
            .retail = existingWhat_[1].Checked(),
            .levels = {existingWhat_[2].Checked(), existingWhat_[3].Checked(), existingWhat_[4].Checked(),
                       existingWhat_[5].Checked()}};
}

}  // namespace kovra
