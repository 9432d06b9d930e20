/*
 * Keeps an editor's value, its typed text and its field in step. Typing passes through NoteTyping
 * and later Commit, a pick through Choose; both write by Store, which ends in Take, the one place
 * that sets value_. Changes from the dataset arrive in FieldChanged and end in Take too.
 */
#include "platform/forms/editors/editor.h"

#include <QScopedValueRollback>
#include <QWidget>

#include "platform/dataset/dataset.h"
#include "platform/forms/look/theme.h"

namespace platform {

void Editor::Bind(Field& field) {
    // The handlers are attached once, at the first Bind. They look at field_ when they run, so
    // binding to another field needs no new ones.
    if (!field_) {
        source_.OnDataChange += [this](const Field* changed) { FieldChanged(changed); };
        source_.OnStateChange += [this] { FieldChanged(nullptr); };
        source_.OnUpdateData += [this] { Commit(); };
        source_.OnFocusControl += [this](const Field& wanted, bool& done) {
            // The first editor of the field that can take the focus sets `done`, and the others
            // then leave it alone.
            if (!done && &wanted == field_ && Widget().isEnabled() && Widget().focusPolicy() != Qt::NoFocus) {
                Focus();
                done = true;
            }
        };
    }
    field_ = &field;
    source_.SetDataset(&field.Owner());
    FieldChanged(field_);
}

void Editor::FieldChanged(const Field* changed) {
    const Field* field = BoundField();
    // A null `changed` stands for more than one field. A change of another field is ignored by a
    // plain data field, but a field of another kind is read again, as its value may depend on it.
    // While this editor starts an edit itself, the notices are skipped, or they would overwrite
    // the typing.
    if (!field || startingEdit_ || (changed && changed != field && field->Kind() == FieldKind::Data))
        return;
    ShowEditable(Editable());
    const bool keepTyping = modified_ && source_.Editing() && changed != field;
    if (!keepTyping)
        Take(field->AsValue());
}

void Editor::Take(const Value& value) {
    // The text is drawn even when the value is the same, which is how Discard removes typed text;
    // Changed is raised only for a real difference.
    const bool differs = value != value_;
    value_ = value;
    modified_ = false;
    ShowValue();
    if (differs)
        Changed();
}

void Editor::SetValue(const Value& value) {
    if (Field* field = BoundField(); field && !source_.Editing()) {
        const QScopedValueRollback starting(startingEdit_, true);
        field->Owner().Edit();
    }
    Store(value);
}

void Editor::Store(const Value& value) {
    Field* field = BoundField();
    if (field)
        field->SetValue(value);
    // Read back, because the field may hold the value in another form. If the field throws, Take
    // is not reached, so the typed text and modified_ stay.
    Take(field ? field->AsValue() : value);
}

bool Editor::StartEdit() {
    if (!Editable())
        return false;
    const QScopedValueRollback starting(startingEdit_, true);
    return !BoundField() || source_.Edit();
}

void Editor::NoteTyping() {
    try {
        // Only the first keystroke starts the edit; after that modified_ is already true.
        modified_ = modified_ || StartEdit();
    } catch (...) {
        Discard();
        throw;
    }
    if (modified_)
        Typing();
    else
        Discard();
}

void Editor::Choose(const Value& value) {
    const Value before = value_;
    try {
        if (value != value_ && StartEdit())
            Store(value);
    } catch (...) {
        Discard();
        throw;
    }
    // Also clears typed text when the value picked is the one already held, and nothing was
    // stored.
    Discard();
    if (value_ != before)
        UserChanged();
}

void Editor::Commit() {
    // Writing the field can lead back here, for instance through OnUpdateData; committing_ stops
    // that second round. The block below ends before UserChanged, so its handlers may commit
    // again.
    if (!modified_ || committing_)
        return;
    const Value before = value_;
    {
        const QScopedValueRollback busy(committing_, true);
        SetValue(TypedValue());
    }
    if (value_ != before)
        UserChanged();
}

void Editor::Discard() {
    Take(BoundField() ? field_->AsValue() : value_);
}

void Editor::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    ShowEditable(Editable());
}

bool Editor::Editable() const {
    const Field* field = BoundField();
    // Read-only gives false, and an unbound editor that is not read-only gives true.
    if (readOnly_ || !field)
        return !readOnly_;
    const Dataset& rows = field->Owner();
    return rows.Active() && rows.CanModify() && field->CanModify() && (rows.Editing() || rows.AutoEdit());
}

void Editor::SetColour(const QColor& background) {
    // A palette with nothing set falls back to the inherited colours, which is how an invalid
    // colour restores them.
    QPalette colours;
    if (background.isValid()) {
        colours.setColor(QPalette::Base, background);
        colours.setColor(QPalette::Text, ColorIsLight(background) ? Qt::black : Qt::white);
    }
    Widget().setPalette(colours);
}

QString Editor::StateKey() const {
    return NameWith("Text");
}

QString Editor::NameWith(const char* property) const {
    // Editor is no QObject itself, so the cast crosses over to the widget it is part of. An editor
    // "eTown" gets the key "eTown_Text".
    return dynamic_cast<const QObject&>(*this).objectName() + '_' + property;
}

}  // namespace platform
