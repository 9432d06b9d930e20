/*
 * Ends an operation by throwing VQ_Error; where a field is given, the focus moves to it first, as
 * nothing after the throw would run.
 */
#include "kovra/procs/refusals.h"

namespace kovra {

void RefuseField(Field& field, const QString& message) {
    field.FocusControl();
    throw VQ_Error(message);
}

void RequireField(Field& field, const QString& message) {
    // A number field in which 0 is a valid entry cannot use this check.
    if (IsNumber(field.Type()) ? field.AsFloat() == 0 : field.AsString().isEmpty())
        RefuseField(field, message);
}

void Stop(const QString& reason) {
    throw VQ_Error(reason, VQ_Error::Box::Information);
}

void Stop(Field& field, const QString& reason) {
    field.FocusControl();
    Stop(reason);
}

}  // namespace kovra
