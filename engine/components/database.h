#pragma once

#include <QString>
#include <QStringList>
#include <memory>
#include <optional>
#include <vector>

#include "engine/components/session.h"
#include "platform/core/date_time.h"
#include "platform/core/event.h"

namespace dovudu {

class TDOVUDUDatabaseManager;
class TDOVUDUDBDataSet;

// The name of the database whose tables live in memory until the program ends.
inline constexpr const char* kMemoryDatabaseName = "Memory";

// What a folder holds of some tables, by one look at their files. Each list keeps the names as they were given.
struct TableFileFacts {
    // No data file under the table's name: a table that was never made, or one halfway through a change of its files'
    // names, which the folder's list of tables tells apart.
    QStringList withoutData;
    // A data file beside an index file that is missing or too short to hold its definitions. The table's next open,
    // where nobody has it open, makes the index file again with the engine's own primary index alone; so the others
    // that it held are lost with it. Only of a folder that can be written.
    QStringList indexLost;
};

struct BackupContents {
    QString description;
    platform::DateTime madeAt;
    QStringList tables;
};

// One named database of a session: a folder, the in-memory database, or a database of a server. Datasets find it by
// its name and connect it when they need it.
//
//     TDOVUDUDatabase company("Kovra", folder);
//     TDOVUDUTable stock(company, "Stock");
class TDOVUDUDatabase final : public SettingOwner {
public:
    explicit TDOVUDUDatabase(const QString& databaseName = {}, const QString& directory = {});
    explicit TDOVUDUDatabase(TDOVUDUSession& session, const QString& databaseName = {}, const QString& directory = {});
    // A face for a database that is open already, to hand to a trigger.
    TDOVUDUDatabase(TDOVUDUSession& session, TDOVUDUDatabaseManager& handle);
    ~TDOVUDUDatabase();
    TDOVUDUDatabase(const TDOVUDUDatabase&) = delete;
    TDOVUDUDatabase& operator=(const TDOVUDUDatabase&) = delete;

    Setting<QString> Directory{this, kWhileInactive, {}, AsFolder};          // for a local session
    Setting<QString> RemoteDatabase{this, kWhileInactive, {}, AsPlainName};  // for a remote one
    Setting<bool> KeepConnection{this, kAnyTime, true};                      // also while no dataset uses it
    Setting<bool> KeepTablesOpen{this, kWhileInactive, false};

    platform::Event<> BeforeConnect, AfterConnect, BeforeDisconnect, AfterDisconnect;
    platform::Event<> OnStartTransaction, OnCommit, OnRollback;
    platform::Event<const QString&, int> OnBackupProgress, OnRestoreProgress;  // step, percent
    platform::Event<const QString&> OnBackupLog, OnRestoreLog;

    const QString& DatabaseName() const { return name_; }
    void SetDatabaseName(const QString& name);
    TDOVUDUSession& Session() const { return *session_; }
    const QString& SessionName() const { return session_->SessionName(); }
    void SetSessionName(const QString& name);
    bool Temporary() const { return temporary_; }

    bool Connected() const { return handle_ != nullptr; }
    void Open();
    void Close();  // closes its datasets; an open transaction is rolled back
    void CloseDataSets();
    const std::vector<TDOVUDUDBDataSet*>& DataSets() const { return dataSets_; }
    TDOVUDUDatabaseManager& Handle() const;  // it must be connected

    // Transactions do not nest. With table names one covers just those; without, the whole database.
    void StartTransaction(const QStringList& tables = {});
    void Commit(bool forceFlush = true);
    void Rollback();
    bool InTransaction() const;

    // Runs a statement or a script and gives the rows affected. `params` are matched by name.
    int Execute(const QString& sql, const TDOVUDUParams* params = nullptr);

    // Connects the database. Nothing is said of a database on a server or in memory.
    TableFileFacts LookAtTableFiles(const QStringList& tables);

    // False when it failed; the log event has been told why.
    bool Backup(const QString& backupName, const QString& description, int compression, const QStringList& tables);
    bool Restore(const QString& backupName, const QStringList& tables);
    std::optional<BackupContents> BackupInfo(const QString& backupName);

    void CheckInactive() const override;

private:
    friend class TDOVUDUDBDataSet;
    friend class TDOVUDUSession;

    static QString AsFolder(const QString& wanted, const QString& current);
    static QString AsPlainName(const QString& wanted, const QString& current);

    void SettingChanged() override;
    void Disconnect();
    void JoinSession(TDOVUDUSession& session);
    void ValidateName(TDOVUDUSession& session, const QString& name);
    TDOVUDUDatabaseManager& RunningTransaction() const;

    TDOVUDUSession* session_;
    QString name_;
    bool temporary_ = false;
    int useCount_ = 0;
    std::shared_ptr<TDOVUDUDatabaseManager> handle_;
    std::vector<TDOVUDUDBDataSet*> dataSets_;
};

}  // namespace dovudu
