#include "kovra/procs/company/table_pool.h"

#include <algorithm>

#include "engine/components/data/outlived.h"

namespace kovra {

PooledTable& TablePool::Idle(const TableIndex& index) {
    auto& tables = tables_[&index];
    const auto idle = std::ranges::find(tables, false, &PooledTable::borrowed);
    PooledTable& pooled =
        idle != tables.end() ? **idle : *tables.emplace_back(std::make_unique<PooledTable>(database_, index));
    // Its server was restarted: the table is opened again in the session that the next request logs in to.
    if (pooled.table.Active() && dovudu::Outlived(pooled.table))
        pooled.table.Close();
    if (pooled.table.Editing())
        pooled.table.Cancel();
    if (!pooled.table.Active())
        pooled.table.Open();
    return pooled;
}

void TablePool::CloseIdle() {
    for (auto& [index, tables] : tables_)
        std::erase_if(tables, [](const auto& pooled) { return !pooled->borrowed; });
}

}  // namespace kovra
