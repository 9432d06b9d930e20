// START TRANSACTION, COMMIT and ROLLBACK.

#include "engine/sql/execute/query_manager.h"

namespace dovudu {
namespace {

// Keeps no transaction state of its own: each run asks the database whether a transaction is open.
class TransactionQuery final : public TDOVUDUQueryManager {
public:
    TransactionQuery(StatementType type, TransactionStatement statement)
        : type_(type), statement_(std::move(statement)) {}

    int ExecuteQuery(Execution& execution) override {
        TDOVUDUDatabaseManager& database = execution.database;
        const bool starts = type_ == START_TRANSACTION_STATEMENT;
        // START needs no open transaction and the others need one, so both errors show as equal
        // flags: START during a transaction is true == true, COMMIT without one is false == false.
        if (starts == database.InTransaction()) {
            ExecuteError(execution.database,
                         (starts ? "Transaction already in progress for " : "No transaction in progress for ") +
                             database.GetProperDatabaseName() + " database");
        }
        if (starts) {
            database.StartTransaction(statement_.tables);
        } else if (type_ == COMMIT_TRANSACTION_STATEMENT) {
            database.CommitTransaction(statement_.flush);
        } else {
            // Every type other than START and COMMIT ends here, so a new one would roll back
            // unless given its own branch.
            database.RollbackTransaction();
        }
        return 0;
    }

private:
    StatementType type_;
    TransactionStatement statement_;
};

}  // namespace

std::unique_ptr<TDOVUDUQueryManager> PrepareQuery(const Preparation& preparation, TransactionStatement statement) {
    return std::make_unique<TransactionQuery>(preparation.type, std::move(statement));
}

}  // namespace dovudu
