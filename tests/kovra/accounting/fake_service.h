#pragma once

#include <QByteArray>
#include <QMap>
#include <QNetworkAccessManager>
#include <QTcpServer>
#include <QUrl>
#include <QUrlQuery>
#include <functional>
#include <vector>

namespace testing_support {

// An accounting service of the tests' own on the loopback address: it keeps every request, and answers each by the
// handler of its method and path, which the test sets. A request that has no handler is answered 404, and counts as
// a failure of the test.
class FakeService {
public:
    struct Request {
        QByteArray method;
        QString path;
        QUrlQuery query;
        QMap<QByteArray, QByteArray> headers;  // names in lower case
        QByteArray body;

        QUrlQuery Form() const { return QUrlQuery(QString::fromUtf8(body).replace('+', ' ')); }
    };
    struct Answer {
        int status = 200;
        QByteArray body;
        QMap<QByteArray, QByteArray> headers;
    };
    using Handler = std::function<Answer(const Request&)>;

    FakeService();

    QString Address() const;  // "http://127.0.0.1:PORT"
    void On(const QByteArray& method, const QString& path, Handler handler);

    std::vector<Request> requests;
    std::vector<QString> unexpected;

    // Requests to one path, in order.
    std::vector<Request> To(const QString& path) const;

private:
    void Serve(class QTcpSocket* socket);

    QTcpServer server_;
    QMap<QString, Handler> handlers_;
};

// A browser that asks for the address, and follows a redirect the way a browser does, once; then asks for the
// listener's icon, as browsers do.
class FakeBrowser {
public:
    void Open(const QUrl& address);

    QUrl redirectedTo;
    int callbackStatus = 0;

private:
    QNetworkAccessManager network_;
};

QByteArray Json(const char* text);

}  // namespace testing_support
