// What a session does with a server, at either end.

#include "engine/components/data/callbacks.h"
#include "engine/components/query/native_params.h"
#include "engine/components/session.h"
#include "engine/remote/client/remote_session.h"
#include "engine/remote/server_administration.h"
#include "engine/server/server_connection.h"
#include "platform/core/ansi.h"

namespace dovudu {
namespace {

using platform::FromAnsi;
using platform::ToAnsi;

RemoteConnection* ConnectionOf(TDOVUDUSessionManager* handle) {
    auto* remote = dynamic_cast<RemoteSessionManager*>(handle);
    return remote ? &remote->Connection() : nullptr;
}

// The connection of the client that the session is serving.
ServerConnection* ClientOf(const TDOVUDUSessionManager* handle) {
    const TDOVUDUServerSession* served = handle ? TDOVUDUServerSession::Of(*handle) : nullptr;
    return served ? served->connection : nullptr;
}

}  // namespace

std::unique_ptr<TDOVUDUSessionManager> TDOVUDUSession::CreateRemoteManager() {
    RemoteEvents events{
        .onTimeout = std::cref(OnRemoteTimeout),
        .onReconnect = std::cref(OnRemoteReconnect),
        .onSend = std::cref(OnRemoteSendProgress),
        .onReceive = std::cref(OnRemoteReceiveProgress),
        .onTrace = std::cref(OnRemoteTrace),
        .onProcedureProgress = [this](const std::string& status, int percent,
                                      bool& abort) { OnRemoteProcedureProgress(FromAnsi(status), percent, abort); },
        .onAbort = [] { throw platform::Abort(); }};
    if (OnRemoteLogin) {
        events.onLogin = [this](std::string& userName, std::string& password) {
            QString typedName = FromAnsi(userName), typedPassword = FromAnsi(password);
            bool proceed = true;
            OnRemoteLogin(typedName, typedPassword, proceed);
            userName = ToAnsi(typedName);
            password = ToAnsi(typedPassword);
            return proceed;
        };
    }
    const Endpoint server{RemoteHost().toStdString(), RemoteAddress().toStdString(), RemoteService().toStdString(),
                          RemotePort()};
    return std::make_unique<RemoteSessionManager>(
        RemoteLogin{server, ToAnsi(RemoteUser()), ToAnsi(RemotePassword()), RemoteEncryption(),
                    ToAnsi(RemoteEncryptionPassword()), RemoteTLS(), RemoteTLSTrustFile().toStdString()},
        std::move(events));
}

void TDOVUDUSession::ApplyRemoteSettings() {
    ConnectionOf(handle_)->SetOptions({.compression = RemoteCompression(),
                                       .timeout = std::chrono::seconds(RemoteTimeout()),
                                       .pingInterval = std::chrono::seconds(RemotePing() ? RemotePingInterval() : 0),
                                       .progressPercent = handle_->GetProgressPercent(),
                                       .tracing = RemoteTrace()});
}

void TDOVUDUSession::LogIn() {
    static_cast<RemoteSessionManager*>(handle_)->Open();
}

ServerAdministration TDOVUDUSession::RemoteServer() {
    CheckActive();
    return ServerAdministration(ConnectionOf(handle_));
}

QString TDOVUDUSession::GetRemoteEngineVersion() {
    CheckActive();
    const RemoteConnection* connection = ConnectionOf(handle_);
    if (!connection)
        return {};
    const Welcome& server = connection->Server();
    return QString("%1 Build %2").arg(static_cast<double>(server.version) / 10'000, 0, 'f', 2).arg(server.build);
}

void TDOVUDUSession::RemoveAllRemoteMemoryTables() {
    CheckActive();
    if (RemoteConnection* connection = ConnectionOf(handle_))
        connection->Call(REQUEST_DELALLMEMTABLES, ComputerName());
}

void TDOVUDUSession::CallRemoteProcedure(const QString& procedureName) {
    CheckActive();
    RemoteConnection* connection = ConnectionOf(handle_);
    RemoteParams() =
        FromNative(connection ? connection->Call(REQUEST_PROCEDURE, ToAnsi(procedureName), ToNative(RemoteParams()))
                              : Parameters());
}

QString TDOVUDUSession::CurrentRemoteUser() const {
    const RemoteConnection* connection = ConnectionOf(handle_);
    return connection ? FromAnsi(connection->UserName()) : QString();
}

int TDOVUDUSession::CurrentRemoteID() const {
    const RemoteConnection* connection = ConnectionOf(handle_);
    return connection ? connection->Server().sessionId : 0;
}

QString TDOVUDUSession::CurrentServerUser() const {
    const ServerConnection* client = ClientOf(handle_);
    return client ? FromAnsi(client->Session().userName) : QString();
}

QString TDOVUDUSession::CurrentServerUserAddress() const {
    const ServerConnection* client = ClientOf(handle_);
    return client ? FromAnsi(client->Address()) : QString();
}

void TDOVUDUSession::SendProcedureProgress(const QString& status, int percentDone, bool& abort) {
    try {
        if (ServerConnection* client = ClientOf(handle_))
            abort = client->Ask(kProcedureProgressCallback, ToAnsi(status), static_cast<Percent>(percentDone), abort);
    } catch (const EDOVUDUSocketException&) {
        abort = true;
    }
}

}  // namespace dovudu
