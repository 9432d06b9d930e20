#pragma once

#include "kovra/procs/company.h"

namespace kovra {

// What the main window does with a company that it has just connected to, before anyone logs on: it refuses a company
// that lacks tables of this version, makes again the declared indexes of each table whose index file is lost, reads
// the security tables and sees to the price types. Throws where the company cannot be worked on.
void PrepareForLogon(Company& company);

}  // namespace kovra
