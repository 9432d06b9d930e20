#pragma once

#include <QStringList>

#include "kovra/procs/company/database.h"

namespace testing_support {

// Reads a whole company and gives a sentence for everything that breaks their invariants; nothing when
// the books are in order. It works from the stored rows alone, and calls none of the rules that wrote them.
QStringList CheckBooks(kovra::Database& database);

}  // namespace testing_support
