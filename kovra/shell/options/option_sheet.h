#pragma once

#include "kovra/common/kovra_window.h"
#include "kovra/common/options.h"

namespace kovra {

// What the pages of the options window are made with: the company's two rows of settings, and editors for them and for
// the user's options. The editors are for a layout, which takes them over.
class OptionSheet : public KovraWindow {
public:
    Office& TheOffice() const { return office_; }
    Company& Books() const { return company_; }

    // Editors of the company's settings.
    LineEditor* Box(const AnyColumn& column) { return Bound(tSys.FieldOf(column)); }
    CheckBox* Check(const QString& caption, const Column<bool>& column) { return BoundCheck(caption, tSys[column]); }
    RadioGroup* Radio(const QString& title, const AnyColumn& column, const Choices& choices, int columns = 1);
    ListLookup* Lookup(const AnyColumn& column, const ListDef& list);
    LayoutItem Percent(const Column<double>& column);

    // Editors of the user's options.
    CheckBox* Check(const Option<bool>& option);
    RadioGroup* Radio(const Option<int>& option, const Choices& choices);
    // Any other kind: Edit<ComboBox>(Options::MailOutput, Choices{...}).
    template <std::derived_from<Editor> Box = TextEdit, typename T, typename... Args>
    Box* Edit(const Option<T>& option, const Args&... args) {
        auto* box = new Box(NameOf(option.key), args...);
        box->SetValue(option.Get(company_));
        Event<>& moment = option.store == OptionStore::Registry ? WriteOptions : SaveState;
        moment += [this, box, option] { option.Set(company_, box->GetValue().template As<T>()); };
        return box;
    }

    // Opens the designer of one kind of e-mail body; disabled where the program has none.
    Button* BodyButton(const QString& caption, const QString& hint, const QString& kind);

    // What OK and Apply do. It stops at the first check that fails.
    void SaveSettings();

    Event<> WriteOptions;  // stores the options that only OK and Apply store
    Event<> SaveState;     // stores those that are kept however the window is closed

    CompanyTable& tSys = Table(System);
    CompanyTable& tSysExport = Table(SystemAcctExport);

protected:
    explicit OptionSheet(Office& office);

private:
    static QString NameOf(const QString& key) { return key.section('_', 0, 0); }

    void RenamePriceTypes();
    void ListArchiveCompany();
};

struct OptionPage {
    const char* item;
    LayoutItem (*make)(OptionSheet&);
    const char* heading = item;
    const Right* right = nullptr;  // beyond that of its group
};

}  // namespace kovra
