#pragma once

// SQL statements and server procedures.

#include "engine/remote/protocol/cursor_requests.h"
#include "engine/remote/protocol/session_requests.h"
#include "engine/sql/statement_manager.h"

namespace dovudu {

using Parameters = std::vector<StatementParameter>;

// The cursor on the rows of a SELECT. Its handle lasts until the statement is next prepared, executed or freed.
struct ResultSet {
    int cursor = 0;
    std::string tableName;
    bool sourceTable = false;
    TableInfo table;
    std::vector<TDOVUDUFieldDefinition> fields;
    CursorState state;
};

struct Execution {
    StatementInfo info;
    int rowsAffected = 0;
    double executionTime = 0;
    std::string plan;
    std::optional<ResultSet> rows;
};

void Items(auto& wire, StatementParameter& parameter) {
    wire(parameter.name, parameter.dataType, parameter.subType, As<Byte>(parameter.decimals), parameter.isNull,
         parameter.value);
    const bool fixedWidth = parameter.dataType != DataType::String && parameter.dataType != DataType::Blob &&
                            !IsBytesType(parameter.dataType);
    if (wire.kReads && fixedWidth && !parameter.isNull)
        Unpacker::Require(std::ssize(parameter.value) == DefaultDataSize(parameter.dataType));
}

void Items(auto& wire, StatementInfo& info) {
    wire(info.type, info.isLiveResult, info.selectAllColumns, info.tableName, info.localeId);
}

void Items(auto& wire, ResultSet& rows) {
    wire(rows.cursor, rows.tableName, rows.sourceTable, rows.table, rows.fields, rows.state);
}

void Items(auto& wire, Execution& execution) {
    wire(execution.info, execution.rowsAffected, execution.executionTime, execution.plan, execution.rows);
}

// clang-format off
DOVUDU_REQUEST(REQUEST_CREATESTMT,  790, kReads,   int(int database));
DOVUDU_REQUEST(REQUEST_PREPARESTMT, 800, kReads,
               std::tuple<StatementInfo, Parameters>(int statement, std::string sql, int line, int column, bool wantLive,
                                                     int maxNumOfRows));
DOVUDU_REQUEST(REQUEST_EXECUTESTMT, 810, kChanges,
               Execution(int statement, Parameters, int maxNumOfRows, bool generatePlan, WantedEvents));
DOVUDU_REQUEST(REQUEST_FREESTMT,    820, kChanges, void(int statement));
DOVUDU_REQUEST(REQUEST_SAVERESULT,  830, kChanges,
               void(int statement, std::string database, std::string table, WantedEvents));
DOVUDU_REQUEST(REQUEST_PROCEDURE,  1251, kChanges, Parameters(std::string name, Parameters));
// clang-format on

// Whether a request neither reads nor writes a table: it sets up the session, or makes or lets go of its objects. A
// session whose transaction was lost is served these, and a rollback, until its program has ended the transaction.
inline bool LeavesTablesAlone(std::uint16_t code) {
    const std::uint16_t codes[] = {
        REQUEST_SESSIONPARAMS.Code(),   REQUEST_ADDPASSWORD.Code(), REQUEST_DELPASSWORD.Code(),
        REQUEST_DELALLPASSWORDS.Code(), REQUEST_OPENDATADIR.Code(), REQUEST_CLOSEDATADIR.Code(),
        REQUEST_CREATECURSOR.Code(),    REQUEST_CLOSECURSOR.Code(), REQUEST_FREECURSOR.Code(),
        REQUEST_CREATESTMT.Code(),      REQUEST_PREPARESTMT.Code(), REQUEST_FREESTMT.Code(),
        REQUEST_CALLBACKRESPONSE.Code()};
    return std::ranges::count(codes, code) > 0;
}

}  // namespace dovudu
