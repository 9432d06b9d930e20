/*
 * Ties a modal dialog to one row of a table: showing it finds the row by its id or appends one,
 * accepting posts it, and rejecting cancels the edit. The constructor hooks these steps to the
 * window's events, so a derived dialog only adds its editors and checks and calls Arrange. The
 * checks hang on the table's BeforePost, so they run whether OK or a direct call to Save posts the
 * row.
 */
#include "kovra/common/frames/record_dialog.h"

namespace kovra {

RecordDialog::RecordDialog(Office& office, const QString& name, const QString& caption,
                           const TableColumn<QString>& nameColumn, const RecordArgs& args)
    : KovraWindow(office, name, caption), tRecord(Table(nameColumn.Table())) {
    SetPreferredSize(400, 0);
    IgnoreCloseBox();
    // The column is captured by reference and has to outlive the dialog; the text is copied.
    tRecord.OnNewRecord += [this, &nameColumn, text = args.text] { tRecord.Set(nameColumn, text); };
    BeforeShow += [this, id = args.id] {
        // An id whose row is not found leads to a new row, just as a null id does.
        if (id.IsNull() || !tRecord.FindKey(id))
            tRecord.Append();
    };
    BeforeAccept += [this] { Save(); };
    BeforeReject += [this] { tRecord.Cancel(); };
}

Value RecordDialog::SavedKey() const {
    return tRecord.IndexField(0).AsValue();
}

TextEdit* RecordDialog::UpperBox(const AnyColumn& column) {
    return &(new TextEdit('e' + column.Name(), tRecord.FieldOf(column)))->SetUpperCase();
}

NumberEdit* RecordDialog::NumberBox(const AnyColumn& column, const QString& format) {
    return &(new NumberEdit('e' + column.Name(), tRecord.FieldOf(column), format))->SetNeverEmpty();
}

MemoEdit* RecordDialog::MemoBox(const AnyColumn& column) {
    return new MemoEdit('e' + column.Name(), tRecord.FieldOf(column));
}

ListLookup* RecordDialog::Lookup(const AnyColumn& column, const ListDef& list) {
    return BoundLookup(office_, list, tRecord.FieldOf(column));
}

void RecordDialog::Require(const AnyColumn& column, const QString& message) {
    tRecord.BeforePost += [&field = tRecord.FieldOf(column), message] { RequireField(field, message); };
}

void RecordDialog::Save() {
    if (!tRecord.Editing())
        return;
    tRecord.Post();
    // Comes after Post, so that the look-up lists are read with the saved row in place.
    office_.RefreshLists();
}

void RecordDialog::Arrange(const LayoutItem& content, const std::vector<LayoutItem>& buttons) {
    std::vector<LayoutItem> bottom = buttons;
    bottom.insert(bottom.end(), {Stretch, OkButton(), CancelButton()});
    Stack{content, Buttons(bottom)}.AttachTo(this);
}

void NameCompanyAfterPerson(Dataset& row) {
    if (!row.Get(Debtors.Company).isEmpty())
        return;
    // Surname "Smith" and first name "Ann" give "Smith, Ann"; without a first name the comma goes
    // too.
    const QString first = row.Get(Debtors.First);
    row.Set(Debtors.Company, row.Get(Debtors.Surname) + (first.isEmpty() ? QString() : ", " + first));
}

}  // namespace kovra
