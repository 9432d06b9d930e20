/*
 * Groups the rows a statement writes into transactions. The constructor joins an open transaction
 * or starts one, RowWritten commits at each interval, and End settles the rest. If End is never
 * reached, the destructor rolls back a transaction of its own.
 */
#include "engine/sql/execute/statement_transaction.h"

#include <algorithm>

#include "engine/storage/engine_manager.h"

namespace dovudu {
namespace {

// Twice the records that fit the cache, but at most its record count. A record larger than the
// whole cache gives 0, so nothing is committed before End.
int DefaultCommitInterval(const TDOVUDUCursor& target) {
    const CacheLimit& cache = EngineManager().settings.dataCache;
    return std::min(2 * (cache.size / target.PhysicalRecordSize()), cache.count);
}

}  // namespace

StatementTransaction::StatementTransaction(const PreparedChange& change)
    : database_(*change.Target().Location().database),
      flush_(change.commit.flush),
      own_(!database_.InTransaction()),
      interval_(change.commit.interval.value_or(own_ ? DefaultCommitInterval(change.Target().Cursor()) : 0)) {
    if (own_) {
        database_.StartTransaction({change.Target().Name()});
    }
}

StatementTransaction::~StatementTransaction() {
    if (own_) {
        try {
            database_.RollbackTransaction();
        } catch (const std::exception&) {
            // The error that ended the statement is on its way to the caller, and is the one to report.
        }
    }
}

void StatementTransaction::RowWritten() {
    ++written_;
    if (interval_ > 0 && written_ % interval_ == 0) {
        database_.CommitTransaction(flush_, false);
        // Set only after the commit has returned, so a failed one is not counted.
        committed_ = written_;
    }
}

int StatementTransaction::End(bool aborted) {
    if (!own_) {
        return written_;
    }
    aborted ? database_.RollbackTransaction() : database_.CommitTransaction(flush_);
    // Cleared last: if the commit throws, the destructor still rolls back.
    own_ = false;
    // With an interval of 100 and 250 rows written, an aborted run answers 200.
    return aborted ? committed_ : written_;
}

}  // namespace dovudu
