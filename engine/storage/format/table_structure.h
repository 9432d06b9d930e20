#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "engine/storage/format/field_definition.h"
#include "engine/storage/format/file_headers.h"
#include "engine/storage/format/index_definition.h"

namespace dovudu {

// What a table's data header says about the table as a whole.
struct TableSettings {
    std::int32_t localeId = 0;
    int userMajorVersion = 0;
    int userMinorVersion = 0;
    bool encrypted = false;
    std::string password;
    std::string description;
    std::int32_t indexPageSize = kDefaultIndexPageSize;
    std::int32_t blobBlockSize = kDefaultBlobBlockSize;
    std::int32_t lastAutoIncId = -1;  // -1: none given
};

// All that the files of a new table are made from.
struct TableStructure {
    TableSettings settings;
    std::vector<TDOVUDUFieldDefinition> fields;
    TDOVUDUIndexDefinition primaryIndex;
    std::vector<TDOVUDUIndexDefinition> secondaryIndexes;
    TDOVUDUIndexDefinition textIndex;
};

}  // namespace dovudu
