/*
 * Sends one request through Qt's asynchronous network classes and waits in a local event loop, so
 * callers get a plain return value. Failures are not thrown: a status of 0 with an error text
 * means no HTTP answer came, and callers test for that first.
 */
#include "kovra/accounting/service/http.h"

#include <QEventLoop>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QSslConfiguration>
#include <QUrlQuery>
#include <memory>

namespace kovra {

HttpReply Send(const HttpRequest& request) {
    QNetworkAccessManager manager;
    QNetworkRequest call(request.url);
    call.setTransferTimeout(30000);
    // Redirects are not followed; a 3xx status comes back to the caller as the answer.
    call.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    QSslConfiguration tls = QSslConfiguration::defaultConfiguration();
    tls.setPeerVerifyMode(QSslSocket::VerifyPeer);
    call.setSslConfiguration(tls);
    call.setHeader(QNetworkRequest::UserAgentHeader, "Kovra Zandor");
    if (!request.contentType.isEmpty())
        call.setRawHeader("Content-Type", request.contentType);
    for (const auto& [name, value] : request.headers)
        call.setRawHeader(name, value);

    // Declared after the manager, so the reply is destroyed first. In the other order the manager,
    // as its parent, would delete it too.
    std::unique_ptr<QNetworkReply> reply(request.body.isEmpty() && request.method == "GET"
                                             ? manager.get(call)
                                             : manager.sendCustomRequest(call, request.method, request.body));
    QEventLoop wait;
    QObject::connect(reply.get(), &QNetworkReply::finished, &wait, &QEventLoop::quit);
    // Like a call that blocks: what the user does meanwhile waits in the queue until the answer is in.
    if (!reply->isFinished())
        wait.exec(QEventLoop::ExcludeUserInputEvents);

    HttpReply answer;
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    // The attribute is not set when no HTTP answer arrived, for instance when the host was not
    // found.
    answer.status = status.isValid() ? status.toInt() : 0;
    answer.body = reply->readAll();
    if (answer.status == 0)
        answer.error = reply->errorString();
    else if (answer.status < 200 || answer.status > 299)
        answer.error = reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
    return answer;
}

QByteArray FormBody(const QList<std::pair<QString, QString>>& fields) {
    QByteArray body;
    for (const auto& [name, value] : fields) {
        if (!body.isEmpty())
            body += '&';
        // Encoding turns "&" and "=" inside a value into %26 and %3D, so they cannot be taken for
        // separators between fields.
        body += QUrl::toPercentEncoding(name) + '=' + QUrl::toPercentEncoding(value);
    }
    return body;
}

}  // namespace kovra
