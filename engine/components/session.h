#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <vector>

#include "engine/base/enums.h"
#include "engine/base/errors.h"
#include "engine/components/setting.h"
#include "platform/core/event.h"

namespace dovudu {

class ServerAdministration;
class TDOVUDUDatabase;
class TDOVUDUParams;
class TDOVUDUSessionManager;
struct TTraceRecord;

enum TSessionType { stLocal, stRemote };

// The default of every setting that keys the traffic with a server, so that two unconfigured ends agree.
QString DefaultEncryptionPassword();

// A session of the engine: on database folders, or through a server. It starts when it is first needed. One thread
// uses it, with its databases and datasets, at a time.
class TDOVUDUSession final : public SettingOwner {
public:
    // An automatic name is `name`, "_" and a number that no other living session has.
    enum class Naming { AsGiven, Automatic };

    explicit TDOVUDUSession(const QString& name = {}, Naming naming = Naming::AsGiven);
    // A face for a session that the engine has made, to hand to a trigger or a server procedure.
    explicit TDOVUDUSession(TDOVUDUSessionManager& handle);
    ~TDOVUDUSession();
    TDOVUDUSession(const TDOVUDUSession&) = delete;
    TDOVUDUSession& operator=(const TDOVUDUSession&) = delete;

    Setting<TSessionType> SessionType{this, kWhileInactive, stLocal};
    Setting<QString> PrivateDir{this, kAnyTime};  // for temporary tables; at first the system's temporary folder
    Setting<bool> KeepConnections{this, kAnyTime, true};  // of the databases that datasets open by folder
    Setting<bool> ForceBufferFlush{this, kAnyTime, false};
    Setting<bool> StrictChangeDetection{this, kAnyTime, false};
    Setting<TDOVUDULockProtocol> LockProtocol{this, kAnyTime, lpPessimistic};
    Setting<int> LockRetryCount{this, kAnyTime, 15, Clamped<0, 255>};
    Setting<int> LockWaitTime{this, kAnyTime, 100, Clamped<0, 65535>};  // milliseconds
    Setting<int> ProgressSteps{this, kAnyTime, 20, OnlyWithin<0, 100>};

    Setting<QString> RemoteHost{this, kWhileInactive};  // a name; it goes before the address
    Setting<QString> RemoteAddress{this, kWhileInactive, "127.0.0.1"};
    Setting<QString> RemoteService{this, kWhileInactive};  // a name; it goes before the port
    Setting<int> RemotePort{this, kWhileInactive, 12005};
    Setting<QString> RemoteUser{this, kWhileInactive};
    Setting<QString> RemotePassword{this, kWhileInactive};
    Setting<bool> RemoteEncryption{this, kWhileInactive, false};
    Setting<QString> RemoteEncryptionPassword{this, kWhileInactive, DefaultEncryptionPassword()};
    // Off, the session speaks without TLS, which only a server that allows plain connections answers.
    Setting<bool> RemoteTLS{this, kWhileInactive, true};
    // The certificates that the server's must come from, in a PEM file; empty for the system's store.
    Setting<QString> RemoteTLSTrustFile{this, kWhileInactive};
    Setting<int> RemoteCompression{this, kAnyTime, 0, Clamped<0, 9>};
    Setting<int> RemoteTimeout{this, kAnyTime, 300, Clamped<60, 65535>};  // seconds
    Setting<bool> RemotePing{this, kAnyTime, true};
    Setting<int> RemotePingInterval{this, kAnyTime, 60, Clamped<30, 65535>};  // seconds
    Setting<bool> RemoteTrace{this, kAnyTime, false};

    // OnStartup runs before the settings are read, and may change them.
    platform::Event<> OnStartup, OnShutdown;
    // No password fits a table: call AddPassword and set the flag to try again.
    platform::Event<bool&> OnPassword;

    // User name, password and whether to go on. It is asked when either is missing, or was refused.
    platform::Event<QString&, QString&, bool&> OnRemoteLogin;
    platform::Event<bool&> OnRemoteTimeout;                                   // stay connected
    platform::Event<bool&, bool&> OnRemoteReconnect;                          // go on; stop asking
    platform::Event<int, int> OnRemoteSendProgress, OnRemoteReceiveProgress;  // bytes, percent
    platform::Event<const QString&, int, bool&> OnRemoteProcedureProgress;    // status, percent, abort
    platform::Event<const TTraceRecord&> OnRemoteTrace;

    const QString& SessionName() const { return name_; }
    void SetSessionName(const QString& name);
    bool AutoSessionName() const { return number_ >= 0; }

    bool Active() const { return handle_ != nullptr; }
    void Open();
    void Close();                     // closes its databases and their datasets
    TDOVUDUSessionManager& Handle();  // starts the session

    // Table passwords; the session must be active.
    void AddPassword(const QString& password);
    void RemovePassword(const QString& password);
    void RemoveAllPasswords();

    // Connects the database of that name and counts one use of it, which CloseDatabase gives back. A name that no
    // database has, such as a folder or "Memory", gets a temporary one that belongs to the session.
    TDOVUDUDatabase& OpenDatabase(const QString& databaseName);
    void CloseDatabase(TDOVUDUDatabase& database);
    TDOVUDUDatabase* FindDatabase(const QString& databaseName) const;
    const std::vector<TDOVUDUDatabase*>& Databases() const { return databases_; }
    void DropConnections();  // frees the temporary databases that nobody uses
    QStringList GetDatabaseNames() const;
    QStringList GetTableNames(const QString& databaseName);

    // The server. The session must be active; on a local one these do nothing.
    ServerAdministration RemoteServer();
    QString GetRemoteEngineVersion();
    void RemoveAllRemoteMemoryTables();
    // Sends RemoteParams to a procedure of the server, and replaces them with what it leaves.
    void CallRemoteProcedure(const QString& procedureName);
    TDOVUDUParams& RemoteParams() { return *remoteParams_; }
    QString CurrentRemoteUser() const;
    int CurrentRemoteID() const;

    // On a server, inside a trigger or a procedure: the client that is being served.
    QString CurrentServerUser() const;
    QString CurrentServerUserAddress() const;
    void SendProcedureProgress(const QString& status, int percentDone, bool& abort);

    void CheckInactive() const override;

private:
    friend class TDOVUDUDatabase;
    friend class TDOVUDUEngine;

    void CheckActive() const;
    void SettingChanged() override;
    void StartManager();
    std::unique_ptr<TDOVUDUSessionManager> CreateRemoteManager();
    void ApplyRemoteSettings();
    void LogIn();
    void FreeTemporary(TDOVUDUDatabase& database);

    QString name_;
    int number_ = -1;  // of an automatic name
    bool starting_ = false;
    std::unique_ptr<TDOVUDUSessionManager> ownHandle_;
    TDOVUDUSessionManager* handle_ = nullptr;
    std::vector<TDOVUDUDatabase*> databases_;
    std::vector<std::unique_ptr<TDOVUDUDatabase>> temporaries_;
    std::unique_ptr<TDOVUDUParams> remoteParams_;
};

// The session named "Default", which serves whatever names no other.
TDOVUDUSession& DefaultDOVUDUSession();

}  // namespace dovudu
