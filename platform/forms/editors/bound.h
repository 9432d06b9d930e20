#pragma once

#include "platform/forms/editors/check_box.h"
#include "platform/forms/editors/line_editor.h"

// Editors that only the layout needs to know: {"Town", Bound(tClients[Clients::Town])}. They are named after the field,
// "eTown" or "cbArchive", and belong to the window once they are placed.

namespace platform {

// The editor that suits the field's type: text, number, money, date or time.
LineEditor* Bound(Field& field);
// The same, read-only and passed over by Tab.
LineEditor* Shown(Field& field);
CheckBox* BoundCheck(const QString& caption, Field& field);

// An unbound editor for values of that type.
std::unique_ptr<LineEditor> EditorFor(FieldType type, const QString& name);

}  // namespace platform
