/*
 * Runs a script statement by statement and gives the cursor of the last one to the dataset base
 * class. SetSQL parses the text into script_ and makes the parameters; Open, through CreateHandle,
 * and ExecSQL both lead to RunScript, which prepares, fills and executes each statement in turn.
 * position_ names the current statement, and preparedPosition_ the one that statement_ was
 * prepared for. result_ belongs to statement_, which in turn works on the database held by
 * databaseUse_, so they are let go in that order. Closing releases all three unless Prepare has
 * set keepPrepared_.
 */
#include "engine/components/query.h"

#include "engine/base/scope_exit.h"
#include "engine/components/data/callbacks.h"
#include "engine/components/query/native_params.h"
#include "engine/remote/client/factories.h"
#include "engine/sql/statement_manager.h"
#include "platform/core/ansi.h"
#include "platform/dataset/guards.h"

namespace dovudu {

using platform::DatasetError;

TDOVUDUQuery::TDOVUDUQuery() = default;

TDOVUDUQuery::TDOVUDUQuery(const TDOVUDUDatabase& database, const QString& sql) {
    SetDatabase(database);
    SetSQL(sql);
}

// keepPrepared_ goes first, so that closing no longer spares the statement. The last call covers a
// query that was prepared but never opened. Shutdown is called here because overrides of this
// class are out of reach once the base destructor runs.
TDOVUDUQuery::~TDOVUDUQuery() {
    keepPrepared_ = false;
    Shutdown();
    ReleaseStatement();
}

// Setting the same text again changes nothing, so a prepared statement and an open result survive
// it.
void TDOVUDUQuery::SetSQL(const QString& sql) {
    if (sql == sql_)
        return;
    Disconnect();
    sql_ = sql;
    script_ = ParseSQL(sql);
    if (paramCheck_) {
        TDOVUDUParams params;
        for (const ScriptStatement& statement : script_) {
            for (const auto& [name, type] : statement.parameters) {
                if (!name.isEmpty())
                    params.AddParam(name, type);
            }
        }
        // The old values move over by name. Going from "A = :Id" to "B = :Id AND C = :X" keeps the
        // value of Id and leaves X unbound.
        params.AssignValues(params_);
        params_ = std::move(params);
    }
    OnSQLChanged();
}

// position_ is back at 0 between runs, which yields the first statement; an empty script yields
// empty text.
QString TDOVUDUQuery::Text() const {
    return position_ < script_.size() ? script_[position_].text : QString();
}

TDOVUDUQuery& TDOVUDUQuery::SetParam(const QString& name, const platform::Value& value) {
    ParamByName(name).SetValue(value);
    return *this;
}

// Only a real change requires a closed query.
void TDOVUDUQuery::SetReadOnly(bool readOnly) {
    if (readOnly != readOnly_)
        CheckInactive();
    readOnly_ = readOnly;
}

bool TDOVUDUQuery::CanModify() const {
    return !readOnly_ && TDOVUDUDBDataSet::CanModify();
}

// A failure gives back the database use along with the statement, and keepPrepared_ is set only
// after success.
void TDOVUDUQuery::Prepare() {
    CheckInactive();
    const ScopeFailure release([this] { ReleaseStatement(); });
    PrepareStatement();
    keepPrepared_ = true;
}

void TDOVUDUQuery::UnPrepare() {
    CheckInactive();
    keepPrepared_ = false;
    ReleaseStatement();
}

void TDOVUDUQuery::Disconnect() {
    Close();
    UnPrepare();
}

void TDOVUDUQuery::PrepareStatement() {
    if (script_.empty())
        throw DatasetError("No SQL statement available");
    // A script of one statement is reused here on its next run. With two, the run ends with
    // preparedPosition_ at 1 and the next one starts at 0, so each is prepared afresh.
    if (statement_ && preparedPosition_ == position_)
        return;
    statement_.reset();
    databaseUse_ = UseDatabase();
    auto statement = NewStatement(databaseUse_->Handle());
    statement->wantLiveResult = requestLive_;
    statement->maxNumOfRows = maxRowCount_;
    const ScriptStatement& source = script_[position_];
    statement->PrepareStatement(platform::ToAnsi(source.text), source.line, source.column);
    // Stored only once preparation has succeeded, so statement_ is never half prepared.
    statement_ = std::move(statement);
    preparedPosition_ = position_;
}

void TDOVUDUQuery::ReleaseStatement() {
    result_ = nullptr;
    statement_.reset();
    databaseUse_.reset();
}

// The script runs before the dataset opens. Open then calls CreateHandle, which finds result_
// already set and does not run the script a second time.
void TDOVUDUQuery::ExecSQL() {
    CheckInactive();
    const ScopeFailure onFailure([this] {
        if (!Active())
            DestroyHandle();
    });
    RunScript();
    result_ ? Open() : DestroyHandle();
}

TDOVUDUCursor* TDOVUDUQuery::CreateHandle() {
    if (!result_)
        RunScript();
    return result_;
}

// With result_ cleared, the next Open runs the script again, even when the statement itself is
// kept.
void TDOVUDUQuery::DestroyHandle() {
    result_ = nullptr;
    if (!keepPrepared_)
        ReleaseStatement();
}

void TDOVUDUQuery::RunScript() {
    if (script_.empty())
        throw DatasetError("No SQL statement available");
    databaseUse_ = UseDatabase();
    FollowMasterFields();
    rowsAffected_ = 0;
    executionTime_ = 0;

    bool ownsTransaction = false;
    const ScopeExit rewind([this] { position_ = 0; });
    // Only a transaction begun by this script is undone. One that the caller had open before the
    // run is left to the caller.
    const ScopeFailure rollBack([&] {
        if (ownsTransaction && databaseUse_->InTransaction())
            databaseUse_->Rollback();
    });
    while (position_ < script_.size()) {
        // A handler that leaves the action alone skips the failed statement and goes on with the
        // next.
        TAbortAction action = aaContinue;
        try {
            TranslatingAbort([&] { RunStatement(ownsTransaction); });
        } catch (const std::exception& error) {
            if (!OnQueryError)
                throw;
            OnQueryError(error, action);
            if (action == aaAbort)
                throw platform::Abort();
        }
        // Also raised after a failure that the handler has dealt with, and so before each retry.
        AfterExecute();
        position_ += action == aaRetry ? 0 : 1;
    }
}

void TDOVUDUQuery::RunStatement(bool& ownsTransaction) {
    result_ = nullptr;
    PrepareStatement();
    // Raised before ParameterValues reads them, so a handler can still fill them in.
    if (!script_[position_].parameters.empty())
        OnGetParams();
    BeforeExecute();
    plan_.clear();

    const bool wasInTransaction = databaseUse_->InTransaction();
    // Set again for each run, since a kept statement may have been prepared under another limit.
    statement_->maxNumOfRows = maxRowCount_;
    const StatementResult result = statement_->ExecuteStatement(ParameterValues(), EventsOfStatement(), generatePlan_);
    // For START TRANSACTION, UPDATE, COMMIT the flag goes true, true, false. If the caller had
    // already begun one, wasInTransaction is true at the first statement and the flag stays false.
    ownsTransaction = databaseUse_->InTransaction() && (ownsTransaction || !wasInTransaction);
    result_ = result.cursor;
    rowsAffected_ += result.rowsAffected;
    executionTime_ += result.executionTime;
    plan_ = platform::FromAnsi(result.plan);
}

std::vector<StatementParameter> TDOVUDUQuery::ParameterValues() {
    const std::vector<ScriptParameter>& wanted = script_[position_].parameters;
    std::vector<StatementParameter> values = statement_->GetStatementParameters();
    for (std::size_t i = 0; i < std::min(wanted.size(), values.size()); ++i) {
        const TDOVUDUParam* given = params_.FindParam(wanted[i].name);
        // Works on a copy, so a value taken from the master does not make the parameter bound, and
        // it follows the master again on the next run. A name missing from params_ becomes a null
        // of the script's type.
        TDOVUDUParam param = given ? *given : TDOVUDUParam(wanted[i].name, wanted[i].type);
        if (given && !given->Bound() && MasterSource() && MasterSource()->Active())
            param.SetValue(MasterSource()->FieldByName(param.Name()).AsValue());
        values[i] = ToNative(param, ToFieldType({values[i].dataType, values[i].subType}));
    }
    return values;
}

// The choice rests on the type of the prepared statement, so PrepareStatement must come first.
StatementEvents TDOVUDUQuery::EventsOfStatement() {
    const auto stepped = [](const SteppedProgressEvent& progress, const LogEvent& log) {
        return StatementEvents{.onSteppedProgress = Callback(progress), .onLog = Callback(log)};
    };
    switch (SQLStatementType()) {
        case ALTER_TABLE_STATEMENT:
            return {.onProgress = Callback(OnAlterProgress), .onDataLost = Callback(OnDataLost)};
        case CREATE_INDEX_STATEMENT:
            return {.onProgress = Callback(OnIndexProgress), .onDataLost = Callback(OnDataLost)};
        case OPTIMIZE_TABLE_STATEMENT: return {.onProgress = Callback(OnOptimizeProgress)};
        case EXPORT_TABLE_STATEMENT: return {.onProgress = Callback(OnExportProgress)};
        case IMPORT_TABLE_STATEMENT: return {.onProgress = Callback(OnImportProgress)};
        case VERIFY_TABLE_STATEMENT: return stepped(OnVerifyProgress, OnVerifyLog);
        case REPAIR_TABLE_STATEMENT: return stepped(OnRepairProgress, OnRepairLog);
        case UPGRADE_TABLE_STATEMENT: return stepped(OnUpgradeProgress, OnUpgradeLog);
        default: return {.onAbortProgress = Callback(OnQueryProgress)};
    }
}

// The master's key, which the link watches, is made of the fields that fill parameters.
void TDOVUDUQuery::FollowMasterFields() {
    if (!MasterSource())
        return;
    platform::FieldNames names;
    // A bound parameter is left out, so changes to the master's field of that name do not cause a
    // new run.
    for (const TDOVUDUParam& param : params_) {
        if (!param.Bound())
            names += param.Name();
    }
    SetMaster(MasterSource(), names);
}

// Closing and opening runs the script again with the master's new values, while attached controls
// are kept still.
void TDOVUDUQuery::MasterChanged() {
    if (!MasterKey())
        return;
    const platform::ControlsDisabled still(*this);
    Close();
    Open();
}

void TDOVUDUQuery::SaveToTable(const QString& newDatabaseName, const QString& newTableName) {
    if (!Active())
        return;
    Reposition([&] {
        statement_->SaveResultToTable(LocationOf(newDatabaseName), newTableName.toStdString(),
                                      Callback(OnSaveProgress));
    });
}

// This and the three below describe the statement prepared last, which after a script is its final
// one, and give a neutral answer when there is none.
StatementType TDOVUDUQuery::SQLStatementType() const {
    return statement_ ? statement_->Info().type : NO_STATEMENT;
}

bool TDOVUDUQuery::ResultIsLive() const {
    return statement_ && statement_->Info().isLiveResult;
}

QString TDOVUDUQuery::TableName() const {
    return statement_ ? FromMessage(statement_->Info().tableName) : QString();
}

int TDOVUDUQuery::LocaleID() const {
    return statement_ ? statement_->Info().localeId : 0;
}

}  // namespace dovudu
