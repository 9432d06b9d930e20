#pragma once

#include "platform/dataset/data_source.h"
#include "platform/forms/controls/button.h"

namespace platform {

// First, previous, next and last, for a dataset. Its buttons are named `buttons` + "First", "Prior", "Next" and "Last";
// a window whose own buttons have such names gives its navigator another start.
class Navigator : public QWidget {
public:
    Navigator(const QString& name, Dataset& rows, const QString& buttons = "b");

private:
    void ShowState();

    DataSource source_;
    Button first_{"bFirst", {}};
    Button prior_{"bPrior", {}};
    Button next_{"bNext", {}};
    Button last_{"bLast", {}};
};

}  // namespace platform
