// SQL statements, which check their own rights through the session, and server procedures.

#include "engine/base/scope_exit.h"
#include "engine/remote/protocol/message.h"
#include "engine/server/handlers/served_cursor.h"
#include "engine/server/server.h"

namespace dovudu {
namespace {

using Text = const std::string&;
using Statement = TDOVUDUServerSession::Statement;

// Looks up the statement and keeps it marked busy while the work runs, which matters because a
// callback can bring in further requests meanwhile. The mark is cleared on a throw as well. The
// result is returned by value, so it does not depend on the statement afterwards.
template <typename Work>
auto Using(const Caller& caller, int handle, const Work& work) {
    Statement& statement = caller.Session().StatementOf(handle);
    statement.busy = true;
    const ScopeExit release([&] { statement.busy = false; });
    return work(statement);
}

// The handle is the one under which the session keeps the rows, so that later cursor requests can
// name them.
ResultSet Describe(int handle, TDOVUDUCursor& rows) {
    return {handle,
            rows.TableName(),
            rows.Mode().sourceTable,
            TableInfoOf(rows),
            {rows.Fields().begin(), rows.Fields().end()},
            StateOf(rows)};
}

std::tuple<StatementInfo, Parameters> Prepare(const Caller& caller, int handle, Text sql, int line, int column,
                                              bool wantLive, int maxNumOfRows) {
    // Positions are counted on from these.
    RequireValid(std::max(line, column) <= static_cast<int>(kMaxMessageSize));
    return Using(caller, handle, [&](Statement& statement) {
        // Rows of the earlier SQL are let go before the manager is given a new text.
        caller.Session().SetResult(statement, nullptr);
        // Both settings must be in place before PrepareStatement runs. The row limit is set anew
        // by Execute, so each execution can have its own.
        statement.manager->wantLiveResult = wantLive;
        statement.manager->maxNumOfRows = maxNumOfRows;
        statement.manager->PrepareStatement(sql, line, column);
        return std::tuple(statement.manager->Info(), statement.manager->GetStatementParameters());
    });
}

Execution Execute(const Caller& caller, int handle, const Parameters& parameters, int maxNumOfRows, bool generatePlan,
                  WantedEvents wanted) {
    return Using(caller, handle, [&](Statement& statement) {
        // Whatever may end a transaction must wait until the request that has called back is done.
        if (caller.connection->InsideCallback() && statement.manager->Info().type != SELECT_STATEMENT)
            RaiseError(DOVUDU_REMOTECALLBACKERR);
        // Comes after the callback check, so a statement that is refused there keeps the result it
        // had.
        caller.Session().SetResult(statement, nullptr);
        statement.manager->maxNumOfRows = maxNumOfRows;
        const StatementResult result =
            statement.manager->ExecuteStatement(parameters, caller.connection->EventsFor(wanted), generatePlan);
        // Must come before Describe below, which needs the handle in statement.result. A statement
        // without rows passes a null cursor and leaves execution.rows as it was made.
        caller.Session().SetResult(statement, result.cursor);
        Execution execution{statement.manager->Info(), result.rowsAffected, result.executionTime, result.plan};
        if (result.cursor)
            execution.rows = Describe(statement.result, *result.cursor);
        return execution;
    });
}

// Saves the result of the last execution. Of the wanted events only progress is passed on.
void SaveResult(const Caller& caller, int handle, Text database, Text table, WantedEvents wanted) {
    Using(caller, handle, [&](Statement& statement) {
        statement.manager->SaveResultToTable(database, BareTableName(table),
                                             caller.connection->EventsFor(wanted).onProgress);
    });
}

Parameters CallProcedure(const Caller& caller, Text name, Parameters& parameters) {
    TDOVUDUServerSession& session = caller.Session();
    // The rights are copied out as a value, so nothing refers to the configuration once Read has
    // returned.
    const Rights rights = caller.server.Configuration().Read(
        [&](const ServerData& data) { return data.procedures.Get(name).RightsOfUser(session.userName); });
    if ((rights & kExecuteRight) == 0)
        RaiseError(DOVUDU_REMOTENOTAUTH, {.userName = session.userName, .procedureName = name});
    // With no procedure handler installed the reply is an empty list, not an error. The right is
    // checked before this, so a user without it is refused either way.
    if (!caller.server.OnProcedure())
        return {};
    // The handler gets the parameters themselves, and what it leaves in them is the reply.
    session.Manager().Notify(caller.server.OnProcedure(), session.Manager(), name, parameters);
    return parameters;
}

}  // namespace

void AddStatementHandlers(Dispatcher& table) {
    table.On(REQUEST_CREATESTMT,
             [](const Caller& caller, int database) { return caller.Session().CreateStatement(database); });
    table.On(REQUEST_PREPARESTMT, Prepare);
    table.On(REQUEST_EXECUTESTMT, Execute);
    table.On(REQUEST_SAVERESULT, SaveResult);
    table.On(REQUEST_FREESTMT, [](const Caller& caller, int handle) { caller.Session().FreeStatement(handle); });
    table.On(REQUEST_PROCEDURE, CallProcedure);
}

}  // namespace dovudu
