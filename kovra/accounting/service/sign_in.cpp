/*
 * Runs one browser sign-in: makes a fresh state and verifier, builds the authorization address,
 * and waits on the loopback port for the browser to bring the code back. AuthorizationUrl sends
 * only the challenge and TokenFields gives the verifier later, so both must come from the same
 * SignIn. Listen hands each connection to Serve, which collects the request across reads, answers
 * it, and raises CodeArrived for the first code that comes with the right state. The event goes
 * through RunLater and not straight from the socket's handler.
 */
#include "kovra/accounting/service/sign_in.h"

#include <QCryptographicHash>
#include <QDesktopServices>
#include <QPointer>
#include <QTcpSocket>
#include <QUrlQuery>

#include "kovra/accounting/service/service_settings.h"
#include "platform/core/errors.h"
#include "platform/core/secrets.h"
#include "platform/forms/window/guard.h"

namespace kovra {
namespace {

constexpr char kVerifierAlphabet[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ1234567890-._~";
constexpr int kAlphabetSize = sizeof(kVerifierAlphabet) - 1;
// offline_access asks for a refresh token and openid for an id token.
constexpr char kScopes[] =
    "offline_access openid profile email accounting.transactions accounting.settings accounting.contacts";

// From 100000000 to 999999998, without bias.
QString NewState() {
    constexpr std::uint32_t kSpan = 899999999;
    // The largest multiple of kSpan that fits, 4 * 899999999 = 3599999996. Values from there up
    // are drawn again, since their remainders would favour the low states.
    constexpr std::uint32_t kLimit = 0xFFFFFFFFu - 0xFFFFFFFFu % kSpan;
    for (;;) {
        const QByteArray bytes = platform::RandomBytes(4);
        std::uint32_t value = 0;
        for (const char byte : bytes)
            value = value << 8 | static_cast<unsigned char>(byte);
        if (value < kLimit)
            return QString::number(100000000 + value % kSpan);
    }
}

Browser& CurrentBrowser() {
    static Browser browser;
    return browser;
}

QByteArray Page(int status, const QString& text) {
    const QByteArray html = "<html><body><p>" + text.toHtmlEscaped().toUtf8() + "</p></body></html>";
    return "HTTP/1.1 " + QByteArray::number(status) + (status == 200 ? " OK" : " Bad Request") +
           "\r\nContent-Type: text/html; charset=utf-8\r\nContent-Length: " + QByteArray::number(html.size()) +
           "\r\nConnection: close\r\n\r\n" + html;
}

}  // namespace

QString NewCodeVerifier() {
    // 256 - 256 % 66 = 198, so bytes 198 to 255 are dropped; kept, they would make the first 58
    // characters more likely. Some of the 64 bytes may be lost this way, hence the outer loop,
    // which draws again until 43 characters are reached.
    constexpr int kUsable = 256 - 256 % kAlphabetSize;
    QString verifier;
    while (verifier.size() < 43) {
        for (const char byte : platform::RandomBytes(64)) {
            const int value = static_cast<unsigned char>(byte);
            if (value < kUsable && verifier.size() < 43)
                verifier += QChar(kVerifierAlphabet[value % kAlphabetSize]);
        }
    }
    return verifier;
}

QString CodeChallenge(const QString& verifier) {
    const QByteArray digest = QCryptographicHash::hash(verifier.toUtf8(), QCryptographicHash::Sha256);
    // A SHA-256 digest has 32 bytes, which is 44 characters of base64 with one "=" at the end, so
    // 43 remain.
    return QString::fromLatin1(digest.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
}

SignIn::SignIn() : state_(NewState()), verifier_(NewCodeVerifier()) {}

SignIn::~SignIn() = default;

QUrl SignIn::AuthorizationUrl() const {
    QUrlQuery query;
    query.addQueryItem("response_type", "code");
    query.addQueryItem("client_id", Options::ServiceClientId.Get());
    // Must be the same text as in TokenFields, as the service compares the two; both take it from
    // CallbackAddress.
    query.addQueryItem("redirect_uri", CallbackAddress());
    query.addQueryItem("scope", kScopes);
    query.addQueryItem("state", state_);
    query.addQueryItem("code_challenge", CodeChallenge(verifier_));
    query.addQueryItem("code_challenge_method", "S256");
    QUrl url = AuthorizeUrl();
    url.setQuery(query.toString(QUrl::FullyEncoded));
    return url;
}

QList<std::pair<QString, QString>> SignIn::TokenFields(const QString& code) const {
    return {{"grant_type", "authorization_code"},
            {"client_id", Options::ServiceClientId.Get()},
            {"code", code},
            {"redirect_uri", CallbackAddress()},
            {"code_verifier", verifier_}};
}

bool SignIn::Listening() const {
    return listener_ && listener_->isListening();
}

void SignIn::Listen() {
    if (Listening())
        return;
    listener_ = std::make_unique<QTcpServer>();
    const int port = Options::ServiceCallbackPort.Get();
    if (!listener_->listen(QHostAddress::LocalHost, static_cast<quint16>(port))) {
        const QString why = listener_->errorString();
        // Dropped only after its error text is read; Listening is then false and a later Listen
        // starts anew.
        listener_.reset();
        throw platform::UserError(QString("The sign-in cannot listen on port %1: %2").arg(port).arg(why));
    }
    // The listener is also the context of the connection, so the lambda goes with it and cannot
    // run after the SignIn is gone.
    QObject::connect(listener_.get(), &QTcpServer::newConnection, listener_.get(), [this] {
        while (QTcpSocket* socket = listener_->nextPendingConnection()) {
            QObject::connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
            QObject::connect(socket, &QTcpSocket::readyRead, socket, [this, socket] { Serve(socket); });
        }
    });
}

// Reads the request line once the headers are in. A request without a code (a browser asking for its icon, say) is
// answered and ignored; one whose state is not the one sent is refused.
void SignIn::Serve(QTcpSocket* socket) {
    if (socket->property("answered").toBool())
        return;
    // A request can arrive in several pieces, so what came before is kept on the socket until the
    // blank line that ends the headers.
    QByteArray head = socket->property("head").toByteArray() + socket->readAll();
    if (!head.contains("\r\n\r\n")) {
        if (head.size() > 16384)
            socket->disconnectFromHost();
        socket->setProperty("head", head);
        return;
    }
    socket->setProperty("answered", true);
    // From "GET /callback?code=ab&state=123456789 HTTP/1.1" the second part is taken as the
    // target.
    const QList<QByteArray> requestLine = head.left(head.indexOf("\r\n")).split(' ');
    const QUrl target(requestLine.size() >= 2 ? QString::fromLatin1(requestLine[1]) : QString());
    const QUrlQuery query(target);
    const QString code = query.queryItemValue("code", QUrl::FullyDecoded);
    const QString state = query.queryItemValue("state", QUrl::FullyDecoded);

    const bool get = !requestLine.isEmpty() && requestLine[0] == "GET";
    if (!get || code.isEmpty()) {
        socket->write(Page(200, ""));
    } else if (state != state_ || used_) {
        // Also reached when the browser repeats a callback whose code was already taken.
        socket->write(Page(400, "This sign-in was not asked for by Kovra Zandor."));
    } else {
        socket->write(Page(200, "Kovra Zandor is connected. You may close this page."));
        used_ = true;  // one code per sign-in
        platform::RunLater(*listener_, [this, code] { CodeArrived(code); });
    }
    // Qt writes out the pending page before it closes, and the disconnected signal then deletes
    // the socket.
    socket->disconnectFromHost();
}

void OpenInBrowser(const QUrl& address) {
    if (CurrentBrowser())
        return CurrentBrowser()(address);
    if (!QDesktopServices::openUrl(address))
        throw platform::UserError("No web browser could be started to sign in.");
}

void SetBrowser(Browser browser) {
    CurrentBrowser() = std::move(browser);
}

}  // namespace kovra
