#pragma once

#include <QString>
#include <QStringList>
#include <atomic>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/components/session.h"
#include "engine/components/setting.h"
#include "platform/dataset/field_def.h"

namespace dovudu {

class ServerAdministration;
class TDOVUDUServerManager;
struct EngineHandlers;

// A function that SQL and filters may call; OnCustomFunction works out its result.
struct TDOVUDUFunction {
    QString name;
    platform::FieldType resultType = platform::FieldType::Unknown;
    std::vector<platform::FieldType> params;

    bool operator==(const TDOVUDUFunction&) const = default;
};

enum TEngineType { etClient, etServer };

// The one engine of the process: its settings, its handlers, its sessions and, as etServer, its server. The first
// session to start activates it.
class TDOVUDUEngine final : public SettingOwner {
public:
    static constexpr const char* EngineVersion = "4.52 Build 1";

    Setting<TEngineType> EngineType{this, kWhileInactive, etClient};
    // Only engines with the same signature, or the built-in one, share files and connections.
    Setting<QString> EngineSignature;
    Setting<std::vector<TDOVUDUFunction>> Functions{this, kWhileInactive};
    // Off, a filtered dataset reports all of its table's records, which spares counting.
    Setting<bool> FilterRecordCounts{this, kAnyTime, true};
    Setting<QString> LockFileName{this, kWhileInactive, "dovudu.lck"};

    // The cache of each table, in bytes and in blocks.
    Setting<int> MaxTableDataBufferSize, MaxTableDataBufferCount;
    Setting<int> MaxTableIndexBufferSize, MaxTableIndexBufferCount;
    Setting<int> MaxTableBlobBufferSize, MaxTableBlobBufferCount;

    Setting<QString> TableDataExtension{this, kWhileInactive, ".dat", AsExtension};
    Setting<QString> TableIndexExtension{this, kWhileInactive, ".idx", AsExtension};
    Setting<QString> TableBlobExtension{this, kWhileInactive, ".blb", AsExtension};
    Setting<QString> TableDataBackupExtension{this, kWhileInactive, ".dbk", AsExtension};
    Setting<QString> TableIndexBackupExtension{this, kWhileInactive, ".ibk", AsExtension};
    Setting<QString> TableBlobBackupExtension{this, kWhileInactive, ".bbk", AsExtension};
    Setting<QString> TableDataUpgradeExtension{this, kWhileInactive, ".dup", AsExtension};
    Setting<QString> TableIndexUpgradeExtension{this, kWhileInactive, ".iup", AsExtension};
    Setting<QString> TableBlobUpgradeExtension{this, kWhileInactive, ".bup", AsExtension};
    Setting<QString> TableDataTempExtension{this, kWhileInactive, ".dat", AsExtension};
    Setting<QString> TableIndexTempExtension{this, kWhileInactive, ".idx", AsExtension};
    Setting<QString> TableBlobTempExtension{this, kWhileInactive, ".blb", AsExtension};

    Setting<bool> CreateTempTablesInDatabase{this, kWhileInactive, false};
    Setting<int> TableFilterIndexThreshhold{this, kWhileInactive, 1, OnlyWithin<0, 100>};  // percent
    Setting<int> TableReadLockTimeout{this, kWhileInactive, 90, Clamped<0, 65535>};        // seconds
    Setting<int> TableWriteLockTimeout{this, kWhileInactive, 90, Clamped<0, 65535>};
    Setting<int> TableTransLockTimeout{this, kWhileInactive, 90, Clamped<0, 65535>};
    Setting<int> TableMaxReadLockCount{this, kWhileInactive, 100, OnlyWithin<1, 65535>};

    // An empty address is all of the machine's, and port 0 any free one.
    Setting<QString> ServerName{this, kWhileInactive, "RADIVI"};
    Setting<QString> ServerDescription{this, kWhileInactive, "DOVUDU Database Server"};
    Setting<QString> ServerMainAddress{this, kWhileInactive};
    Setting<int> ServerMainPort{this, kWhileInactive, 12005};
    Setting<int> ServerMainThreadCacheSize{this, kWhileInactive, 10};
    Setting<QString> ServerAdminAddress{this, kWhileInactive};
    Setting<int> ServerAdminPort{this, kWhileInactive, 12006};
    Setting<int> ServerAdminThreadCacheSize{this, kWhileInactive, 1};
    Setting<bool> ServerEncryptedOnly{this, kWhileInactive, false};
    Setting<QString> ServerEncryptionPassword{this, kWhileInactive, DefaultEncryptionPassword()};
    Setting<QString> ServerConfigFileName{this, kWhileInactive, "radivi.scf"};
    Setting<QString> ServerConfigPassword{this, kWhileInactive, DefaultEncryptionPassword()};
    // Clients speak TLS to the certificate (followed by those that it is signed by) and private key in these PEM files.
    // One that does not is refused unless plain connections are allowed, and only then may the files be missing.
    Setting<QString> ServerTLSCertificateFile{this, kWhileInactive};
    Setting<QString> ServerTLSKeyFile{this, kWhileInactive};
    Setting<bool> ServerAllowPlainConnections{this, kWhileInactive, false};

    platform::Event<> OnStartup, OnShutdown;
    // An exception that has nobody to be thrown to, such as one of a record filter. Without a handler it is logged.
    platform::Event<const std::exception&> OnException;
    void HandleException(const std::exception& error) const;

    // Only while no other thread works. A server takes its own handlers when the engine is activated.
    const EngineHandlers& Handlers() const { return *handlers_; }
    void SetHandlers(EngineHandlers handlers);

    bool Active() const { return active_; }
    // Deactivating stops the server, closes every session and drops the in-memory tables.
    void SetActive(bool active);

    // The engine must be active. On a client engine these do nothing.
    ServerAdministration Server();
    void StartAdminServer();
    void StopAdminServer();

    // Names are compared without regard to case; the empty one is the default session's.
    TDOVUDUSession* FindSession(const QString& name);
    TDOVUDUSession& SessionByName(const QString& name);  // throws when there is none
    // Finds it, or makes one that belongs to the engine, and starts it.
    TDOVUDUSession& OpenSession(const QString& name);
    std::vector<TDOVUDUSession*> Sessions() const;
    QStringList GetSessionNames() const;

    // `value` as an SQL literal of any kind: 'it''s', '2024-03-05', 12.5, True, NULL.
    static QString QuotedSQLStr(const platform::Value& value);

    // The one text form that SQL and filters read, whatever the user's locale. A bad text throws EConvertError.
    static QString DateToAnsiStr(platform::Date value);
    static QString TimeToAnsiStr(platform::Time value, bool militaryTime);
    static QString DateTimeToAnsiStr(platform::DateTime value, bool militaryTime);
    static QString BooleanToAnsiStr(bool value);
    static QString FloatToAnsiStr(double value);
    static QString CurrToAnsiStr(double value);  // four decimals at most
    static platform::Date AnsiStrToDate(const QString& text);
    static platform::Time AnsiStrToTime(const QString& text);
    static platform::DateTime AnsiStrToDateTime(const QString& text);
    static bool AnsiStrToBoolean(const QString& text);
    static double AnsiStrToFloat(const QString& text);
    static double AnsiStrToCurr(const QString& text);

    // The words of `text` as a full-text index takes them: in the text's order, each with its offset or, with
    // `occurrences`, sorted and once each, with its count.
    static std::vector<std::pair<QString, int>> BuildWordList(const QString& tableName, const QString& fieldName,
                                                              const QString& text, const QString& spaceChars,
                                                              const QString& includeChars, bool occurrences,
                                                              bool partialWords);
    static void GetDefaultTextIndexParams(QStringList& stopWords, QString& spaceChars, QString& includeChars);

    // The engine must be active.
    bool IsValidLocale(int localeId) const;
    bool IsValidLocaleConstant(const QString& constant) const;
    int ConvertLocaleConstantToID(const QString& constant) const;
    QString ConvertIDToLocaleConstant(int localeId) const;
    QStringList GetLocaleNames() const;

    void CheckInactive() const override;

private:
    friend class TDOVUDUSession;
    friend TDOVUDUEngine& Engine();

    TDOVUDUEngine();
    ~TDOVUDUEngine();

    static QString AsExtension(const QString& wanted, const QString& current);

    void SettingChanged() override;
    void CheckActive() const;
    void Activate();
    void Deactivate();
    void StartServer();

    void AddSession(TDOVUDUSession& session, const QString& name, TDOVUDUSession::Naming naming);
    void RenameSession(TDOVUDUSession& session, const QString& name);
    void RemoveSession(TDOVUDUSession& session);
    TDOVUDUSession* SessionNamed(const QString& name) const;

    std::unique_ptr<EngineHandlers> handlers_;  // never null
    mutable std::recursive_mutex activeMutex_;
    std::atomic<bool> active_ = false;
    bool switching_ = false;
    std::unique_ptr<TDOVUDUServerManager> server_;

    mutable std::recursive_mutex sessionsMutex_;
    std::vector<TDOVUDUSession*> sessions_;
    std::vector<std::unique_ptr<TDOVUDUSession>> ownSessions_;
};

TDOVUDUEngine& Engine();

}  // namespace dovudu
