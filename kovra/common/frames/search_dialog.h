#pragma once

#include "kovra/common/frames/rows_window.h"
#include "kovra/common/options.h"
#include "platform/forms/grid/find_panel.h"

namespace kovra {

// A modal dialog in which the user picks a row. After ShowModal has given true, the chosen row is the current one; with
// no row to pick, OK is as good as Cancel. Closed rows are opened on showing, and a table is refreshed; it can be shown
// again and again.
//
//     SetRows(qSearch, Creditors.CreditorId);
//     gList.Add(Creditors.Company);
//     RememberPosition(Options::RememberSuppliers, "CreditorIdSearch");
//     Arrange();
class SearchDialog : public RowsWindow {
public:
    // The key of the chosen row. A dialog with another kind of result hides this.
    int Result() { return CurrentKey().AsInteger(); }

protected:
    SearchDialog(Office& office, const QString& name, const QString& caption);

    // Notes the focused row in `section` on closing, and opens on it when the user has set that option.
    void RememberPosition(const Option<bool>& option, const QString& section);
    // Gives bNew and bEdit their dialog. Place those that are wanted.
    void EditWith(const RecordKey& dialog);
    // For rows whose key is a document's number: see RowsWindow.
    void FocusTypedNumber() { RowsWindow::FocusTypedNumber(pFind); }

    // Lays the dialog out: the filters go under the search box, the buttons at the left of OK and Cancel.
    void Arrange(const std::vector<LayoutItem>& filters = {}, const std::vector<LayoutItem>& buttons = {});

    FindPanel pFind{gList};
    // Ticked unless the user, or the dialog before Arrange, says otherwise.
    Command pmSearchFilter{"pmSearchFilter", "Search With Filter", [this] { SetUpSearch(); }};
    Button bNew{"bNew", "&New"};
    Button bEdit{"bEdit", "&Edit"};

private:
    void SettleSearch() override { pFind.Flush(); }
    void SetUpSearch();

    Button bOK{"bOK", "&OK", [this] { CurrentKey().IsNull() ? Reject() : Accept(); }};
    Action restorePosition_;
};

}  // namespace kovra
