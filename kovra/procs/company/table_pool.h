#pragma once

#include <memory>
#include <unordered_map>
#include <vector>

#include "kovra/procs/company/datasets.h"

namespace kovra {

struct PooledTable {
    PooledTable(Database& database, const TableIndex& index) : table(database, index) {}

    CompanyTable table;
    bool borrowed = false;
    unsigned refreshedIn = 0;  // the transaction in which it last looked for other workstations' changes
};

// Open cursors, kept by index. There are as many on one index as have ever been borrowed at the same time.
class TablePool {
public:
    explicit TablePool(Database& database) : database_(database) {}

    // One that is open and not borrowed.
    PooledTable& Idle(const TableIndex& index);
    void CloseIdle();

private:
    Database& database_;
    std::unordered_map<const TableIndex*, std::vector<std::unique_ptr<PooledTable>>> tables_;
};

}  // namespace kovra
