#pragma once

#include "engine/sql/prepare/prepared_change.h"

namespace dovudu {

// The transaction in which a statement writes many rows: the caller's if one is open, else one of its own on the target
// table. That one commits at intervals, so that its changes need not all be held in memory, and is rolled back to the
// last of them unless it is committed. The caller's commits at intervals only when the statement says so.
class StatementTransaction {
public:
    explicit StatementTransaction(const PreparedChange& change);
    ~StatementTransaction();
    StatementTransaction(const StatementTransaction&) = delete;
    StatementTransaction& operator=(const StatementTransaction&) = delete;

    void RowWritten();
    // Commits, or with `aborted` rolls back. Answers the number of rows that stay written.
    int End(bool aborted);

private:
    TDOVUDUDatabaseManager& database_;
    bool flush_;
    bool own_;
    int interval_;  // 0 for none.
    int written_ = 0;
    int committed_ = 0;
};

}  // namespace dovudu
