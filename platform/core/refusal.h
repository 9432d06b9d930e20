#pragma once

#include "platform/core/errors.h"

namespace platform {

// A failed check that says in which box its message is shown: as an error, for what the user entered, or as
// information, for a command that cannot go on and says why.
class Refusal : public UserError {
public:
    enum class Box { Error, Information };

    explicit Refusal(const QString& message, Box box = Box::Error) : UserError(message), box_(box) {}

    Box ShownIn() const { return box_; }

private:
    Box box_;
};

}  // namespace platform
