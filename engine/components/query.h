#pragma once

#include <QString>
#include <cstdint>
#include <memory>
#include <vector>

#include "engine/components/data/database_dataset.h"
#include "engine/components/query/params.h"
#include "engine/components/query/script.h"

namespace dovudu {

enum StatementType : std::uint8_t;

class TDOVUDUStatementManager;
struct StatementEvents;
struct StatementParameter;

enum TAbortAction { aaContinue, aaRetry, aaAbort };

// Runs one SQL statement, or a script of several separated by ";". Open, it shows the rows of the last one.
//
//     TDOVUDUQuery owing(company, "SELECT SUM(Amount) AS Total FROM Tran WHERE DebCredId = :Id");
//     owing.SetParam("Id", debtorId).Open();
//
// As a detail (SetMaster) it takes each parameter that has no value from the master's field of that name, and runs
// again when one of those changes.
class TDOVUDUQuery : public TDOVUDUDBDataSet {
public:
    TDOVUDUQuery();
    explicit TDOVUDUQuery(const TDOVUDUDatabase& database, const QString& sql = {});
    ~TDOVUDUQuery() override;

    platform::Event<> OnSQLChanged;
    // For each statement; OnGetParams only for one that has parameters.
    platform::Event<> OnGetParams, BeforeExecute, AfterExecute;
    platform::Event<int, bool&> OnQueryProgress;  // percent; abort
    ProgressEvent OnSaveProgress;
    // A statement failed. Without a handler the error is thrown on. That, and aaAbort, roll back a transaction that
    // the script started.
    platform::Event<const std::exception&, TAbortAction&> OnQueryError;

    // Another text closes the query. Parameters whose names remain keep their values.
    const QString& SQL() const { return sql_; }
    void SetSQL(const QString& sql);
    // Of the statement that is running, or else the first, with "?" for its parameters.
    QString Text() const;

    // Those of all the statements.
    TDOVUDUParams& Params() { return params_; }
    // One for each place of a parameter in the statement, a name used twice counting twice.
    int ParamCount() const { return params_.Count(); }
    TDOVUDUParam& ParamByName(const QString& name) { return params_.ParamByName(name); }
    TDOVUDUQuery& SetParam(const QString& name, const platform::Value& value);
    // Whether SetSQL makes the parameters.
    bool ParamCheck() const { return paramCheck_; }
    void SetParamCheck(bool check) { paramCheck_ = check; }

    // Asks that changes to the rows reach the table. Otherwise, and when that cannot be, they change only a copy.
    bool RequestLive() const { return requestLive_; }
    void SetRequestLive(bool live) { requestLive_ = live; }
    bool ReadOnly() const { return readOnly_; }
    void SetReadOnly(bool readOnly);
    int MaxRowCount() const { return maxRowCount_; }  // -1 for no limit
    void SetMaxRowCount(int count) { maxRowCount_ = count; }
    bool GeneratePlan() const { return generatePlan_; }
    void SetGeneratePlan(bool generate) { generatePlan_ = generate; }

    // Keeps a single statement ready between runs.
    void Prepare();
    void UnPrepare();
    bool Prepared() const { return statement_ != nullptr; }
    // The query must be closed. It is open afterwards when the last statement was a SELECT.
    void ExecSQL();
    // Copies the rows of an open query into a new table.
    void SaveToTable(const QString& newDatabaseName, const QString& newTableName);

    // Of the last run; the numbers are summed over its statements.
    int RowsAffected() const { return rowsAffected_; }
    double ExecutionTime() const { return executionTime_; }  // seconds
    const QString& Plan() const { return plan_; }

    // Of the prepared statement.
    StatementType SQLStatementType() const;
    bool ResultIsLive() const;
    QString TableName() const;
    int LocaleID() const;

    bool CanModify() const override;
    void Disconnect() override;

protected:
    TDOVUDUCursor* CreateHandle() override;
    void DestroyHandle() override;
    void MasterChanged() override;

private:
    void PrepareStatement();
    void RunScript();
    void RunStatement(bool& ownsTransaction);
    std::vector<StatementParameter> ParameterValues();
    StatementEvents EventsOfStatement();
    void FollowMasterFields();
    void ReleaseStatement();

    QString sql_;
    std::vector<ScriptStatement> script_;
    std::size_t position_ = 0;  // in the script
    TDOVUDUParams params_;
    bool paramCheck_ = true;
    bool requestLive_ = false;
    bool readOnly_ = false;
    bool generatePlan_ = false;
    int maxRowCount_ = -1;

    DatabaseUse databaseUse_;
    std::unique_ptr<TDOVUDUStatementManager> statement_;
    std::size_t preparedPosition_ = 0;
    bool keepPrepared_ = false;
    TDOVUDUCursor* result_ = nullptr;  // the statement's own

    int rowsAffected_ = 0;
    double executionTime_ = 0;
    QString plan_;
};

}  // namespace dovudu
