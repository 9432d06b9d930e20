/*
 * Reads the update settings and the version file, builds download addresses, and checks an
 * installer's signature before it may be started. The server and key come from the installation,
 * whereas the version file, installer and signature are read from a folder the caller names.
 * CheckInstaller hands back the very bytes it verified, so callers need not read the file again.
 */
#include "kovra/shell/update/update_source.h"

#include <sodium.h>

#include <QDir>
#include <QFile>

#include "platform/core/ini_file.h"
#include "platform/core/paths.h"

namespace kovra {
namespace {

constexpr char kSection[] = "Update";

}  // namespace

QString PublishedVersion::Text() const {
    return QString("%1.%2.%3.%4").arg(major).arg(minor).arg(release).arg(build);
}

PublishedVersion ReadVersionFile(const QString& folder) {
    const QStringList found = QDir(folder).entryList({kVersionFile}, QDir::Files);  // case-blind
    PublishedVersion version;
    if (found.isEmpty())
        return version;
    // A download is written under the name in lower case, beside any older copy in another case.
    const QString name = found.contains(kVersionFile) ? QString(kVersionFile) : found.front();
    const IniFile file(QDir(folder).filePath(name));
    version.major = file.ReadInteger("update", "major");
    version.minor = file.ReadInteger("update", "minor");
    version.release = file.ReadInteger("update", "release");
    version.build = file.ReadInteger("update", "build");
    // The default name set by the struct stays when the key is missing.
    version.name = file.ReadString("update", "name", version.name);
    return version;
}

int BuildOf(const QString& version) {
    // "5.0.3.1234" gives 1234, while text after the last dot that is not a number gives 0.
    const qsizetype dot = version.lastIndexOf('.');
    return dot < 0 ? 0 : version.mid(dot + 1).toInt();
}

UpdateSource UpdateSource::Of(const Installation& installation) {
    QString server = installation.Setting(kSection, "Server").trimmed();
    // AddressOf adds its own slash. A setting of only "/" ends up empty and so counts as no
    // server.
    while (server.endsWith('/'))
        server.chop(1);
    return {server, QByteArray::fromBase64(installation.Setting(kSection, "PublicKey").trimmed().toLatin1())};
}

QUrl UpdateSource::AddressOf(const QString& file) const {
    // Encoding keeps a space, "#" or "?" in a file name part of the path.
    return QUrl(server + "/downloads/" + QUrl::toPercentEncoding(file));
}

QString UpdateFolder(const Company& company) {
    const QString folder = JoinPath(company.Folder(), "Update");
    QDir().mkpath(folder);
    return folder;
}

// The name comes from the version file and is joined to a folder, so it must not lead out of it:
// "kovraupdate.exe" passes, "..", "a/b.exe" and "C:b.exe" do not.
bool IsPlainFileName(const QString& name) {
    return !name.isEmpty() && name != "." && name != ".." && !name.contains('/') && !name.contains('\\') &&
           !name.contains(':');
}

CheckedInstaller CheckInstaller(const QString& folder, const QString& name, const QByteArray& publicKey) {
    if (!IsPlainFileName(name))
        return {"The update names the installer \"" + name + "\", which is not a plain file name."};
    QFile installer(QDir(folder).filePath(name));
    if (!installer.open(QIODevice::ReadOnly))
        return {"The installer " + name + " is not in the update folder."};
    QFile signature(installer.fileName() + ".sig");
    if (!signature.open(QIODevice::ReadOnly))
        return {"The installer " + name + " is not signed, so it has not been started."};
    if (publicKey.size() != crypto_sign_PUBLICKEYBYTES)
        return {"This installation has no key to check updates with, so the installer has not been started."};
    CheckedInstaller checked{{}, installer.readAll()};
    const QByteArray mark = signature.readAll();
    // The verification reads a fixed number of bytes from the signature and the key, so both sizes
    // are checked before it runs. sodium_init gives 1 when it has run before, so only a negative
    // result is a failure.
    if (sodium_init() < 0 || mark.size() != crypto_sign_BYTES ||
        crypto_sign_verify_detached(reinterpret_cast<const unsigned char*>(mark.data()),
                                    reinterpret_cast<const unsigned char*>(checked.content.data()),
                                    static_cast<unsigned long long>(checked.content.size()),
                                    reinterpret_cast<const unsigned char*>(publicKey.data())) != 0)
        return {"The signature of the installer " + name + " is not valid, so it has not been started."};
    return checked;
}

}  // namespace kovra
