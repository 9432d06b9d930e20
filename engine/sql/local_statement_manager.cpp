/*
 * Takes one SQL text at a time from parsing to result. PrepareStatement parses it and builds a
 * query object together with the binder that holds its parameters; ExecuteStatement then runs that
 * pair as often as asked, each time with fresh parameter values. A query may refer into its
 * binder, so the two are replaced together. Until a preparation succeeds, there are no parameters
 * to list and execution ends in an error.
 */
#include "engine/sql/local_statement_manager.h"

#include <fmt/format.h>

#include <chrono>

#include "engine/base/scope_exit.h"
#include "engine/sql/execute/query_manager.h"
#include "engine/sql/parse/statement_parser.h"
#include "engine/storage/engine_manager.h"

namespace dovudu {

LocalStatementManager::LocalStatementManager(TDOVUDUDatabaseManager& database)
    : database_(database.shared_from_this()) {}

// Defined here because the header only declares Binder and TDOVUDUQueryManager, and unique_ptr
// needs the complete types to delete them.
LocalStatementManager::~LocalStatementManager() = default;

void LocalStatementManager::PrepareStatement(std::string_view sql, int lineOffset, int columnOffset) {
    // The query goes first, as it may refer into the binder. Clearing both before parsing means
    // that a text with errors leaves nothing prepared, rather than the previous statement.
    query_.reset();
    binder_.reset();
    SetInfo({});
    sql_ = sql;

    Statement statement = ParseQuery(sql, {lineOffset, columnOffset}, database_->GetProperDatabaseName());
    auto binder = std::make_unique<Binder>(*database_, statement.errors, statement.parameterCount);
    const Preparation preparation{*binder, statement.type, wantLiveResult};
    // The type of the body selects the PrepareQuery overload, and the body is moved into the
    // query.
    query_ = std::visit([&](auto& body) { return PrepareQuery(preparation, std::move(body)); }, statement.body);
    // Only the pointer moves; the Binder stays where it is on the heap, so the query's references
    // into it remain valid.
    binder_ = std::move(binder);

    StatementInfo info{.type = statement.type};
    query_->Describe(info);
    SetInfo(std::move(info));
}

std::vector<StatementParameter> LocalStatementManager::GetStatementParameters() const {
    return binder_ ? binder_->Parameters() : std::vector<StatementParameter>();
}

StatementResult LocalStatementManager::ExecuteStatement(std::span<const StatementParameter> parameters,
                                                        const StatementEvents& events, bool generatePlan) {
    if (!query_) {
        ExecuteError(*database_, "No statement is prepared");
    }
    const auto start = std::chrono::steady_clock::now();
    Execution execution{*database_, events, PlanText(generatePlan), maxNumOfRows};
    PlanText& plan = execution.plan;
    plan.Heading('=', "SQL statement (Executed with 4.52 Build 1)", sql_);

    binder_->BeginExecution(parameters);
    StatementResult result{.rowsAffected = query_->ExecuteQuery(execution)};
    result.cursor = query_->ResultCursor();
    // Rounded to whole milliseconds before the change to seconds: 1234.6 ms becomes 1235 ms, then
    // 1.235.
    const auto elapsed = std::chrono::round<std::chrono::milliseconds>(std::chrono::steady_clock::now() - start);
    result.executionTime = std::chrono::duration<double>(elapsed).count();

    plan.Rule('=');
    plan.Plan(fmt::format(">>>>> {} rows affected in {} seconds", result.rowsAffected, result.executionTime));
    plan.Rule('=');
    result.plan = plan.Text();
    // Reached only after a successful run; an exception above skips the notification.
    database_->Session().Notify(EngineManager().hooks.onSQLTrigger, *database_, Info().type, sql_, result.executionTime,
                                result.rowsAffected);
    return result;
}

void LocalStatementManager::SaveResultToTable(const std::string& databaseName, const std::string& tableName,
                                              const TDOVUDUProgressEvent& onProgress) {
    TDOVUDUCursor* cursor = GetResultCursor();
    if (cursor == nullptr) {
        ExecuteError(*database_, "The statement has no result to save");
    }
    // The cursor outlives this call, so the caller's handler is taken off again even when
    // CopyTable throws.
    const ScopeExit unbind([cursor] { cursor->Events().OnProgress = nullptr; });
    cursor->Events().OnProgress = onProgress;
    cursor->CopyTable(databaseName.empty() ? database_->GetProperDatabaseName() : databaseName, tableName);
}

TDOVUDUCursor* LocalStatementManager::GetResultCursor() const {
    return query_ ? query_->ResultCursor() : nullptr;
}

std::unique_ptr<TDOVUDUStatementManager> CreateStatementManager(TDOVUDUDatabaseManager& database) {
    return std::make_unique<LocalStatementManager>(database);
}

}  // namespace dovudu
