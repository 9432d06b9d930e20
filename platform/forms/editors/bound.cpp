/*
 * Chooses an editor class by field type, names it after the field and binds it.
 */
#include "platform/forms/editors/bound.h"

#include "platform/forms/editors/date_edit.h"
#include "platform/forms/editors/number_edit.h"
#include "platform/forms/editors/text_edit.h"

namespace platform {

std::unique_ptr<LineEditor> EditorFor(FieldType type, const QString& name) {
    // Money and time are tested before the wider groups of numbers and dates, so that a type
    // matching both gets its own editor.
    if (type == FieldType::Currency)
        return std::make_unique<MoneyEdit>(name);
    if (IsNumber(type))
        return std::make_unique<NumberEdit>(name);
    if (type == FieldType::Time)
        return std::make_unique<TimeEdit>(name);
    if (IsDateOrTime(type))
        return std::make_unique<DateEdit>(name);
    return std::make_unique<TextEdit>(name);
}

LineEditor* Bound(Field& field) {
    // Held by a unique_ptr so that the editor is freed if Bind throws. After release() the caller
    // has to give it a parent or delete it.
    std::unique_ptr<LineEditor> editor = EditorFor(field.Type(), 'e' + field.Name());
    editor->Bind(field);
    return editor.release();
}

LineEditor* Shown(Field& field) {
    LineEditor* editor = Bound(field);
    editor->SetReadOnly();
    editor->setFocusPolicy(Qt::ClickFocus);
    return editor;
}

CheckBox* BoundCheck(const QString& caption, Field& field) {
    return new CheckBox("cb" + field.Name(), caption, field);
}

}  // namespace platform
