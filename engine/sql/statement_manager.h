#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/base/events.h"
#include "engine/base/types.h"
#include "engine/sql/statement_type.h"

namespace dovudu {

class TDOVUDUCursor;
class TDOVUDUDatabaseManager;

// The type and value of one "?".
struct StatementParameter {
    std::string name;  // "Param_0", "Param_1" ...; parameters are matched by position, never by name
    DataType dataType = DataType::Unknown;
    SubType subType = SubType::None;
    int decimals = 0;
    bool isNull = true;
    // As it lies in a record buffer; but a text is just its characters, and a BLOB its whole content.
    Bytes value;
};

// What a statement reports while it runs. Any of them may be empty.
struct StatementEvents {
    TDOVUDUAbortProgressEvent onAbortProgress;      // SELECT, INSERT, UPDATE, DELETE
    TDOVUDUProgressEvent onProgress;                // ALTER, OPTIMIZE, EXPORT, IMPORT, CREATE INDEX, saving a result
    TDOVUDUSteppedProgressEvent onSteppedProgress;  // VERIFY, REPAIR, UPGRADE
    TDOVUDULogEvent onLog;                          // VERIFY, REPAIR, UPGRADE
    TDOVUDUDataLostEvent onDataLost;                // ALTER, CREATE INDEX
};

// What preparation has found out about a statement.
struct StatementInfo {
    StatementType type = NO_STATEMENT;
    bool isLiveResult = false;      // the result is a cursor on the table itself
    bool selectAllColumns = false;  // the column list is a single "*"
    std::string tableName;          // the table that is changed, defined or maintained; empty for a SELECT
    int localeId = 0;               // of a SELECT's result
};

struct StatementResult {
    // Of a SELECT, before its first row; else null. It is the statement's own: it stays open until the statement is
    // executed or prepared again or freed, and the caller never closes it.
    TDOVUDUCursor* cursor = nullptr;
    int rowsAffected = 0;
    double executionTime = 0;  // seconds
    std::string plan;          // lines that end in CR LF; empty unless asked for
};

// One SQL statement of a database: prepared once, executed any number of times. It runs in this process
// (LocalStatementManager) or on a server. It keeps its database open, and is used by one thread at a time.
//
// A fault in the text raises DOVUDU_SQLPARSE with its line and column, and one in running it DOVUDU_SQLEXEC; the errors
// of the tables pass through.
class TDOVUDUStatementManager {
public:
    virtual ~TDOVUDUStatementManager() = default;
    TDOVUDUStatementManager(const TDOVUDUStatementManager&) = delete;
    TDOVUDUStatementManager& operator=(const TDOVUDUStatementManager&) = delete;

    // Read by PrepareStatement. A SELECT that cannot be live is canned all the same.
    bool wantLiveResult = false;
    // How many rows a canned SELECT reads at most; -1 for no limit.
    int maxNumOfRows = -1;

    // Reads one statement, up to a ";" or the end. The offsets say where the text begins in a longer script.
    virtual void PrepareStatement(std::string_view sql, int lineOffset = 1, int columnOffset = 1) = 0;
    const StatementInfo& Info() const { return info_; }

    // The parameters in the order of the text, with the types that their places ask for (Unknown when they ask for
    // none) and the values last given.
    virtual std::vector<StatementParameter> GetStatementParameters() const = 0;

    // A parameter beyond those given keeps its last value. An abort through the progress event is no error: a SELECT
    // then gives the rows that it has, and a change is undone back to its last commit.
    virtual StatementResult ExecuteStatement(std::span<const StatementParameter> parameters = {},
                                             const StatementEvents& events = {}, bool generatePlan = false) = 0;

    // Copies the last result, with its indexes, into a new table.
    virtual void SaveResultToTable(const std::string& databaseName, const std::string& tableName,
                                   const TDOVUDUProgressEvent& onProgress = {}) = 0;

protected:
    TDOVUDUStatementManager() = default;

    void SetInfo(StatementInfo info) { info_ = std::move(info); }

private:
    StatementInfo info_;
};

// A statement of the kind that suits the database.
std::unique_ptr<TDOVUDUStatementManager> CreateStatementManager(TDOVUDUDatabaseManager& database);

}  // namespace dovudu
