/*
 * Answers HTTP on the loopback address from within the test process, and plays the browser that a
 * sign-in opens. The bytes of a connection gather in Serve until the request is whole; it is then
 * recorded and handed to the handler for its method and path. Sockets and replies work through Qt
 * signals, so a test must let the event loop run before it can expect an answer.
 */
#include "fake_service.h"

#include <QNetworkReply>
#include <QTcpSocket>

namespace testing_support {

FakeService::FakeService() {
    // Port 0 takes a free port, so Address is of use only after this call.
    server_.listen(QHostAddress::LocalHost, 0);
    QObject::connect(&server_, &QTcpServer::newConnection, [this] {
        while (QTcpSocket* socket = server_.nextPendingConnection()) {
            // The server owns its sockets until it is destroyed; this releases each one as soon as
            // its connection ends.
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Serve(socket); });
        }
    });
}

QString FakeService::Address() const {
    return QString("http://127.0.0.1:%1").arg(server_.serverPort());
}

void FakeService::On(const QByteArray& method, const QString& path, Handler handler) {
    handlers_[method + " " + path] = std::move(handler);
}

std::vector<FakeService::Request> FakeService::To(const QString& path) const {
    std::vector<Request> found;
    for (const Request& request : requests)
        if (request.path == path)
            found.push_back(request);
    return found;
}

void FakeService::Serve(QTcpSocket* socket) {
    // A request may arrive in several pieces. What came so far is kept on the socket itself, so
    // connections that are open together do not mix.
    QByteArray data = socket->property("data").toByteArray() + socket->readAll();
    socket->setProperty("data", data);
    const int end = data.indexOf("\r\n\r\n");
    if (end < 0)
        return;
    Request request;
    const QList<QByteArray> lines = data.left(end).split('\n');
    // The split at the line feed leaves a carriage return at the end of each line, which trimmed
    // removes.
    const QList<QByteArray> first = lines[0].trimmed().split(' ');
    request.method = first[0];
    const QUrl target(QString::fromLatin1(first[1]));
    request.path = target.path();
    request.query = QUrlQuery(target);
    for (int i = 1; i < lines.size(); ++i) {
        const int colon = lines[i].indexOf(':');
        if (colon > 0)
            request.headers[lines[i].left(colon).trimmed().toLower()] = lines[i].mid(colon + 1).trimmed();
    }
    const int length = request.headers.value("content-length", "0").toInt();
    // The 4 is the length of the blank line's separator. With the headers ending at 100 and a body
    // of 20 bytes, 124 bytes must be there.
    if (data.size() < end + 4 + length)
        return;
    request.body = data.mid(end + 4, length);
    socket->setProperty("data", QByteArray());
    // Recorded before the handler runs, so requests that are refused count as well.
    requests.push_back(request);

    Answer answer{404, "{}", {}};
    const QString key = request.method + " " + request.path;
    if (handlers_.contains(key))
        answer = handlers_[key](request);
    else
        unexpected.push_back(key);
    QByteArray reply = "HTTP/1.1 " + QByteArray::number(answer.status) +
                       " Status\r\nContent-Length: " + QByteArray::number(answer.body.size()) +
                       "\r\nConnection: close\r\n";
    // The name is compared as written, so a handler that sets its own type must spell it this way.
    if (!answer.headers.contains("Content-Type"))
        reply += "Content-Type: application/json\r\n";
    for (auto header = answer.headers.begin(); header != answer.headers.end(); ++header)
        reply += header.key() + ": " + header.value() + "\r\n";
    socket->write(reply + "\r\n" + answer.body);
    socket->disconnectFromHost();
}

void FakeBrowser::Open(const QUrl& address) {
    QNetworkRequest request(address);
    // Without this Qt 6 would follow the redirect itself, and the address in Location would not be
    // seen.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QNetworkReply* reply = network_.get(request);
    QObject::connect(reply, &QNetworkReply::finished, [this, reply] {
        reply->deleteLater();
        redirectedTo = QUrl(QString::fromUtf8(reply->rawHeader("Location")));
        if (!redirectedTo.isValid() || redirectedTo.isEmpty())
            return;
        QUrl icon = redirectedTo;
        icon.setPath("/favicon.ico");
        icon.setQuery(QString());
        // Sent ahead of the callback and its answer ignored: the program's listener must not take
        // it for the end of the sign-in.
        network_.get(QNetworkRequest(icon));
        QNetworkReply* back = network_.get(QNetworkRequest(redirectedTo));
        QObject::connect(back, &QNetworkReply::finished, [this, back] {
            back->deleteLater();
            // Set once the listener has answered, so a test can wait for it to leave 0.
            callbackStatus = back->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        });
    });
}

QByteArray Json(const char* text) {
    return QByteArray(text);
}

}  // namespace testing_support
