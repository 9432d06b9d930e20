#pragma once

#include <iosfwd>
#include <string>

#include "engine/components/database.h"
#include "platform/dataset/value.h"

namespace sql_driver {

// A value as one cell of a row: \N for null, numbers with up to 15 significant digits, dates as yyyy-mm-dd, true and
// false, bytes in hexadecimal, and text in UTF-8 with \t, \n, \r and \\ for what would break the row.
std::string CellText(const platform::Value& value);

// "#error CODE MESSAGE", on one line. The code is the engine's, or 11047 for any other failure.
std::string ErrorLine(const std::exception& error);

// Runs each line of `input` as a statement. For each it writes the rows, then "#ok ROWS" or an ErrorLine, and flushes.
// A statement that maintains a table first writes each line that it logs as "#log TEXT"; a verification or a repair
// then "#sound true" when it found the table whole, else "#sound false".
void RunStatements(dovudu::TDOVUDUDatabase& database, std::istream& input, std::ostream& output);

}  // namespace sql_driver
