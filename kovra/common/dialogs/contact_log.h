#pragma once

#include "kovra/common/office.h"

namespace kovra {

struct ContactLogKind {
    const char* name;
    const char* caption;
    const char* contactType;  // "D" for a customer, "C" for a client
};

// Lets the user edit the contact log of the current row of `owners`, which has the fields Company and Phone.
void ShowContactLog(Office& office, const ContactLogKind& kind, Dataset& owners, const Column<int>& ownerId);

}  // namespace kovra
