#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "engine/components/data/trigger_record.h"
#include "engine/components/database.h"
#include "engine/components/engine.h"
#include "engine/components/query/params.h"
#include "engine/server/server_options.h"
#include "platform/dataset/dataset.h"

namespace dovudu {

// What a program hooks into the engine. Any may be empty. They run on the thread of the session that causes them, and
// what they are handed lives only for the call.
//
// A trigger refuses by throwing. An EDOVUDUEngineError goes on as it is; any other becomes one, with its message.
struct EngineHandlers : ServerEvents {
    using RecordTrigger = std::function<void(TDOVUDUDatabase&, const QString& tableName, TriggerRecord&)>;
    using WriteError = std::function<void(TDOVUDUDatabase&, const QString& tableName, TriggerRecord&,
                                          const std::exception&, platform::ErrorAction&)>;
    using LockTrigger = std::function<void(TDOVUDUDatabase&, const QString& tableName, int recordNumber)>;

    RecordTrigger BeforeInsertTrigger, AfterInsertTrigger, BeforeUpdateTrigger, AfterUpdateTrigger;
    RecordTrigger BeforeDeleteTrigger, AfterDeleteTrigger;
    WriteError OnInsertError, OnUpdateError, OnDeleteError;
    LockTrigger RecordLockTrigger, RecordUnlockTrigger;
    std::function<void(TDOVUDUDatabase&, const QStringList& tables)> StartTransactionTrigger;
    std::function<void(TDOVUDUDatabase&)> CommitTrigger, RollbackTrigger;
    std::function<void(TDOVUDUDatabase&, StatementType, const QString& sql, double seconds, int rowsAffected)>
        SQLTrigger;

    // A result that does not convert to the function's type is null.
    std::function<platform::Value(const QString& functionName, const TDOVUDUParams&)> OnCustomFunction;
    // The session's RemoteParams hold the input, and are sent back as the output.
    std::function<void(TDOVUDUSession&, const QString& procedureName)> OnServerProcedure;

    std::function<void(const QString& tableName, const QString& fieldName, QString& textToIndex)> OnTextIndexFilter;
    std::function<void(const QString& tableName, const QString& fieldName, const QString& word, bool& include)>
        OnTextIndexTokenFilter;

    // A cipher of 8-byte blocks in place of Blowfish: the first makes a context from a key, the others work on it.
    std::function<Bytes(ConstByteSpan key)> OnCryptoInit;
    std::function<void(void*context, Byte*block)> OnEncryptBlock, OnDecryptBlock;
    std::function<void(void* context)> OnCryptoReset;
    // In place of zlib.
    std::function<Bytes(ConstByteSpan input, int level)> OnCompress;
    std::function<Bytes(ConstByteSpan input)> OnDecompress;
};

// Connects the engine to these handlers, and to no others.
void InstallHooks(const EngineHandlers& handlers);
// Throws for a declaration without its types.
void InstallFunctions(const std::vector<TDOVUDUFunction>& functions, const EngineHandlers& handlers);
ServerProcedureEvent ProcedureHook(const EngineHandlers& handlers);

}  // namespace dovudu
