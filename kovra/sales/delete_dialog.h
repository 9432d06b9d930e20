#pragma once

#include "kovra/common/office.h"

namespace kovra {

struct Deletion {
    int staffId = 0;
    QString reason;
};

// Asks who is deleting an order, and why.
std::optional<Deletion> AskDeletion(Office& office);

}  // namespace kovra
