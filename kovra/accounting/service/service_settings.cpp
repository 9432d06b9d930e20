/*
 * Builds the addresses of the service by joining a host option, read at each call, to a path.
 */
#include "kovra/accounting/service/service_settings.h"

namespace kovra {
namespace {

QUrl At(const Option<QString>& host, const QString& path) {
    QString base = host.Get();
    // The paths joined here start with a slash, so a host entered with one at its end would
    // otherwise give "//connections".
    while (base.endsWith('/'))
        base.chop(1);
    return QUrl(base + path);
}

}  // namespace

QUrl AuthorizeUrl() {
    return At(Options::ServiceLoginHost, "/identity/connect/authorize");
}

QUrl TokenUrl() {
    return At(Options::ServiceIdentityHost, "/connect/token");
}

QUrl RevocationUrl() {
    return At(Options::ServiceIdentityHost, "/connect/revocation");
}

QUrl ConnectionsUrl() {
    return At(Options::ServiceApiHost, "/connections");
}

QUrl ApiUrl(const QString& collection) {
    return At(Options::ServiceApiHost, "/api.xro/2.0/" + collection);
}

QString CallbackAddress() {
    return QString("http://127.0.0.1:%1/callback").arg(Options::ServiceCallbackPort.Get());
}

}  // namespace kovra
