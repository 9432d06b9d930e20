/*
 * Starts and ends the session manager behind a session, sends it the settings, and keeps count of
 * who uses which database. A non-null handle_ is the one sign of an active session: it points
 * either at a manager the session owns through ownHandle_ or at one lent by the engine. Open
 * starts the manager on first need, and Close undoes this in order, databases before manager.
 * OpenDatabase and CloseDatabase must be paired, since the use count decides when a connection
 * ends.
 */
#include "engine/components/session.h"

#include <QDebug>

#include "engine/base/os.h"
#include "engine/base/paths.h"
#include "engine/base/scope_exit.h"
#include "engine/components/data/callbacks.h"
#include "engine/components/database.h"
#include "engine/components/engine.h"
#include "engine/components/query/params.h"
#include "engine/storage/session/database_manager.h"
#include "platform/core/ansi.h"
#include "platform/core/paths.h"
#include "platform/dataset/dataset_error.h"

namespace dovudu {
namespace {

using platform::DatasetError;

// A path to the in-memory database is not a folder, so it is looked up as a name.
bool IsFolder(const QString& databaseName) {
    const std::string name = databaseName.toStdString();
    return ContainsDirectory(name) && !MemoryDirectory(name);
}

}  // namespace

TDOVUDUSession::TDOVUDUSession(const QString& name, Naming naming) : remoteParams_(std::make_unique<TDOVUDUParams>()) {
    PrivateDir = QString::fromStdString(OSGetTempDirectory());
    Engine().AddSession(*this, name, naming);
}

TDOVUDUSession::TDOVUDUSession(TDOVUDUSessionManager& handle)
    : TDOVUDUSession(QString::fromStdString(handle.name), Naming::Automatic) {
    const SessionSettings& settings = handle.Settings();
    PrivateDir = QString::fromStdString(handle.GetPrivateDirectory());
    ForceBufferFlush = settings.forceBufferFlush;
    StrictChangeDetection = settings.strictChangeDetection;
    LockRetryCount = settings.lockRetries;
    LockWaitTime = settings.lockWait;
    LockProtocol = settings.lockProtocol;
    ProgressSteps = settings.progress;
    // Set last, because SettingChanged does nothing while this is null, so the values copied above
    // are not sent back half complete. ownHandle_ stays empty: the manager is borrowed and is not
    // destroyed with this object.
    handle_ = &handle;
}

TDOVUDUSession::~TDOVUDUSession() {
    try {
        // A destructor must not let an exception out, so a failure is only logged and the rest of
        // the cleanup still runs.
        Close();
    } catch (const std::exception& error) {
        qWarning() << "Could not close the session" << name_ << error.what();
    }
    // Close returns at once on an inactive session and may stop midway on an error, so temporaries
    // can still be left here. They go first, so that only databases owned elsewhere are passed to
    // the default session.
    temporaries_.clear();
    // The loop ends only because JoinSession takes the database out of this list.
    while (!databases_.empty())
        databases_.back()->JoinSession(DefaultDOVUDUSession());
    Engine().RemoveSession(*this);
}

void TDOVUDUSession::SetSessionName(const QString& name) {
    // Setting the same name again is accepted even while the session is active, as this test comes
    // before the checks.
    if (name == name_)
        return;
    if (AutoSessionName())
        throw DatasetError("Cannot perform this operation on the active auto-session");
    CheckInactive();
    Engine().RenameSession(*this, name);
}

void TDOVUDUSession::CheckInactive() const {
    if (Active())
        throw DatasetError("Cannot perform this operation on an active session");
}

void TDOVUDUSession::CheckActive() const {
    if (!Active())
        throw DatasetError("Cannot perform this operation on an inactive session");
}

void TDOVUDUSession::SettingChanged() {
    // Nothing is lost by returning here: StartManager calls this again once there is a manager,
    // and the whole set is sent each time.
    if (!Active())
        return;
    handle_->SetPrivateDirectory(PrivateDir().toStdString());
    handle_->SetSettings({.forceBufferFlush = ForceBufferFlush(),
                          .strictChangeDetection = StrictChangeDetection(),
                          .lockRetries = LockRetryCount(),
                          .lockWait = LockWaitTime(),
                          .lockProtocol = LockProtocol(),
                          .progress = ProgressSteps()});
    if (handle_->IsRemote())
        ApplyRemoteSettings();
}

void TDOVUDUSession::Open() {
    if (Active())
        return;
    Engine().SetActive(true);
    // A handler of OnStartup may open the session itself. That inner call finds starting_ true,
    // skips the event and starts the manager, and the outer call then sees an active session and
    // does not start a second one.
    if (!starting_) {
        const Bound starting(starting_, true);
        OnStartup();
    }
    if (!Active())  // the handler may have needed the session itself
        StartManager();
}

void TDOVUDUSession::StartManager() {
    if (name_.isEmpty())
        throw DatasetError("Session name is missing");
    ownHandle_ = SessionType() == stRemote ? CreateRemoteManager() : std::make_unique<LocalSessionManager>();
    handle_ = ownHandle_.get();
    // From here a failure, such as a refused login, closes the session again. It has to come after
    // handle_ is set, because Close does nothing while the session is inactive.
    const ScopeFailure stop([this] { Close(); });
    handle_->name = QString("%1_%2").arg(name_).arg(number_).toStdString();
    handle_->onPassword = [this] {
        // Without a handler the flag stays false, so the manager is told not to try again.
        bool tryAgain = false;
        OnPassword(tryAgain);
        return tryAgain;
    };
    // Goes before LogIn, so that the manager has its settings, the remote ones included, when it
    // logs in.
    SettingChanged();
    if (handle_->IsRemote())
        LogIn();
}

void TDOVUDUSession::Close() {
    if (!Active())
        return;
    temporaries_.clear();
    // Closing one database may shorten the list, so the index is checked again each time. If
    // closing the last of three leaves only one, index 1 is skipped and index 0 is still closed.
    for (std::size_t i = databases_.size(); i-- > 0;) {
        if (i < databases_.size())
            databases_[i]->Close();
    }
    // Cleared before the manager is destroyed, so the session already counts as inactive during
    // that and when OnShutdown runs. A Close from that handler returns at once.
    handle_ = nullptr;
    ownHandle_.reset();
    OnShutdown();
}

TDOVUDUSessionManager& TDOVUDUSession::Handle() {
    Open();
    return *handle_;
}

void TDOVUDUSession::AddPassword(const QString& password) {
    CheckActive();
    // RemovePassword makes the same conversion, so both hand the manager the same bytes for one
    // password.
    handle_->AddPassword(platform::ToAnsi(password));
}

void TDOVUDUSession::RemovePassword(const QString& password) {
    CheckActive();
    handle_->DeletePassword(platform::ToAnsi(password));
}

void TDOVUDUSession::RemoveAllPasswords() {
    CheckActive();
    handle_->DeleteAllPasswords();
}

TDOVUDUDatabase* TDOVUDUSession::FindDatabase(const QString& databaseName) const {
    const bool folder = IsFolder(databaseName);
    const auto found = std::ranges::find_if(databases_, [&](const TDOVUDUDatabase* database) {
        const QString& name = database->DatabaseName();
        // A database not yet named must not answer to an empty name. Only a temporary one can.
        if (name.isEmpty() && !database->Temporary())
            return false;
        // Folders are compared as normalized paths, so two spellings of one path can meet. Other
        // names are compared without regard to case.
        return folder ? platform::NormalizePath(name) == platform::NormalizePath(databaseName)
                      : name.compare(databaseName, Qt::CaseInsensitive) == 0;
    });
    return found == databases_.end() ? nullptr : *found;
}

TDOVUDUDatabase& TDOVUDUSession::OpenDatabase(const QString& databaseName) {
    Open();
    TDOVUDUDatabase* database = FindDatabase(databaseName);
    if (database) {
        database->Open();
    } else {
        auto temporary = std::make_unique<TDOVUDUDatabase>(*this);
        temporary->temporary_ = true;
        temporary->name_ = databaseName;
        temporary->RemoteDatabase = databaseName;
        temporary->Directory = IsFolder(databaseName) ? databaseName : QString();
        temporary->KeepConnection = KeepConnections();
        // The temporary joins the list only after it has opened. If opening throws, it is freed
        // right here and no use has been counted.
        temporary->Open();
        database = temporaries_.emplace_back(std::move(temporary)).get();
    }
    ++database->useCount_;
    return *database;
}

void TDOVUDUSession::CloseDatabase(TDOVUDUDatabase& database) {
    // With two users the first call lowers the count to 1 and returns, and the second reaches 0
    // and goes on. A call at 0 is ignored, so the count never turns negative. A kept connection
    // also drops to 0 but stays open, for FindDatabase to find again.
    if (database.useCount_ < 1 || --database.useCount_ > 0 || database.KeepConnection())
        return;
    if (database.Temporary())
        FreeTemporary(database);
    else
        database.Close();
}

void TDOVUDUSession::FreeTemporary(TDOVUDUDatabase& database) {
    std::erase_if(temporaries_, [&](const auto& temporary) { return temporary.get() == &database; });
}

void TDOVUDUSession::DropConnections() {
    // Temporaries kept open by KeepConnection end here, while those with a count above 0 stay.
    std::erase_if(temporaries_, [](const auto& temporary) { return temporary->useCount_ == 0; });
}

QStringList TDOVUDUSession::GetDatabaseNames() const {
    QStringList names;
    for (const TDOVUDUDatabase* database : databases_) {
        // databases_ can hold temporaries too, and their names are not ones that a program gave to
        // a database.
        if (!database->Temporary())
            names += database->DatabaseName();
    }
    names.sort(Qt::CaseInsensitive);
    return names;
}

QStringList TDOVUDUSession::GetTableNames(const QString& databaseName) {
    TDOVUDUDatabase& database = OpenDatabase(databaseName);
    // Gives the use back even if listing throws. It stands after OpenDatabase, so a failed
    // opening, which counted nothing, gives nothing back.
    const ScopeExit close([&] { CloseDatabase(database); });
    return FromFileNames(database.Handle().ListTableNames());
}

}  // namespace dovudu
