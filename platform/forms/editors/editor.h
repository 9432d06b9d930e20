#pragma once

#include <QColor>
#include <QString>

#include "platform/dataset/data_source.h"
#include "platform/dataset/field.h"
#include "platform/dataset/value.h"
#include "platform/forms/window/control.h"

namespace platform {

// A control that holds one value: its own, or that of a field of the current row.
//
// Typing only marks the editor modified (and starts the row's edit). What was typed becomes the value on Commit, which
// happens when the focus leaves, a button or function key is pressed, or the row is posted. If the text makes no value
// or the field refuses it, Commit throws and the text stays.
class Editor : public Control, public Remembered {
public:
    Event<> Changed;      // the value is another, by whatever means: the user, the program, another row
    Event<> UserChanged;  // after Changed, when it was the user's doing
    Event<> Typing;       // each change of the text by the user

    // The field's dataset may be closed, and may go first.
    void Bind(Field& field);
    Field* BoundField() const { return source_.Get() ? field_ : nullptr; }

    const Value& GetValue() const { return value_; }
    // Replaces what was typed. When bound, it writes the field, starting an edit if need be.
    void SetValue(const Value& value);
    void Clear() { SetValue({}); }
    bool IsEmpty() const { return value_.IsNull(); }
    int AsInteger() const { return value_.AsInteger(); }
    double AsFloat() const { return value_.AsFloat(); }
    QString AsString() const { return value_.AsString(); }

    bool Modified() const { return modified_; }
    void Commit() override;
    void Discard() override;

    void SetReadOnly(bool readOnly = true);
    // False also when the field or its dataset cannot be changed.
    bool Editable() const;
    // An invalid colour gives the usual background again.
    void SetColour(const QColor& background);
    // Drops the frame and any fixed width, for use in a cell of a grid.
    virtual void SetInPlace() {}

    QString StateKey() const override;
    QString State() const override { return value_.AsString(); }
    void SetState(const QString& state) override { SetValue(state.isEmpty() ? Value() : Value(state)); }

protected:
    // Puts GetValue() on the screen.
    virtual void ShowValue() = 0;
    virtual void ShowEditable(bool) {}
    // The value of what was typed; throws when there is none.
    virtual Value TypedValue() { return value_; }

    // The user has changed the text. When the row cannot be edited, the text is put back.
    void NoteTyping();
    // The user has picked a value, by a click or from a list.
    void Choose(const Value& value);
    QString NameWith(const char* property) const;

private:
    bool StartEdit();
    void Store(const Value& value);
    void Take(const Value& value);
    void FieldChanged(const Field* changed);

    DataSource source_;
    Field* field_ = nullptr;
    Value value_;
    bool modified_ = false;
    bool readOnly_ = false;
    bool committing_ = false;
    bool startingEdit_ = false;
};

}  // namespace platform
