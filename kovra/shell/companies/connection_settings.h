#pragma once

// Whether the workstations of a home folder open the company's tables themselves or through a server. It is kept in
// KovraConnection.ini there, and read when the program starts.

#include "kovra/procs/setup/installation.h"

namespace kovra {

// Nothing for a local connection.
std::optional<RemoteServer> ReadRemoteSettings(const Installation& installation);
void UseLocalConnection(const Installation& installation);

// The dialog. Whichever way it is closed, it keeps what was entered.
void EditRemoteSettings(const Installation& installation);

}  // namespace kovra
