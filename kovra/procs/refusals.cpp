#include "kovra/procs/refusals.h"

namespace kovra {

void RefuseField(Field& field, const QString& message) {
    field.FocusControl();
    throw VQ_Error(message);
}

void RequireField(Field& field, const QString& message) {
    if (IsNumber(field.Type()) ? field.AsFloat() == 0 : field.AsString().isEmpty())
        RefuseField(field, message);
}

}  // namespace kovra
