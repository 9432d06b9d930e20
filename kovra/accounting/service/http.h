#pragma once

// One HTTP exchange with the accounting service, waited for on the calling thread while the event loop runs on. TLS is
// verified against the system's certificates; nothing here turns that off.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QUrl>
#include <utility>

namespace kovra {

struct HttpRequest {
    QByteArray method = "GET";
    QUrl url;
    QList<std::pair<QByteArray, QByteArray>> headers;  // sent as they stand
    QByteArray contentType;                            // of the body; none without one
    QByteArray body;
};

struct HttpReply {
    int status = 0;  // 0 when no answer came
    QByteArray body;
    QString error;  // why no answer came, or the reason phrase of a status that is not 2xx
};

// Gives up after 30 seconds without progress.
HttpReply Send(const HttpRequest& request);

// "a=1&b=2", each value percent-encoded.
QByteArray FormBody(const QList<std::pair<QString, QString>>& fields);

}  // namespace kovra
