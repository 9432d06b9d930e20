/*
 * Connects the application's handlers in EngineHandlers to the engine's callbacks, translating
 * strings, records and values to component types on the way in and results on the way back.
 * InstallHooks builds one set of hooks for EngineManager(), InstallFunctions registers the custom
 * functions with a single dispatcher, and ProcedureHook returns the callback for the server. The
 * callbacks hold copies of the handlers, so a changed handler needs another install to take
 * effect. Triggers go through RunTrigger, which lends them temporary components and turns their
 * exceptions into engine errors.
 */
#include "engine/components/engine_handlers.h"

#include "engine/base/expr/custom_functions.h"
#include "engine/base/values/conversions.h"
#include "engine/components/data/native_values.h"
#include "engine/components/query/native_params.h"
#include "engine/cursor/cursor.h"
#include "engine/storage/engine_manager.h"
#include "engine/storage/session/database_manager.h"
#include "platform/core/ansi.h"

namespace dovudu {
namespace {

using platform::FromAnsi;
using platform::ToAnsi;

// Going over the first two limits throws, while a name is just cut: 1024 functions pass and one
// more is refused, but a name of 130 characters is registered by its first 128.
constexpr std::size_t kMaxFunctions = 1024;
constexpr std::size_t kMaxFunctionParams = 64;
constexpr int kMaxFunctionName = 128;

// The components through which a handler sees the engine's own session and database.
struct Faces {
    // Built on the stack for a single call, so a handler must not keep the database reference it
    // is given.
    explicit Faces(TDOVUDUDatabaseManager& handle) : session(handle.Session()), database(session, handle) {}

    // Must stay declared before `database`, which is built from it and, by reverse order of
    // destruction, goes first.
    TDOVUDUSession session;
    TDOVUDUDatabase database;
};

// Does nothing for an empty handler, which lets one hook serve several trigger types. An engine
// error leaves unchanged and so keeps its own code. Another standard exception becomes an engine
// error with the given code: a std::runtime_error("No stock") from an insert trigger arrives as
// DOVUDU_TRIGGERERROR with that message.
template <typename Handler, typename... Args>
void RunTrigger(int code, ErrorContext context, TDOVUDUDatabaseManager& database, const Handler& handler,
                Args&&... args) {
    if (!handler)
        return;
    try {
        Faces faces(database);
        handler(faces.database, args...);
    } catch (const EDOVUDUEngineError&) {
        throw;
    } catch (const std::exception& error) {
        context.message = error.what();
        RaiseError(code, context);
    }
}

// For triggers that have no cursor to take fuller names from.
ErrorContext NamesOf(const TDOVUDUDatabaseManager& database) {
    return {.databaseName = database.GetProperDatabaseName()};
}

// A null record gives an empty span, not a null pointer with a length: with a record size of 120
// the span has 120 bytes or 0.
ByteSpan RecordAt(const TDOVUDUCursor& cursor, Byte* record) {
    return {record, record ? static_cast<std::size_t>(cursor.RecordSize()) : 0};
}

bool Any(const auto& handlers) {
    return std::ranges::any_of(handlers, [](const auto& handler) { return handler != nullptr; });
}

void InstallRecordHooks(EngineHooks& hooks, const EngineHandlers& handlers) {
    // In the order of TriggerType.
    const std::array triggers{handlers.BeforeInsertTrigger, handlers.AfterInsertTrigger,  handlers.BeforeUpdateTrigger,
                              handlers.AfterUpdateTrigger,  handlers.BeforeDeleteTrigger, handlers.AfterDeleteTrigger};
    // One handler is enough to install the hook for all six types; RunTrigger then skips the types
    // that have none.
    if (Any(triggers)) {
        hooks.onTrigger = [triggers](TriggerType type, auto& database, TDOVUDUCursor& cursor, int number, Byte* now,
                                     Byte* before) {
            const auto index = static_cast<std::size_t>(type);
            // The write overwrites or frees the old values, which the trigger after it may still ask for.
            if (type == TriggerType::BeforeUpdate || type == TriggerType::BeforeDelete)
                cursor.CreateBlobCopies(RecordAt(cursor, before));
            // The index is even for the three Before triggers, so BeforeUpdate at 2 passes true
            // and AfterUpdate at 3 passes false. This holds as long as TriggerType alternates
            // between before and after.
            TriggerRecord record(cursor, number, RecordAt(cursor, now), RecordAt(cursor, before), FieldScope::Physical,
                                 index % 2 == 0);
            RunTrigger(DOVUDU_TRIGGERERROR, cursor.Names(), database, triggers[index], FromMessage(cursor.TableName()),
                       record);
        };
    }
    // By WriteErrorType.
    const std::array errors{handlers.OnInsertError, handlers.OnUpdateError, EngineHandlers::WriteError(),
                            handlers.OnDeleteError};
    // The empty third entry keeps OnDeleteError at index 3, where its WriteErrorType expects it.
    if (Any(errors)) {
        hooks.onError = [errors](WriteErrorType type, auto& database, TDOVUDUCursor& cursor, int number, Byte* now,
                                 const std::exception& error, WriteErrorResponse& response) {
            platform::ErrorAction action = platform::ErrorAction::Fail;
            // The hook receives a single record buffer, which therefore serves as both the new and
            // the old values.
            TriggerRecord record(cursor, number, RecordAt(cursor, now), RecordAt(cursor, now), FieldScope::Physical,
                                 true);
            // Called directly and not through RunTrigger, so an exception from the handler leaves
            // as it is, without a trigger error code. A type without a handler keeps the action
            // Fail.
            if (const auto& handler = errors[static_cast<std::size_t>(type)]) {
                Faces faces(database);
                handler(faces.database, FromMessage(cursor.TableName()), record, error, action);
            }
            // Relies on both enums giving the same number to the same action, so a change to one
            // must be made to the other.
            response = static_cast<WriteErrorResponse>(action);
        };
    }
    // Indexed by RecordLockTriggerType, so the lock handler must come before the unlock handler.
    if (const std::array locks{handlers.RecordLockTrigger, handlers.RecordUnlockTrigger}; Any(locks)) {
        hooks.onRecordLockTrigger = [locks](RecordLockTriggerType type, auto& database, TDOVUDUCursor& cursor,
                                            int number) {
            RunTrigger(DOVUDU_TRIGGERERROR, cursor.Names(), database, locks[static_cast<std::size_t>(type)],
                       FromMessage(cursor.TableName()), number);
        };
    }
}

void InstallDatabaseHooks(EngineHooks& hooks, const EngineHandlers& handlers) {
    if (handlers.StartTransactionTrigger || handlers.CommitTrigger || handlers.RollbackTrigger) {
        // The start handler alone is given the tables. Whatever is neither Start nor Commit runs
        // the rollback handler.
        hooks.onTransactionTrigger = [start = handlers.StartTransactionTrigger, commit = handlers.CommitTrigger,
                                      rollback = handlers.RollbackTrigger](TransactionTriggerType type, auto& database,
                                                                           const auto& tables) {
            if (type == TransactionTriggerType::Start)
                RunTrigger(kErrorTransactionTrigger, NamesOf(database), database, start, FromFileNames(tables));
            else
                RunTrigger(kErrorTransactionTrigger, NamesOf(database), database,
                           type == TransactionTriggerType::Commit ? commit : rollback);
        };
    }
    if (handlers.SQLTrigger) {
        hooks.onSQLTrigger = [trigger = handlers.SQLTrigger](auto& database, int type, const std::string& sql,
                                                             double seconds, int rows) {
            // The statement type arrives as a plain int and is cast, so StatementType must keep
            // the engine's numbering.
            RunTrigger(kErrorSQLTrigger, NamesOf(database), database, trigger, static_cast<StatementType>(type),
                       FromAnsi(sql), seconds, rows);
        };
    }
}

void InstallTextHooks(EngineHooks& hooks, const EngineHandlers& handlers) {
    using Text = const std::string&;
    if (handlers.OnTextIndexFilter) {
        hooks.onTextIndexFilter = [filter = handlers.OnTextIndexFilter](Text table, Text field, std::string& text) {
            // The filter edits a QString copy, which is written back to the engine's text after it
            // returns. If it throws, the text stays as it was.
            QString changed = FromAnsi(text);
            filter(FromMessage(table), FromAnsi(field), changed);
            text = ToAnsi(changed);
        };
    }
    if (handlers.OnTextIndexTokenFilter) {
        hooks.onTextIndexTokenFilter = [filter = handlers.OnTextIndexTokenFilter](Text table, Text field, Text word,
                                                                                  bool& include) {
            // `include` is the engine's own variable: a filter that does not touch it leaves the
            // engine's choice standing.
            filter(FromMessage(table), FromAnsi(field), FromAnsi(word), include);
        };
    }
}

// Refuses a type without a native counterpart, such as the Unknown that a TDOVUDUFunction starts
// with. The complaint must contain %1 for the function's name.
ValueType DeclaredType(platform::FieldType type, const char* complaint, const QString& function) {
    const ValueType native = ToNativeType(type);
    if (native.dataType == DataType::Unknown)
        throw platform::DatasetError(QString(complaint).arg(function));
    return TypeOf(native.dataType, native.subType);
}

// Decides how a value travels: fixed-width ones are written and read with Store and Load, while
// the others are carried as their bytes, whose length varies.
bool HasFixedWidth(DataType type) {
    return type != DataType::String && type != DataType::Blob && !IsBytesType(type);
}

StatementParameter ToParameter(const FunctionArgument& argument) {
    const NativeValue& value = argument.value;
    Bytes bytes(value.bytes.begin(), value.bytes.end());
    if (!value.isNull && HasFixedWidth(value.dataType)) {
        // Store writes through a bare pointer, so the buffer must have its full size first. Nulls
        // skip this and are told by the isNull flag.
        bytes.resize(value.dataSize);
        value.Store(bytes.data());
    }
    return {argument.name, value.dataType, value.subType, value.decimals, value.isNull, std::move(bytes)};
}

// Takes the answer through a parameter, so that function results and query parameters share one
// conversion to native form. A null answer leaves the result as the caller prepared it.
void StoreResult(const platform::Value& answer, NativeValue& result) {
    if (answer.IsNull())
        return;
    TDOVUDUParam param("Result");
    param.SetValue(answer);
    const StatementParameter given = ToNative(param);
    // Must come before Load below, which reads the parameter's bytes without asking whether there
    // are any.
    if (given.isNull)
        return;
    NativeValue value = NullValue(TypeOf(given.dataType, given.subType));
    if (HasFixedWidth(given.dataType))
        value.Load(given.value.data());
    else
        value.SetBytes(AsText(given.value));
    // Text answering text skips ConvertExpression. Other pairs, such as a number for a function
    // declared as text, are converted to the type of the result.
    if (result.IsText() && value.IsText())
        result.SetBytes(value.bytes);  // whole, however long
    else
        ConvertExpression(value, result);
}

}  // namespace

// The encryption and compression handlers already have the form the engine calls and are passed on
// without a wrapper.
void InstallHooks(const EngineHandlers& handlers) {
    EngineHooks hooks{.onCryptoInit = handlers.OnCryptoInit,
                      .onEncryptBlock = handlers.OnEncryptBlock,
                      .onDecryptBlock = handlers.OnDecryptBlock,
                      .onCryptoReset = handlers.OnCryptoReset,
                      .onCompress = handlers.OnCompress,
                      .onDecompress = handlers.OnDecompress};
    InstallRecordHooks(hooks, handlers);
    InstallDatabaseHooks(hooks, handlers);
    InstallTextHooks(hooks, handlers);
    // Replaces the whole set, so hooks whose handlers have since been removed disappear as well.
    EngineManager().hooks = std::move(hooks);
}

void InstallFunctions(const std::vector<TDOVUDUFunction>& functions, const EngineHandlers& handlers) {
    // Completed before anything is registered, so that a throw on a bad function leaves the
    // earlier registration in place. An empty list, as Deactivate passes, registers no functions.
    std::vector<TDOVUDUFunctionDefinition> definitions;
    for (const TDOVUDUFunction& function : functions) {
        if (definitions.size() == kMaxFunctions || function.params.size() > kMaxFunctionParams)
            throw platform::DatasetError(
                QString("Too many functions or parameters at function '%1'").arg(function.name));
        definitions.push_back(
            {ToAnsi(function.name.left(kMaxFunctionName)),
             DeclaredType(function.resultType, "No function result type for function '%1'", function.name)});
        for (const platform::FieldType type : function.params)
            definitions.back().parameters.push_back(
                DeclaredType(type, "Function parameter data type missing for function '%1'", function.name));
    }
    // One callback serves every function and tells them apart by name. Without OnCustomFunction
    // the result is left untouched.
    SetCustomFunctions(definitions, [compute = handlers.OnCustomFunction](const std::string& name, auto arguments,
                                                                          NativeValue& result) {
        std::vector<StatementParameter> parameters;
        std::ranges::transform(arguments, std::back_inserter(parameters), ToParameter);
        if (compute)
            StoreResult(compute(FromAnsi(name), FromNative(parameters)), result);
    });
}

// Returns an empty callback when there is no handler, so the server can tell that procedures are
// not provided.
ServerProcedureEvent ProcedureHook(const EngineHandlers& handlers) {
    if (!handlers.OnServerProcedure)
        return {};
    return
        [run = handlers.OnServerProcedure](TDOVUDUSessionManager& handle, const std::string& name, auto& parameters) {
            TDOVUDUSession session(handle);
            session.RemoteParams() = FromNative(parameters);
            run(session, FromAnsi(name));
            // Carries the handler's changes to RemoteParams back to the caller. It is reached
            // after a normal return, so a procedure that throws leaves the caller's parameters as
            // they were.
            parameters = ToNative(session.RemoteParams());
        };
}

}  // namespace dovudu
