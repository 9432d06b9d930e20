#pragma once

// How a check refuses, for rules and windows alike. A refusal ends the operation by throwing; whoever runs it shows the
// message (Guard, in a window), as an error or, where the refusal says so, as information. Rules that only tell the
// user and go on use the company's prompts instead.

#include "platform/core/refusal.h"
#include "platform/dataset/field.h"

namespace kovra {

using namespace platform;

// A failed check. The row stays in edit and the message is shown.
class VQ_Error : public Refusal {
public:
    using Refusal::Refusal;
};

// Fails a check: puts the focus on the control of `field` and throws.
[[noreturn]] void RefuseField(Field& field, const QString& message);
// Does so when the field is empty or, for a number, 0.
void RequireField(Field& field, const QString& message);

// Ends a command that cannot go on, and tells the user why in an information box; the second puts the focus on the
// control of `field` first.
[[noreturn]] void Stop(const QString& reason);
[[noreturn]] void Stop(Field& field, const QString& reason);

}  // namespace kovra
