#pragma once

#include "kovra/common/kovra_window.h"

namespace kovra {

// A modal dialog that edits one row of a table, or adds one. It closes only when OK has saved the row, or on Cancel.
//
//     BranchDialog(Office& office, const RecordArgs& args)
//         : RecordDialog(office, "fBranchMnt", "Branch Code Maintenance", Branch.Name, args) {
//         Require(Branch.Name, "A branch name must be entered.");
//         Arrange(Form{{"Name", Box(Branch.Name)}, {"", Check("Main Branch", Branch.Main)}});
//     }
class RecordDialog : public KovraWindow {
public:
    // The row is of the table of `nameColumn`, which a new row starts with the text of `args` in.
    RecordDialog(Office& office, const QString& name, const QString& caption, const TableColumn<QString>& nameColumn,
                 const RecordArgs& args);

    Value SavedKey() const;
    int Result() const { return SavedKey().AsInteger(); }

    // Editors for the layout, on the row's fields.
    LineEditor* Box(const AnyColumn& column) { return Bound(tRecord.FieldOf(column)); }
    TextEdit* UpperBox(const AnyColumn& column);
    NumberEdit* NumberBox(const AnyColumn& column, const QString& format = kTwoDecimals);
    MemoEdit* MemoBox(const AnyColumn& column);
    CheckBox* Check(const QString& caption, const Column<bool>& column) { return BoundCheck(caption, tRecord[column]); }
    ListLookup* Lookup(const AnyColumn& column, const ListDef& list);

    // Refuses to save while the field is empty or 0. Checks run in the order they were added, with those of BeforePost.
    void Require(const AnyColumn& column, const QString& message);
    // Saves the row if it is new or changed, and stays open.
    void Save();

    // Lays the dialog out; the buttons go at the left of OK and Cancel.
    void Arrange(const LayoutItem& content, const std::vector<LayoutItem>& buttons = {});

    CompanyTable& tRecord;
};

// Makes an empty company name of a customer, client or supplier "Surname, First".
void NameCompanyAfterPerson(Dataset& row);

}  // namespace kovra
