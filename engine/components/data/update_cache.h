#pragma once

#include "engine/components/data/cursor_dataset.h"

namespace dovudu {

// What a dataset puts aside while its updates are cached.
struct TDOVUDUDataSet::Cache {
    TDOVUDUCursor* tableHandle;
    QString filter;
    TFilterOptions filterOptions;
    RecordFilter onFilterRecord;
    bool filtered;
    std::vector<int> filters;
    std::function<void()> restoreRange;
};

}  // namespace dovudu
