#pragma once

#include <string>
#include <vector>

#include "tests/support/engine/tables.h"

namespace testing_support {

// The files of a table as an engine of formats 1.00 to 3.00 left them.
struct LegacyFiles {
    std::string data;
    std::string index;
    std::string blobs;
};

// Its fields are Id (auto-increment), "recordid" (text, with the index ByName), Price (BCD, at least 1.5), Day (today
// by default) and Note (a memo in blocks of 500 bytes). It holds LegacyRows() and then a deleted record. In format 3.00
// Note has a full-text index, whose parameters are on `textPage` if one is given.
LegacyFiles MakeLegacyTable(int version, const std::string& password = "", const std::string& textPage = "");
std::vector<Row> LegacyRows();

}  // namespace testing_support
