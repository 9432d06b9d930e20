#pragma once

#include <string>
#include <vector>

#include "tests/support/session/test_database.h"

namespace testing_support {

// Each row as its values with " | " between them: NULL, numbers of up to 15 digits, dates as yyyy-mm-dd.
using TextRows = std::vector<std::string>;

// Reads an open query from its first row.
TextRows RowsOf(dovudu::TDOVUDUQuery& query);

class SqlDatabase : public TestDatabase {
public:
    using TestDatabase::TestDatabase;

    // The rows of a statement or script; none when it gives no result.
    TextRows Run(const std::string& sql, bool requestLive = false);
};

}  // namespace testing_support
