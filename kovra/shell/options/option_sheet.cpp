#include "kovra/shell/options/option_sheet.h"

#include "kovra/common/appearance.h"
#include "kovra/procs/setup/installation.h"

namespace kovra {

OptionSheet::OptionSheet(Office& office) : KovraWindow(office, "fOptions", "Options") {
    // An edit starts from what another workstation may have saved meanwhile.
    for (CompanyTable* row : {&tSys, &tSysExport})
        row->BeforeEdit += [row] { row->Refresh(); };
    tSys.AroundPost = [this](const Action& write) {
        Transaction transaction(company_);
        RenamePriceTypes();
        write();
        transaction.Commit();
    };
    tSys.AfterPost += [this] { ListArchiveCompany(); };
    AfterClose += Guarded([this] { SaveState(); });
}

RadioGroup* OptionSheet::Radio(const QString& title, const AnyColumn& column, const Choices& choices, int columns) {
    return new RadioGroup("rg" + column.Name(), title, tSys.FieldOf(column), choices, columns);
}

ListLookup* OptionSheet::Lookup(const AnyColumn& column, const ListDef& list) {
    return BoundLookup(office_, list, tSys.FieldOf(column));
}

LayoutItem OptionSheet::Percent(const Column<double>& column) {
    auto* box = new NumberEdit('e' + column.Name(), tSys[column], kTwoDecimals);
    return Across{&box->SetNeverEmpty().SetWidth(8), "%", Stretch};
}

CheckBox* OptionSheet::Check(const Option<bool>& option) {
    return Edit<CheckBox>(option, option.label);
}

RadioGroup* OptionSheet::Radio(const Option<int>& option, const Choices& choices) {
    return Edit<RadioGroup>(option, option.label, choices);
}

Button* OptionSheet::BodyButton(const QString& caption, const QString& hint, const QString& kind) {
    Button* button = NewButton('b' + caption, caption, [this, kind] { office_.Ask(Windows::MailBodyDesigner, kind); });
    button->setEnabled(office_.Has(Windows::MailBodyDesigner.name));
    return &button->SetHint(hint);
}

void OptionSheet::SaveSettings() {
    for (CompanyTable* row : {&tSys, &tSysExport}) {
        if (!row->Editing())
            continue;
        row->Post();
        row->FlushBuffers();
    }
    WriteOptions();
    SaveState();
    SetBackgroundStyle(company_, office_.Host());
    office_.RefreshLists();
}

void OptionSheet::RenamePriceTypes() {
    for (int price = 1; price <= 4; ++price) {
        const QString label = tSys.FieldByName(QString("Price%1Label").arg(price)).AsString();
        if (Records type = company_.Find(Codes.iTypeLamTop, {CodeKind::PriceType, 'P' + QString::number(price)}))
            type.Update({{Codes.Description, label}});
    }
}

void OptionSheet::ListArchiveCompany() {
    if (const QString folder = tSys.Get(System.ArchiveDataPath); !folder.isEmpty())
        Installation::Current().AddCompany({company_.Name() + " - Archive", folder, "ARCHIVE"});
}

}  // namespace kovra
