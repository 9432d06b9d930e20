#pragma once

#include <cstdint>
#include <exception>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/base/bytes.h"
#include "engine/base/md5.h"

namespace dovudu {

class TDOVUDUCursor;
class TDOVUDUDatabaseManager;
class TDOVUDUSessionManager;

// The engine's version, times 10,000.
inline constexpr std::int64_t kEngineVersion = 45200;

// The extensions of a table's three files.
struct FileExtensions {
    std::string data;
    std::string index;
    std::string blob;
};

// The cache of one file holds as many blocks as fit in `size` bytes, at least one and at most `count`.
struct CacheLimit {
    int size;
    int count = 8192;
};

// Change them only while no session works.
struct EngineSettings {
    std::string lockFileName = "dovudu.lck";
    FileExtensions extensions{".dat", ".idx", ".blb"};
    FileExtensions backupExtensions{".dbk", ".ibk", ".bbk"};
    FileExtensions upgradeExtensions{".dup", ".iup", ".bup"};
    FileExtensions tempExtensions{".dat", ".idx", ".blb"};
    bool tempTablesInDatabase = false;  // else in the session's private directory
    CacheLimit dataCache{32768};
    CacheLimit indexCache{65536};
    CacheLimit blobCache{32768};
    int filterIndexThreshhold = 1;  // percent of the records up to which a filter keeps their keys
    int readLockTimeout = 90;       // seconds
    int writeLockTimeout = 90;
    int transLockTimeout = 90;
    int maxReadLockCount = 100;  // slices of a filter scan, between which the read lock is given up
    // Off only for a folder that one program fills alone and throws away should it not finish, such as a company
    // being made: its commits then write no journal, and one cut short by a kill or a loss of power leaves its tables
    // torn. A failed write is still put back.
    bool journalCommits = true;
};

// The numbers of these travel to the application's handlers.
enum class TriggerType : Byte { BeforeInsert, AfterInsert, BeforeUpdate, AfterUpdate, BeforeDelete, AfterDelete };
enum class WriteErrorType : Byte { Insert = 0, Update = 1, Delete = 3 };
enum class WriteErrorResponse : Byte { Fail, Abort, Retry };
enum class RecordLockTriggerType : Byte { Lock, Unlock };
enum class TransactionTriggerType : Byte { Start, Commit, Rollback };

// What the application may put in place of the engine's own services, and what it may ask to be told.
// Fire the notifications through TDOVUDUSessionManager::Notify.
struct EngineHooks {
    // A cipher of 8-byte blocks: the first makes a context from a key, the others work on that context.
    std::function<Bytes(ConstByteSpan key)> onCryptoInit;
    std::function<void(void* context, Byte* block)> onEncryptBlock;
    std::function<void(void* context, Byte* block)> onDecryptBlock;
    std::function<void(void* context)> onCryptoReset;

    std::function<Bytes(ConstByteSpan input, int level)> onCompress;
    std::function<Bytes(ConstByteSpan input)> onDecompress;

    std::function<void(const std::string& tableName, const std::string& fieldName, std::string& textToIndex)>
        onTextIndexFilter;
    std::function<void(const std::string& tableName, const std::string& fieldName, const std::string& word,
                       bool& include)>
        onTextIndexTokenFilter;

    std::function<void(TriggerType, TDOVUDUDatabaseManager&, TDOVUDUCursor&, std::int32_t recordNumber, Byte* record,
                       Byte* oldRecord)>
        onTrigger;
    std::function<void(WriteErrorType, TDOVUDUDatabaseManager&, TDOVUDUCursor&, std::int32_t recordNumber, Byte* record,
                       const std::exception&, WriteErrorResponse&)>
        onError;
    std::function<void(RecordLockTriggerType, TDOVUDUDatabaseManager&, TDOVUDUCursor&, std::int32_t recordNumber)>
        onRecordLockTrigger;
    std::function<void(TransactionTriggerType, TDOVUDUDatabaseManager&, const std::vector<std::string>& tables)>
        onTransactionTrigger;
    std::function<void(TDOVUDUDatabaseManager&, int statementType, const std::string& sql, double executionTime,
                       int rowsAffected)>
        onSQLTrigger;
};

// What all sessions of the process share. It works without being initialized; any thread may use it.
class TDOVUDUEngineManager {
public:
    TDOVUDUEngineManager();

    EngineSettings settings;
    EngineHooks hooks;

    bool Initialized() const { return initialized_; }
    void Initialize() { initialized_ = true; }
    // Drops every in-memory table; settings and hooks stay. The owners of the sessions end them first.
    void Reset();

    // Its digest marks every file and message. The built-in signature is accepted beside it.
    const std::string& Signature() const { return signature_; }
    const MD5Digest& SignatureDigest() const { return signatureDigest_; }
    void SetSignature(std::string_view signature);
    bool AcceptsSignature(const MD5Digest& digest) const;

    // zlib streams, unless hooks say otherwise. Every failure raises DOVUDU_COMPRESS or DOVUDU_UNCOMPRESS, and so does
    // a result of more than `maximumSize` bytes.
    Bytes Compress(ConstByteSpan input, int level) const;
    Bytes Decompress(ConstByteSpan input, std::size_t maximumSize = INT32_MAX) const;

private:
    bool initialized_ = false;
    std::string signature_;
    MD5Digest signatureDigest_{};
};

TDOVUDUEngineManager& EngineManager();

}  // namespace dovudu
