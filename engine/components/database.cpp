/*
 * Ties a named database to its session and to the engine's handle, which is set exactly while the
 * database is connected. Open takes the handle from the session manager, and Disconnect closes the
 * datasets before letting it go. Transactions, backups and statements all work through that
 * handle; Execute opens the database itself, while the others throw on a closed one. Names are
 * kept apart within a session by ValidateName.
 */
#include "engine/components/database.h"

#include <QDebug>

#include "engine/base/paths.h"
#include "engine/components/data/callbacks.h"
#include "engine/components/engine.h"
#include "engine/components/query.h"
#include "engine/storage/session/database_manager.h"
#include "platform/core/ansi.h"

namespace dovudu {

using platform::DatasetError;

TDOVUDUDatabase::TDOVUDUDatabase(const QString& databaseName, const QString& directory)
    : TDOVUDUDatabase(DefaultDOVUDUSession(), databaseName, directory) {}

TDOVUDUDatabase::TDOVUDUDatabase(TDOVUDUSession& session, const QString& databaseName, const QString& directory)
    : session_(&session) {
    // Comes before the database joins the session's list: if the name is taken, this throws and
    // leaves no pointer to a half-made object there.
    SetDatabaseName(databaseName);
    Directory = directory;
    session.databases_.push_back(this);
}

TDOVUDUDatabase::TDOVUDUDatabase(TDOVUDUSession& session, TDOVUDUDatabaseManager& handle)
    : TDOVUDUDatabase(session, {}, QString::fromStdString(handle.Directory())) {
    // Set directly, past SetDatabaseName, so neither the check for a directory in the name nor
    // that for a name in use applies to this face.
    name_ = handle.Name().empty() ? Directory() : QString::fromStdString(handle.Name());
    // Connected() is true from here on, but resetting handle_ frees nothing; the engine's database
    // must outlive this object.
    handle_ = {std::shared_ptr<void>(), &handle};  // points to it without holding it
}

// Calls Disconnect rather than Close, so no disconnect events fire. An exception is logged here,
// because one that left a destructor would end the program.
TDOVUDUDatabase::~TDOVUDUDatabase() {
    try {
        Disconnect();
    } catch (const std::exception& error) {
        qWarning() << "Could not close the database" << name_ << error.what();
    }
    std::erase(session_->databases_, this);
}

QString TDOVUDUDatabase::AsFolder(const QString& wanted, const QString&) {
    return QString::fromStdString(RemoveBS(ConvertSlashes(wanted.toStdString())));
}

QString TDOVUDUDatabase::AsPlainName(const QString& wanted, const QString&) {
    return QString::fromStdString(RemoveAllBS(ConvertSlashes(wanted.toStdString())));
}

void TDOVUDUDatabase::CheckInactive() const {
    if (Connected())
        throw DatasetError("Cannot perform this operation on an open database");
}

// Turning KeepConnection off closes the database at once if no dataset uses it.
void TDOVUDUDatabase::SettingChanged() {
    if (!KeepConnection() && useCount_ == 0)
        Close();
}

void TDOVUDUDatabase::SetDatabaseName(const QString& name) {
    if (name == name_)
        return;
    CheckInactive();
    // A temporary database may have a folder as its name, and the in-memory database is let
    // through as well.
    if (!temporary_ && ContainsDirectory(name.toStdString()) && !MemoryDirectory(name.toStdString()))
        throw DatasetError(QString("Database name '%1' is not valid").arg(name));
    ValidateName(*session_, name);
    name_ = name;
}

void TDOVUDUDatabase::SetSessionName(const QString& name) {
    TDOVUDUSession& session = Engine().SessionByName(name);
    if (&session == session_)
        return;
    CheckInactive();
    // Checked against the new session before the move, so a clash leaves the database in its old
    // one.
    ValidateName(session, name_);
    JoinSession(session);
}

void TDOVUDUDatabase::JoinSession(TDOVUDUSession& session) {
    std::erase(session_->databases_, this);
    session_ = &session;
    session.databases_.push_back(this);
}

// An empty name never clashes. A temporary database that nothing uses gives way and is freed; any
// other holder of the name makes this throw.
void TDOVUDUDatabase::ValidateName(TDOVUDUSession& session, const QString& name) {
    TDOVUDUDatabase* other = name.isEmpty() ? nullptr : session.FindDatabase(name);
    if (!other || other == this)
        return;
    if (!other->temporary_ || other->useCount_ > 0)
        throw DatasetError(QString("Database name '%1' already exists").arg(name));
    session.FreeTemporary(*other);
}

void TDOVUDUDatabase::Open() {
    if (Connected())
        return;
    BeforeConnect();
    // Tested after BeforeConnect, so a handler of that event can still supply the name.
    if (name_.isEmpty() && !temporary_)
        throw DatasetError("Database name is missing");
    TDOVUDUSessionManager& manager = session_->Handle();
    if (Connected())  // a start-up handler of the session has done it
        return;

    std::string name = (manager.IsRemote() ? RemoteDatabase() : name_).toStdString();
    std::string path = manager.IsRemote() ? "" : Directory().toStdString();
    // The in-memory database has no folder, so its path is emptied even if Directory is set.
    if (MemoryDirectory(name)) {
        name = RemoveAllBS(name);
        path.clear();
    }
    handle_ = manager.OpenDatabase(name, path, {.keepTablesOpen = KeepTablesOpen()});
    AfterConnect();
}

void TDOVUDUDatabase::Close() {
    if (!Connected())
        return;
    BeforeDisconnect();
    Disconnect();
    AfterDisconnect();
}

void TDOVUDUDatabase::Disconnect() {
    useCount_ = 0;  // first, so that the last dataset to close does not close the database again
    CloseDataSets();
    handle_.reset();
}

void TDOVUDUDatabase::CloseDataSets() {
    // Closing one may close or free others.
    const std::vector<TDOVUDUDBDataSet*> open(dataSets_.rbegin(), dataSets_.rend());
    // Works on a copy, from the end of the list, and looks each pointer up in dataSets_ before
    // using it. If closing the first dataset frees the second, the second is no longer listed and
    // its pointer is never followed.
    for (TDOVUDUDBDataSet* dataSet : open) {
        if (std::ranges::count(dataSets_, dataSet))
            dataSet->Disconnect();
    }
}

TDOVUDUDatabaseManager& TDOVUDUDatabase::Handle() const {
    if (!Connected())
        throw DatasetError("Cannot perform this operation on a closed database");
    return *handle_;
}

bool TDOVUDUDatabase::InTransaction() const {
    return Connected() && handle_->InTransaction();
}

void TDOVUDUDatabase::StartTransaction(const QStringList& tables) {
    if (Handle().InTransaction())
        throw DatasetError(QString("Database '%1' already has an active transaction").arg(name_));
    // Fires before the transaction starts, so an exception from a handler prevents it. OnCommit
    // and OnRollback fire only after the engine has succeeded.
    OnStartTransaction();
    Handle().StartTransaction(ToFileNames(tables));
}

// Throws on a closed database as well, through Handle(), so callers need no check of their own.
TDOVUDUDatabaseManager& TDOVUDUDatabase::RunningTransaction() const {
    if (!Handle().InTransaction())
        throw DatasetError(QString("Database '%1' has no active transaction").arg(name_));
    return *handle_;
}

void TDOVUDUDatabase::Commit(bool forceFlush) {
    RunningTransaction().CommitTransaction(forceFlush);
    OnCommit();
}

void TDOVUDUDatabase::Rollback() {
    RunningTransaction().RollbackTransaction();
    OnRollback();
}

int TDOVUDUDatabase::Execute(const QString& sql, const TDOVUDUParams* params) {
    // Connects on demand, and does nothing if the database is open already.
    Open();
    TDOVUDUQuery query(*this, sql);
    if (params)
        query.Params().AssignValues(*params);
    query.ExecSQL();
    return query.RowsAffected();
}

bool TDOVUDUDatabase::Backup(const QString& backupName, const QString& description, int compression,
                             const QStringList& tables) {
    // Handle() throws if the database is closed, which is why the next lines can use handle_
    // directly. The Bound objects are named locals so that they last until the backup has
    // returned.
    const Bound progress(Handle().onSteppedProgress, Callback(OnBackupProgress));
    const Bound log(handle_->onLog, Callback(OnBackupLog));
    return handle_->Backup(backupName.toStdString(), platform::ToAnsi(description), compression, ToFileNames(tables));
}

bool TDOVUDUDatabase::Restore(const QString& backupName, const QStringList& tables) {
    const Bound progress(Handle().onSteppedProgress, Callback(OnRestoreProgress));
    const Bound log(handle_->onLog, Callback(OnRestoreLog));
    return handle_->Restore(backupName.toStdString(), ToFileNames(tables));
}

// None where the engine gives no header for that name; a closed database throws instead.
std::optional<BackupContents> TDOVUDUDatabase::BackupInfo(const QString& backupName) {
    const auto header = Handle().BackupInfo(backupName.toStdString());
    if (!header)
        return std::nullopt;
    return BackupContents{platform::FromAnsi(header->description), platform::DateTime::FromDays(header->dateTime),
                          FromFileNames(header->tables)};
}

}  // namespace dovudu
