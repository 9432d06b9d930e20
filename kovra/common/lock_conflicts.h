#pragma once

#include "platform/dataset/dataset.h"

namespace kovra {

// When an edit of `rows` meets another workstation's lock, asks whether to try again; a row that has changed meanwhile
// is read again without asking. `table` is what the question calls the table: "customer financial".
void RetryWhenLocked(platform::Dataset& rows, const QString& table);

}  // namespace kovra
