#pragma once

#include "platform/core/errors.h"

namespace platform {

// A dataset refused: a value of the wrong kind, a missing field, an operation in the wrong state.
class DatasetError : public UserError {
public:
    using UserError::UserError;
};

}  // namespace platform
