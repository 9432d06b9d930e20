/*
 * Runs the process-wide engine: its settings, its switch between inactive and active, its server
 * and its registry of sessions. Settings reach the storage layer through SettingChanged, which
 * copies them to EngineManager() while the engine is inactive. SetActive does the switching under
 * activeMutex_ and hands over to Activate, which may start a server, or to Deactivate, which takes
 * things down in an order that matters. Sessions are named, found and listed under sessionsMutex_,
 * a separate lock that deactivation takes briefly while activeMutex_ is held.
 */
#include "engine/components/engine.h"

#include <QDebug>

#include "engine/base/scope_exit.h"
#include "engine/base/values/date_time.h"
#include "engine/components/data/callbacks.h"
#include "engine/components/engine_handlers.h"
#include "engine/remote/server_administration.h"
#include "engine/server/server.h"
#include "engine/storage/engine_manager.h"
#include "platform/core/ansi.h"
#include "platform/core/clock.h"
#include "platform/core/secrets.h"

namespace dovudu {
namespace {

using platform::DatasetError;
using platform::FromAnsi;
using platform::ToAnsi;

constexpr const char* kDefaultSessionName = "Default";

// The three parameters have the same type, so swapped arguments would still compile: callers must
// keep to data, index, blob.
FileExtensions ExtensionsOf(const Setting<QString>& data, const Setting<QString>& index, const Setting<QString>& blob) {
    return {data().toStdString(), index().toStdString(), blob().toStdString()};
}

}  // namespace

QString DefaultEncryptionPassword() {
    return "mirthsongal";
}

TDOVUDUEngine& Engine() {
    // Never destroyed, since components of any lifetime refer to it.
    static TDOVUDUEngine& engine = *new TDOVUDUEngine;
    return engine;
}

// The empty name stands for kDefaultSessionName, and the lookup makes that session if need be, so
// callers need no setup.
TDOVUDUSession& DefaultDOVUDUSession() {
    return Engine().SessionByName({});
}

TDOVUDUEngine::TDOVUDUEngine()
    : EngineSignature(this, kWhileInactive, FromAnsi(EngineManager().Signature())),
      MaxTableDataBufferSize(this, kWhileInactive, EngineSettings().dataCache.size, Clamped<8192>),
      MaxTableDataBufferCount(this, kWhileInactive, EngineSettings().dataCache.count, Clamped<16>),
      MaxTableIndexBufferSize(this, kWhileInactive, EngineSettings().indexCache.size, Clamped<32768>),
      MaxTableIndexBufferCount(this, kWhileInactive, EngineSettings().indexCache.count, Clamped<8>),
      MaxTableBlobBufferSize(this, kWhileInactive, EngineSettings().blobCache.size, Clamped<8192>),
      MaxTableBlobBufferCount(this, kWhileInactive, EngineSettings().blobCache.count, Clamped<32>),
      handlers_(std::make_unique<EngineHandlers>()) {
    // The added stamp moves the clock's milliseconds to the origin that the engine's time stamps
    // count from: a reading of 1500 gives MakeTimeStamp(kDateTimeEpochDay, 0) + 1500.
    SetTimeStampSource([] { return platform::Now().Milliseconds() + MakeTimeStamp(kDateTimeEpochDay, 0); });
}

// Defined here because std::unique_ptr needs the complete handler and server types to delete them,
// and the header just forward-declares both.
TDOVUDUEngine::~TDOVUDUEngine() = default;

// Adds the leading dot where it is missing: "dat" becomes ".dat", and ".dat" stays as it is. An
// empty text or a lone dot throws.
QString TDOVUDUEngine::AsExtension(const QString& wanted, const QString&) {
    if (wanted.isEmpty() || wanted == ".")
        throw DatasetError("A file extension cannot be empty");
    return wanted.startsWith('.') ? wanted : '.' + wanted;
}

// Copies the whole group at each change, not just the setting that changed. A new setting that the
// storage layer must know needs its own line here.
void TDOVUDUEngine::SettingChanged() {
    if (Active())  // what may change then is not the engine manager's
        return;
    EngineManager().SetSignature(ToAnsi(EngineSignature()));
    EngineSettings& settings = EngineManager().settings;
    settings.lockFileName = LockFileName().toStdString();
    settings.extensions = ExtensionsOf(TableDataExtension, TableIndexExtension, TableBlobExtension);
    settings.backupExtensions =
        ExtensionsOf(TableDataBackupExtension, TableIndexBackupExtension, TableBlobBackupExtension);
    settings.upgradeExtensions =
        ExtensionsOf(TableDataUpgradeExtension, TableIndexUpgradeExtension, TableBlobUpgradeExtension);
    settings.tempExtensions = ExtensionsOf(TableDataTempExtension, TableIndexTempExtension, TableBlobTempExtension);
    settings.tempTablesInDatabase = CreateTempTablesInDatabase();
    settings.dataCache = {MaxTableDataBufferSize(), MaxTableDataBufferCount()};
    settings.indexCache = {MaxTableIndexBufferSize(), MaxTableIndexBufferCount()};
    settings.blobCache = {MaxTableBlobBufferSize(), MaxTableBlobBufferCount()};
    settings.filterIndexThreshhold = TableFilterIndexThreshhold();
    settings.readLockTimeout = TableReadLockTimeout();
    settings.writeLockTimeout = TableWriteLockTimeout();
    settings.transLockTimeout = TableTransLockTimeout();
    settings.maxReadLockCount = TableMaxReadLockCount();
}

void TDOVUDUEngine::SetHandlers(EngineHandlers handlers) {
    *handlers_ = std::move(handlers);
    // The hooks hold copies of the handlers, so replacing *handlers_ alone would leave the old
    // ones in use. An inactive engine gets its custom functions later, in Activate.
    InstallHooks(*handlers_);
    if (Active())
        InstallFunctions(Functions(), *handlers_);
}

void TDOVUDUEngine::HandleException(const std::exception& error) const {
    if (OnException)
        OnException(error);
    else
        qWarning() << error.what();
}

// active_ turns true after the manager is initialized and false just before OnShutdown. Handlers
// of OnStartup and OnShutdown therefore pass this check, while code run by a closing session does
// not.
void TDOVUDUEngine::CheckInactive() const {
    if (Active())
        throw DatasetError("Cannot perform this operation when the engine is active");
}

void TDOVUDUEngine::CheckActive() const {
    if (!Active())
        throw DatasetError("Cannot perform this operation when the engine is not active");
}

void TDOVUDUEngine::SetActive(bool active) {
    // Without the lock, since the server's threads come here while deactivation waits for them.
    if (active && Active())
        return;
    const std::lock_guard lock(activeMutex_);
    // Tested again under the lock, as another thread may have switched meanwhile. The mutex is
    // recursive, so a nested call on this thread, say from a startup handler, gets this far and is
    // turned away by switching_.
    if (active == Active() || switching_)
        return;
    const Bound switching(switching_, true);
    active ? Activate() : Deactivate();
}

void TDOVUDUEngine::Activate() {
    // Runs before Functions and EngineType are read, so a startup handler can still change them
    // for this activation.
    OnStartup();
    InstallFunctions(Functions(), *handlers_);
    EngineManager().Initialize();
    active_ = true;
    // Armed once active_ is set: if the server cannot start, say because its port is taken,
    // Deactivate undoes the activation and the exception goes on to the caller. A failure before
    // this point leaves active_ false and does not run Deactivate.
    const ScopeFailure undo([this] { Deactivate(); });
    if (EngineType() == etServer)
        StartServer();
}

// Names and passwords are handed over in ANSI, addresses and file names in UTF-8. The options are
// a snapshot, taken anew at each activation.
void TDOVUDUEngine::StartServer() {
    ServerOptions options{
        .name = ToAnsi(ServerName()),
        .description = ToAnsi(ServerDescription()),
        .main = {ServerMainAddress().toStdString(), ServerMainPort(), ServerMainThreadCacheSize()},
        .admin = {ServerAdminAddress().toStdString(), ServerAdminPort(), ServerAdminThreadCacheSize()},
        .encryptedOnly = ServerEncryptedOnly(),
        .encryptionPassword = ToAnsi(ServerEncryptionPassword()),
        .tlsCertificateFile = ServerTLSCertificateFile().toStdString(),
        .tlsKeyFile = ServerTLSKeyFile().toStdString(),
        .allowPlain = ServerAllowPlainConnections(),
        .configFileName = ServerConfigFileName().toStdString(),
        .configPassword = ToAnsi(ServerConfigPassword()),
        .hashPassword =
            [](const std::string& password) { return platform::HashPassword(FromAnsi(password)).toStdString(); },
        .verifyPassword =
            [](const std::string& password, const std::string& hash) {
                return platform::VerifyPassword(FromAnsi(password), FromAnsi(hash));
            }};
    // Stored in server_ before either side starts, so that Deactivate can find and destroy it when
    // a start throws, even with the admin side already running.
    server_ = std::make_unique<TDOVUDUServerManager>(std::move(options), *handlers_, ProcedureHook(*handlers_));
    server_->StartAdminServer();
    server_->StartMainServer();
}

void TDOVUDUEngine::Deactivate() {
    // These may be talking to this very server.
    for (TDOVUDUSession* session : Sessions()) {
        if (session->SessionType() == stRemote)
            session->Close();
    }
    server_.reset();
    // Listed again, since closing the remote sessions and stopping the server may have changed the
    // registry. Walking a copy keeps the iterators valid if a Close changes it too. The newest go
    // first: A, B, C are closed as C, B, A.
    const std::vector<TDOVUDUSession*> sessions = Sessions();
    std::for_each(sessions.rbegin(), sessions.rend(), [](TDOVUDUSession* session) { session->Close(); });
    InstallFunctions({}, {});
    EngineManager().Reset();
    // Has to come after the server is gone: until then its threads must find true in
    // SetActive(true), or they would wait for the mutex held during this call while it waits for
    // them.
    active_ = false;
    OnShutdown();
}

ServerAdministration TDOVUDUEngine::Server() {
    CheckActive();
    return ServerAdministration(server_.get());
}

void TDOVUDUEngine::StartAdminServer() {
    CheckActive();
    if (server_)
        server_->StartAdminServer();
}

void TDOVUDUEngine::StopAdminServer() {
    CheckActive();
    if (server_)
        server_->StopAdminServer();
}

void TDOVUDUEngine::AddSession(TDOVUDUSession& session, const QString& name, TDOVUDUSession::Naming naming) {
    const std::lock_guard lock(sessionsMutex_);
    if (naming == TDOVUDUSession::Naming::Automatic) {
        // Finds the lowest free number: with 0 and 2 taken it stops at 1, and the base name
        // "Session" becomes "Session_2". The session itself is not listed yet, so its own number
        // does not get in the way.
        session.number_ = 0;
        while (std::ranges::count(sessions_, session.number_, &TDOVUDUSession::number_))
            ++session.number_;
    }
    // Comes before push_back, so that a duplicate name throws with the list unchanged. The nested
    // lock needs the mutex to be recursive.
    RenameSession(session, session.AutoSessionName() ? QString("%1_%2").arg(name).arg(session.number_ + 1) : name);
    sessions_.push_back(&session);
}

// Names are unique but for the empty one, which several sessions may have. A session may take its
// own name again, for instance in another case, since it does not count as its own duplicate.
void TDOVUDUEngine::RenameSession(TDOVUDUSession& session, const QString& name) {
    const std::lock_guard lock(sessionsMutex_);
    if (const TDOVUDUSession* other = name.isEmpty() ? nullptr : SessionNamed(name); other && other != &session)
        throw DatasetError(QString("Session name '%1' already exists").arg(name));
    session.name_ = name;
}

void TDOVUDUEngine::RemoveSession(TDOVUDUSession& session) {
    const std::lock_guard lock(sessionsMutex_);
    // Drops the pointer and deletes nothing: sessions in ownSessions_ stay owned there. An
    // unlisted session is no error.
    std::erase(sessions_, &session);
}

// Takes no lock itself; RenameSession and FindSession call it with sessionsMutex_ held.
TDOVUDUSession* TDOVUDUEngine::SessionNamed(const QString& name) const {
    const auto found = std::ranges::find_if(sessions_, [&](const TDOVUDUSession* session) {
        return session->SessionName().compare(name, Qt::CaseInsensitive) == 0;
    });
    return found == sessions_.end() ? nullptr : *found;
}

// The default session is made when it is first looked for.
TDOVUDUSession* TDOVUDUEngine::FindSession(const QString& name) {
    const std::lock_guard lock(sessionsMutex_);
    // Done at every lookup, even for another name. A listed session that is already called
    // "Default", in whatever case, serves as the default, whoever owns it.
    if (!SessionNamed(kDefaultSessionName))
        ownSessions_.push_back(std::make_unique<TDOVUDUSession>(kDefaultSessionName));
    return SessionNamed(name.isEmpty() ? kDefaultSessionName : name);
}

TDOVUDUSession& TDOVUDUEngine::SessionByName(const QString& name) {
    if (TDOVUDUSession* session = FindSession(name))
        return *session;
    throw DatasetError(QString("Session name '%1' is not valid").arg(name));
}

TDOVUDUSession& TDOVUDUEngine::OpenSession(const QString& name) {
    // Held across both the search and the creation, so that two threads asking for the same new
    // name get one session.
    std::unique_lock lock(sessionsMutex_);
    TDOVUDUSession* session = FindSession(name);
    if (!session)
        session = ownSessions_.emplace_back(std::make_unique<TDOVUDUSession>(name)).get();
    // Starting a session can activate the engine, which takes activeMutex_, while deactivation
    // takes sessionsMutex_ with activeMutex_ held. Opening under this lock would reverse that
    // order and could leave two threads waiting for each other.
    lock.unlock();
    session->Open();
    return *session;
}

std::vector<TDOVUDUSession*> TDOVUDUEngine::Sessions() const {
    // Covers the copying alone. The pointers in the copy do not keep their sessions alive.
    const std::lock_guard lock(sessionsMutex_);
    return sessions_;
}

QStringList TDOVUDUEngine::GetSessionNames() const {
    // RenameSession changes names under the same lock, so it must be held while they are read.
    // They come in order of registration.
    const std::lock_guard lock(sessionsMutex_);
    QStringList names;
    for (const TDOVUDUSession* session : sessions_)
        names += session->SessionName();
    return names;
}

}  // namespace dovudu
