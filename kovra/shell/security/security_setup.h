#pragma once

#include "kovra/procs/company.h"

namespace kovra {

// Lets an administrator keep the users, groups and rights. Each change is in effect at once. False, without a word,
// for anyone else.
bool Configure(Company& company);

}  // namespace kovra
