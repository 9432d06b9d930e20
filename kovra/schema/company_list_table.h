#pragma once

#include "kovra/schema/table_schema.h"

namespace kovra {

// The companies of an installation and their folders. The only table of the home folder.
struct CompanyPathTable : TableSchema {
    constexpr CompanyPathTable()
        : TableSchema({.name = "CompanyPath", .description = "Company Data Paths", .locale = kAustralianEnglish}) {}

    Text CompanyName{this, "CompanyName", 100};
    Text CompanyPath{this, "CompanyPath", 250};
    UpperText CompanyType{this, "CompanyType", 10, "LIVE"};  // or ARCHIVE

    Index primary{this, "", {CompanyName}, kTrailing | kAnyCase};
    Index iType{this, "iType", {CompanyType}, kTrailing};
};
inline constexpr CompanyPathTable CompanyPath;

}  // namespace kovra
