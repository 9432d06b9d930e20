// The options of the person at this computer, other than those for e-mail.

#include "kovra/common/appearance.h"
#include "kovra/shell/folder_button.h"
#include "kovra/shell/options/pages.h"

namespace kovra::option_pages {
namespace {

Stack Checks(OptionSheet& sheet, std::initializer_list<Option<bool>> options) {
    Stack checks;
    for (const Option<bool>& option : options)
        checks.Add(sheet.Check(option));
    return checks;
}

TextEdit* Folder(OptionSheet& sheet, const Option<QString>& option, const QString& title) {
    TextEdit* box = sheet.Edit(option);
    AddFolderButton(*box, title);
    return box;
}

LayoutItem Minutes(OptionSheet& sheet, const Option<int>& option, const QStringList& minutes) {
    return Across{&sheet.Edit<ComboBox>(option, Numbered(minutes))->SetWidth(5), "minutes", Stretch};
}

}  // namespace

LayoutItem UserGeneral(OptionSheet& sheet) {
    using namespace Options;
    const Stack warnings =
        Checks(sheet, {PriceWarn, StockWarn, CreditLimit, FastEntry, FastEntryOrders, OpenStockSearch, OpenCalculator});
    const Form folders{
        {PdfFolder.label, Folder(sheet, PdfFolder, "Select The PDF Save Folder")},
        {AttachmentFolder.label, Folder(sheet, AttachmentFolder, "Select The Email Attatchments Save Folder")},
    };
    NumberEdit& days = sheet.Edit<NumberEdit>(ItemUsage, "0")->SetWhole().SetNeverEmpty().SetRange(0, 99999);
    return Stack{
        warnings,
        Group{"Save Output Files To...", folders},
        Group{"Transaction Item Usage (F7)", Across{ItemUsage.label, &days.SetWidth(6), "(0 = Unlimited)", Stretch}},
        Group{"Kovra Zandor Backup", sheet.Check(Backup)},
    };
}

LayoutItem ProgramUpdate(OptionSheet& sheet) {
    return Stack{Checks(sheet, {Options::WebUpdate, Options::CheckUpdate}),
                 Form{{"Last Web Update", Shown(sheet.tSys[System.LastWebUpdate])}}};
}

// Each change shows at once.
LayoutItem StyleEffects(OptionSheet& sheet) {
    using namespace Options;
    const QStringList names = SkinNames();
    RadioGroup* styling = sheet.Radio(Styling, Numbered({"Native Windows Theme", "Application Theme"}));
    ComboBox* skin = sheet.Edit<ComboBox>(Skin, Choices(names.begin(), names.end()));
    NumberEdit* factor = &sheet.Edit<NumberEdit>(ColourFactor, "0")->SetWhole().SetNeverEmpty().SetRange(0, 99);
    factor->setMaxLength(2);

    const auto enable = [=] {
        skin->setEnabled(styling->Index() == 1);
        factor->setEnabled(styling->Index() == 1);
    };
    enable();
    for (Editor* editor : std::initializer_list<Editor*>{styling, skin, factor}) {
        editor->Changed += [=] {
            enable();
            SetApplicationStyle({styling->Index() == 1, skin->AsString(), factor->AsInteger()});
        };
    }
    sheet.WriteOptions += [] { FormColour.Set(StoredColour(CurrentScheme().form)); };

    const Action reset = [=] {
        skin->SetValue(Skin.usual);
        factor->SetValue(ColourFactor.usual);
        styling->SetValue(Styling.usual);
    };
    return Stack{
        styling,
        Group{"Style", Stack{Form{{Skin.label, &skin->SetWidth(22)}, {ColourFactor.label, &factor->SetWidth(4)}},
                             Buttons{NewButton("bDefaultStyle", "Default", reset), Stretch}}}};
}

LayoutItem Searching(OptionSheet& sheet) {
    using namespace Options;
    Choices delays{{"None", kSearchOnlyOnF5}};
    for (int delay = 100; delay <= 700; delay += 100)
        delays.emplace_back(QString("%1 milliseconds").arg(delay), delay);
    ComboBox* delay = sheet.Edit<ComboBox>(Options::SearchDelay, delays);
    auto* hint = new Label("lSearchHint");
    const auto showHint = [=] {
        hint->SetText(delay->AsInteger() == kSearchOnlyOnF5 ? "Press F5 to initiate the search." : "");
    };
    showHint();
    delay->Changed += showHint;

    return Stack{
        Group{"Keyboard Search Interval", Form{{Options::SearchDelay.label, &delay->SetWidth(18)}, {"", hint}}},
        Group{"Remember Last Search Position For...",
              Checks(sheet, {RememberClients, RememberCustomers, RememberCustomerTransactions, RememberColourSelections,
                             RememberSuppliers, RememberSupplierTransactions, RememberStock})},
    };
}

LayoutItem PortalPolling(OptionSheet& sheet) {
    using namespace Options;
    return Stack{
        sheet.Check(CheckWebPortalOrders),
        Form{
            {CheckFrequency.label, Minutes(sheet, CheckFrequency, {"2", "5", "10", "15", "20", "25", "30"})},
            {NotificationDisplay.label, Minutes(sheet, NotificationDisplay, {"1", "2", "3", "4", "5", "6", "7", "8"})},
        },
    };
}

LayoutItem ProductDisplay(OptionSheet& sheet) {
    const Choices ways{{"Stock Id Only  -  eg:  1536", kShowStockId},
                       {"Stock Id (plus Manufacturer Code)  -  eg:  1536  (JON)", kShowStockIdAndManufacturer},
                       {"Supplier Part Number  -  eg:  J4435-A3-600", kShowSupplierPartNo}};
    Stack groups;
    for (const Option<int>& option : {Options::CustomerProducts, Options::SupplierProducts}) {
        RadioGroup* group = sheet.Radio(option, ways);
        sheet.SaveState += [group] { UserSettings().WriteString("fOptions", group->StateKey(), group->State()); };
        groups.Add(group);
    }
    return groups;
}

}  // namespace kovra::option_pages
