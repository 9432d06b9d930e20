#pragma once

#include "platform/dataset/data_source.h"
#include "platform/forms/controls/button.h"

namespace platform {

// First, previous, next and last, for a dataset.
class Navigator : public QWidget {
public:
    Navigator(const QString& name, Dataset& rows);

private:
    void ShowState();

    DataSource source_;
    Button first_{"bFirst", {}};
    Button prior_{"bPrior", {}};
    Button next_{"bNext", {}};
    Button last_{"bLast", {}};
};

}  // namespace platform
