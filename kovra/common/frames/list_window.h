#pragma once

#include "kovra/common/frames/row_deletion.h"
#include "kovra/common/frames/rows_window.h"

namespace platform {
class FindPanel;
}

namespace kovra {

// A child window that lists the rows of a table or query, with a search box over it and buttons beside it.
//
//     SetRows(tCreditors, Creditors.CreditorId);
//     gList.Add(Creditors.Company);
//     SearchByText("Supplier List");
//     EditWith(Windows::SupplierRecord);
//     AddRowButton("bFinancial", "Fi&nancial", [this] { ... });
//     Arrange();
class ListWindow : public RowsWindow {
protected:
    ListWindow(Office& office, const QString& name, const QString& caption);

    // One of these makes the search box.
    struct SearchBy {
        QString caption;
        AnyColumn column;
        const TableIndex* order = nullptr;  // of the table, while this is chosen
    };
    // Each key goes to the first row that begins with the text. Several choices bring a "Search By" box.
    void SearchByPrefix(std::vector<SearchBy> choices);
    // The text is looked for in all columns, and filters or highlights. `title` is followed by the mode in the caption.
    void SearchByText(const QString& title);
    // The same, with the one switch "Search With Filter" and a caption that stays.
    void SearchByTextWithSwitch();
    // After one of those two, for rows whose key is a document's number: see RowsWindow.
    void FocusTypedNumber() { RowsWindow::FocusTypedNumber(*find_); }
    void FocusSearch() { search_->Focus(); }

    // Brings New and Edit, which Enter and a double click press too. `edit` gets null for New, and gives the key of the
    // row that was saved, or null. Edit with no row shown opens a new one, unless it is to do nothing.
    enum class EditWithoutRow { OpensNew, DoesNothing };
    void EditWith(std::function<Value(const Value& key)> edit, EditWithoutRow withoutRow = EditWithoutRow::OpensNew);
    void EditWith(const RecordKey& dialog);
    Button& AddButton(const QString& name, const QString& caption, Action action);
    // A button that does nothing while no row is shown.
    Button& AddRowButton(const QString& name, const QString& caption, Action action);
    // One that opens a dialog on the row's id; it is disabled where the program has no such dialog.
    Button& AddRowButton(const QString& name, const QString& caption, const DialogKey<int>& dialog);
    // Makes it the one that Enter and a double click press.
    void SetMainButton(Button& button);

    // Lays the window out; the filters go beside the search box.
    void Arrange(const std::vector<LayoutItem>& filters = {});

    // The Delete button: see RowDeletion.
    using Deletion = RowDeletion;
    Button& AddDeleteButton(Deletion deletion);
    // Sets the Archive flag of the focused row of a table, after a question.
    void MarkForArchiving(const QString& noun, const QString& name, const QString& gap = " ");

    Button bNew{"bNew", "&New"};
    Button bEdit{"bEdit", "&Edit"};

private:
    void SettleSearch() override;
    void AddFindPanel();
    void RestartSearch(bool filtering);
    void GoToPrefix(const AnyColumn& column);
    void AddSearchByBox(const std::vector<SearchBy>& choices);

    TextEdit* search_ = nullptr;
    ComboBox* searchBy_ = nullptr;
    FindPanel* find_ = nullptr;
    std::vector<Button*> buttons_;
};

}  // namespace kovra
