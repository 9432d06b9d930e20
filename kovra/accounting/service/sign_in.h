#pragma once

// Signing in to the accounting service: the authorization code grant with PKCE, through the user's browser and back
// to a listener on the loopback address.
//
//     SignIn sign;                      // state and verifier, fresh
//     sign.Listen();                    // throws when the port is taken
//     OpenInBrowser(sign.AuthorizationUrl());
//     sign.CodeArrived += [&](const QString& code) { ... TokenRequest(sign.TokenFields(code)) ... };

#include <QList>
#include <QString>
#include <QTcpServer>
#include <QUrl>
#include <functional>
#include <memory>

#include "platform/core/event.h"

namespace kovra {

// 43 characters drawn by the system's secure source from the verifier alphabet of PKCE.
QString NewCodeVerifier();
// Base64url of the SHA-256 of the verifier, without padding.
QString CodeChallenge(const QString& verifier);

class SignIn {
public:
    SignIn();
    ~SignIn();

    const QString& State() const { return state_; }
    const QString& Verifier() const { return verifier_; }
    QUrl AuthorizationUrl() const;

    // Starts the listener on the loopback address at the callback port. Throws a UserError when it cannot.
    void Listen();
    bool Listening() const;

    // A callback with a code and the state that was sent; fired on the main thread, after the browser was answered.
    platform::Event<const QString&> CodeArrived;

    // The form of the token request that trades the code.
    QList<std::pair<QString, QString>> TokenFields(const QString& code) const;

private:
    void Serve(class QTcpSocket* socket);

    QString state_;
    QString verifier_;
    bool used_ = false;
    std::unique_ptr<QTcpServer> listener_;
};

// Opens an address in the user's browser. Tests put their own browser in its place.
using Browser = std::function<void(const QUrl&)>;
void OpenInBrowser(const QUrl& address);
void SetBrowser(Browser browser);  // empty brings back the desktop's

}  // namespace kovra
