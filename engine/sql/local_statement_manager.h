#pragma once

#include <memory>
#include <string>

#include "engine/sql/statement_manager.h"

namespace dovudu {

class Binder;
class TDOVUDUQueryManager;

// A statement that runs in this process. Its text goes through parse/ and prepare/ once, and through plan/ and execute/
// for each run.
class LocalStatementManager final : public TDOVUDUStatementManager {
public:
    explicit LocalStatementManager(TDOVUDUDatabaseManager& database);
    ~LocalStatementManager() override;

    void PrepareStatement(std::string_view sql, int lineOffset = 1, int columnOffset = 1) override;
    std::vector<StatementParameter> GetStatementParameters() const override;
    StatementResult ExecuteStatement(std::span<const StatementParameter> parameters = {},
                                     const StatementEvents& events = {}, bool generatePlan = false) override;
    void SaveResultToTable(const std::string& databaseName, const std::string& tableName,
                           const TDOVUDUProgressEvent& onProgress = {}) override;

    // The open cursor of a prepared SELECT, else null. SELECT INTO has none until it has run.
    TDOVUDUCursor* GetResultCursor() const;

private:
    std::shared_ptr<TDOVUDUDatabaseManager> database_;
    std::string sql_;
    std::unique_ptr<Binder> binder_;
    std::unique_ptr<TDOVUDUQueryManager> query_;  // Null unless it is prepared.
};

}  // namespace dovudu
