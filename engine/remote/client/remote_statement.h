#pragma once

#include "engine/remote/client/remote_cursor.h"

namespace dovudu {

// A statement that a server prepares and runs.
class RemoteStatementManager final : public TDOVUDUStatementManager {
public:
    explicit RemoteStatementManager(RemoteDatabaseManager& database);
    ~RemoteStatementManager() override;

    void PrepareStatement(std::string_view sql, int lineOffset, int columnOffset) override;
    std::vector<StatementParameter> GetStatementParameters() const override { return parameters_; }
    StatementResult ExecuteStatement(std::span<const StatementParameter> parameters, const StatementEvents& events,
                                     bool generatePlan) override;
    void SaveResultToTable(const std::string& databaseName, const std::string& tableName,
                           const TDOVUDUProgressEvent& onProgress) override;

private:
    int Id() const;

    std::shared_ptr<RemoteDatabaseManager> database_;
    int id_;
    std::uint64_t session_;
    Parameters parameters_;
    std::unique_ptr<RemoteCursor> result_;
};

}  // namespace dovudu
