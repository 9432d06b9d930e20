#pragma once

#include "platform/forms/window/layout.h"

namespace platform {

// A form whose boxes all fill their columns, so that numbers, dates and lists under one another end in one line.
class Justified : public LayoutItem {
public:
    explicit Justified(const Form& form);
    Justified(std::initializer_list<std::initializer_list<LayoutItem>> lines) : Justified(Form(lines)) {}
};

}  // namespace platform
