#pragma once

// Where the accounting service is, and who this program is to it. Each is a setting of the person at this computer,
// so that a test can put a service of its own in the service's place.

#include <QString>
#include <QUrl>

#include "kovra/common/options.h"

namespace kovra {

namespace Options {
// clang-format off
inline constexpr Option<QString>
    ServiceLoginHost{Ini, "AcctServiceLoginHost", "Log-in Host", "https://login.xero.com"},
    ServiceIdentityHost{Ini, "AcctServiceIdentityHost", "Identity Host", "https://identity.xero.com"},
    ServiceApiHost{Ini, "AcctServiceApiHost", "API Host", "https://api.xero.com"},
    // The program's registration with the service: 32 upper-case hexadecimal characters.
    ServiceClientId{Ini, "AcctServiceClientId", "Client Id"};
inline constexpr Option<int> ServiceCallbackPort{Ini, "AcctServiceCallbackPort", "Callback Port", 8080};
// clang-format on
}  // namespace Options

// The addresses of the service, by role.
QUrl AuthorizeUrl();
QUrl TokenUrl();
QUrl RevocationUrl();
QUrl ConnectionsUrl();
QUrl ApiUrl(const QString& collection);  // "Accounts", "Contacts", "Invoices"
// Where the browser comes back to: the loopback address over http, at the callback port, path "/callback".
QString CallbackAddress();

}  // namespace kovra
