#include "engine/remote/client/remote_statement.h"

#include "engine/base/scope_exit.h"

namespace dovudu {

RemoteStatementManager::RemoteStatementManager(RemoteDatabaseManager& database)
    : database_(database.shared_from_this(), &database),
      id_(database.Connection().Call(REQUEST_CREATESTMT, database.RemoteID())),
      session_(database.Connection().CurrentSession()) {}

RemoteStatementManager::~RemoteStatementManager() {
    result_.reset();
    if (database_->Connection().IsCurrent(session_))
        database_->Connection().Release(REQUEST_FREESTMT, id_);
}

// A statement of a session that the server has ended must be made again.
int RemoteStatementManager::Id() const {
    database_->Connection().CheckCurrent(session_);
    return id_;
}

void RemoteStatementManager::PrepareStatement(std::string_view sql, int lineOffset, int columnOffset) {
    result_.reset();
    auto [info, parameters] = database_->Connection().Call(REQUEST_PREPARESTMT, Id(), std::string(sql), lineOffset,
                                                           columnOffset, wantLiveResult, maxNumOfRows);
    SetInfo(std::move(info));
    parameters_ = std::move(parameters);
}

StatementResult RemoteStatementManager::ExecuteStatement(std::span<const StatementParameter> parameters,
                                                         const StatementEvents& events, bool generatePlan) {
    result_.reset();
    const StatementType type = Info().type;
    const bool ends = type == COMMIT_TRANSACTION_STATEMENT || type == ROLLBACK_TRANSACTION_STATEMENT;
    if (ends && database_->EndLostTransaction(type == COMMIT_TRANSACTION_STATEMENT))
        return {};
    const int id = Id();
    if (type == COMMIT_TRANSACTION_STATEMENT)
        database_->Connection().NextCommits();
    const ScopeFailure ended([&] {
        if (ends)
            database_->EndLostTransaction(false);
    });
    Execution execution =
        database_->Connection().Call(events, REQUEST_EXECUTESTMT, id, {parameters.begin(), parameters.end()},
                                     maxNumOfRows, generatePlan, WantedOf(events));
    SetInfo(std::move(execution.info));
    if (execution.rows)
        result_ = std::make_unique<RemoteCursor>(*database_, std::move(*execution.rows));
    return {result_.get(), execution.rowsAffected, execution.executionTime, std::move(execution.plan)};
}

void RemoteStatementManager::SaveResultToTable(const std::string& databaseName, const std::string& tableName,
                                               const TDOVUDUProgressEvent& onProgress) {
    const StatementEvents events{.onProgress = onProgress};
    database_->Connection().Call(events, REQUEST_SAVERESULT, Id(), databaseName, tableName, WantedOf(events));
}

}  // namespace dovudu
