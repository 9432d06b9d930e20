/*
 * Builds a row picker on the shared grid, with the search box and filters above and the buttons
 * below. Arrange hooks the showing: the rows are read where needed, the search is reset to the
 * first row, and only then is a remembered position restored.
 */
#include "kovra/common/frames/search_dialog.h"

namespace kovra {

SearchDialog::SearchDialog(Office& office, const QString& name, const QString& caption)
    : RowsWindow(office, name, caption) {
    SetPreferredSize(640, 420);
    pmGrid.AddSeparator();
    pmGrid.Add(pmSearchFilter.SetChecked(true));
    SetDefaultButton(bOK);
    gList.Activated += [this] { bOK.click(); };
}

void SearchDialog::RememberPosition(const Option<bool>& option, const QString& section) {
    restorePosition_ = [this, option, section] {
        const int key = UserSettings().ReadInteger(section, key_.front());
        if (key != 0 && option.Get())
            Rows().Locate(key_, {key});
    };
    // The key is noted whatever the option says; the option is asked only when the position is to
    // be restored.
    AfterClose += [this, section] { UserSettings().WriteInteger(section, key_.front(), CurrentKey().AsInteger()); };
}

void SearchDialog::EditWith(const RecordKey& dialog) {
    const auto run = [this, dialog](const Value& key) {
        if (const std::optional<int> saved = office_.Ask(dialog, {.id = key})) {
            // Cleared before the reload, so that old search text does not keep the saved row out
            // of the list.
            pFind.Clear();
            ReloadAt(*saved);
        }
        pFind.eSearch.Focus();
    };
    bNew.setEnabled(office_.Has(dialog.name));
    bEdit.setEnabled(office_.Has(dialog.name));
    bNew.Clicked += [run] { run({}); };
    bEdit.Clicked += [this, run] { run(CurrentKey()); };
}

void SearchDialog::Arrange(const std::vector<LayoutItem>& filters, const std::vector<LayoutItem>& buttons) {
    Stack all{pFind};
    if (!filters.empty())
        all.Add(Across(filters));
    all.Add(gList, 1);
    std::vector<LayoutItem> bottom = buttons;
    bottom.insert(bottom.end(), {Stretch, bOK, CancelButton()});
    all.Add(Buttons(bottom));
    all.AttachTo(this);

    Remember(pmSearchFilter);
    RememberLayout(gList);
    BeforeShow += [this] {
        // A company table is read again at each showing, any other dataset only when it is closed.
        if (!Rows().Active() || dynamic_cast<CompanyTable*>(&Rows()))
            Reload(Rows());
        pFind.SetDelay(SearchDelay());
        SetUpSearch();
        // Has to come last, as SetUpSearch goes to the first row and would undo it.
        if (restorePosition_)
            restorePosition_();
    };
}

void SearchDialog::SetUpSearch() {
    pFind.SetFiltering(pmSearchFilter.Checked());
    pFind.Clear();
    gList.GoToFirstRow();
    pFind.eSearch.Focus();
}

}  // namespace kovra
