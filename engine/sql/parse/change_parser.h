#pragma once

// The grammar of the statements that change rows. Each begins after its first word.

#include "engine/sql/parse/sql_reader.h"

namespace dovudu {

ChangeStatement ParseInsert(SqlReader& sql);
ChangeStatement ParseUpdate(SqlReader& sql);
ChangeStatement ParseDelete(SqlReader& sql);

}  // namespace dovudu
