#pragma once

// Where the program's updates come from, and what makes one safe to start. The maker publishes, in one download
// folder of its server, the version file "kovra.inf", the installer it names, and beside the installer a detached
// Ed25519 signature of it ("<installer>.sig", 64 bytes) made with the key whose public half the installation holds.

#include <QUrl>

#include "kovra/procs/company.h"
#include "kovra/procs/setup/installation.h"

namespace kovra {

inline constexpr char kVersionFile[] = "kovra.inf";

// The newest build, as the version file names it. Only the build is compared; the rest is shown.
struct PublishedVersion {
    int major = 0;
    int minor = 0;
    int release = 0;
    int build = 0;
    QString name = "kovraupdate.exe";  // of the installer, in the same folder

    QString Text() const;  // "5.1.0.1240"
    bool IsEmpty() const { return major == 0 && minor == 0 && release == 0 && build == 0; }
};

// Of the file in `folder`, whatever the case of its name; a missing file or key gives the defaults.
PublishedVersion ReadVersionFile(const QString& folder);

// The number after the last "." of a version such as 5.0.3.1234; 0 when there is none.
int BuildOf(const QString& version);

// The installation's settings [Update] Server, such as "https://downloads.example.com", and PublicKey, the key's 32
// bytes in base64. Without a server nothing is fetched.
struct UpdateSource {
    QString server;
    QByteArray publicKey;

    static UpdateSource Of(const Installation& installation);
    bool IsSet() const { return !server.isEmpty(); }
    QUrl AddressOf(const QString& file) const;  // in the download folder
};

// Shared by every workstation of the company; made when missing.
QString UpdateFolder(const Company& company);

// The installer `name` in `folder` as it was read and checked: its name must be a plain file name, and it must carry a
// valid signature by `publicKey`. Only `content` is started, since the shared folder may change after the check.
struct CheckedInstaller {
    QString refusal;  // why it may not be started; empty when it may
    QByteArray content;
};
CheckedInstaller CheckInstaller(const QString& folder, const QString& name, const QByteArray& publicKey);

bool IsPlainFileName(const QString& name);

}  // namespace kovra
