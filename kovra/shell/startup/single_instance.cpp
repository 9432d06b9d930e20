/*
 * Holds a lock file in the configuration folder to decide which program is the first, and lets
 * that one listen on a local socket. A later program connects through ActivatePrevInstance, which
 * makes the first bring its front window forward and send back the title as one line. Both sides
 * derive the socket's name from the same folder.
 */
#include "kovra/shell/startup/single_instance.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QLocalSocket>
#include <QWidget>

#include "platform/core/paths.h"

namespace kovra {
namespace {

using namespace platform;

constexpr int kAnswerMilliseconds = 3000;

// The folder's own path may be too long for a socket.
QString SocketName() {
    return "kovra-" + QCryptographicHash::hash(ConfigFolder().toUtf8(), QCryptographicHash::Sha256).toHex().left(24);
}

QString BringFrontWindowForward() {
    // An open modal window is preferred, since it blocks the others. Otherwise the first visible
    // plain window is taken, and every such window is restored if minimized.
    QWidget* front = QApplication::activeModalWidget();
    for (QWidget* window : QApplication::topLevelWidgets()) {
        if (window->windowType() != Qt::Window || !window->isVisible())
            continue;
        window->setWindowState(window->windowState() & ~Qt::WindowMinimized);
        front = front ? front : window;
    }
    if (!front)
        return {};
    front->raise();
    front->activateWindow();
    return front->windowTitle();
}

}  // namespace

SingleInstance::SingleInstance() : lock_(JoinPath(ConfigFolder(), "Kovra.lock")) {
    EnsureFolder(ConfigFolder());
    lock_.setStaleLockTime(0);  // it is stale only when its process has gone
    // Only a lock held by another program makes this one second. Any other failure, such as a
    // folder that cannot be written, still lets it start.
    first_ = lock_.tryLock() || lock_.error() != QLockFile::LockFailedError;
    if (!first_)
        return;
    // A crash can leave the socket's file behind, which would make listen fail. Only the lock's
    // holder gets here.
    QLocalServer::removeServer(SocketName());
    server_.setSocketOptions(QLocalServer::UserAccessOption);
    server_.listen(SocketName());
    QObject::connect(&server_, &QLocalServer::newConnection, [this] { Answer(); });
}

void SingleInstance::Answer() {
    while (QLocalSocket* caller = server_.nextPendingConnection()) {
        QObject::connect(caller, &QLocalSocket::disconnected, caller, &QObject::deleteLater);
        caller->write(BringFrontWindowForward().toUtf8() + '\n');
        caller->disconnectFromServer();
    }
}

std::optional<QString> ActivatePrevInstance() {
    QLocalSocket socket;
    socket.connectToServer(SocketName());
    // Each wait has its own limit, so this can block for about six seconds. A program with no
    // window to show still answers, with an empty title.
    if (!socket.waitForConnected(kAnswerMilliseconds) || !socket.waitForReadyRead(kAnswerMilliseconds))
        return std::nullopt;
    return QString::fromUtf8(socket.readLine()).trimmed();
}

}  // namespace kovra
