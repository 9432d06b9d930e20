#pragma once

#include <string>

#include "engine/storage/session/local_database_manager.h"

namespace dovudu {

// Gives a table new files without a moment in which a failure could lose it: they are finished beside it under a
// temporary name, brought to the disk, and only then renamed into its place.
class TableSwap {
public:
    TableSwap(LocalDatabaseManager& database, std::string tableName);
    // Removes the new files unless they have been put in place.
    ~TableSwap();
    TableSwap(const TableSwap&) = delete;
    TableSwap& operator=(const TableSwap&) = delete;

    // Under this name the new table is to be made, and closed before the swap.
    const std::string& NewTableName() const { return newTableName_; }
    const TableFiles& NewFiles() const { return newFiles_; }

    // Brings the new files to the disk ahead of the swap, which is then over in a moment.
    void Sync();
    // The old files, if there are any, take the extensions `keepOldAs`, in place of earlier files of those names;
    // with none they are deleted. A failure leaves the old table in place.
    void Swap(const FileExtensions* keepOldAs);

private:
    LocalDatabaseManager& database_;
    std::string tableName_;
    std::string newTableName_;
    TableFiles newFiles_;
    bool synced_ = false;
    bool swapped_ = false;
};

}  // namespace dovudu
