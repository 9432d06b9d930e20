#pragma once

// How a check refuses, for rules and windows alike. A refusal ends the operation by throwing; whoever runs it shows the
// message (Guard, in a window). Rules that only tell the user and go on use the company's prompts instead.

#include "platform/core/errors.h"
#include "platform/dataset/field.h"

namespace kovra {

using namespace platform;

// A failed check of what the user entered. The row stays in edit and the message is shown.
class VQ_Error : public UserError {
public:
    using UserError::UserError;
};

// Fails a check: puts the focus on the control of `field` and throws.
[[noreturn]] void RefuseField(Field& field, const QString& message);
// Does so when the field is empty or, for a number, 0.
void RequireField(Field& field, const QString& message);

}  // namespace kovra
