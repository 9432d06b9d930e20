/*
 * Starts the programs and opens the documents that lie in the program's folder, and opens the web
 * site from the installation's settings. Beside turns a name into the path of an existing file,
 * and Start or Open hands it to the system and throws if that fails.
 */
#include "kovra/shell/main_window/companions.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QProcess>
#include <QUrl>

#include "platform/core/errors.h"
#include "platform/core/paths.h"

namespace kovra {
namespace {

QString Beside(const QString& name, const QString& ifMissing) {
    const QString path = JoinPath(ProgramFolder(), name);
    // A folder of that name counts as missing too.
    if (!QFileInfo(path).isFile())
        throw UserError(ifMissing);
    return path;
}

void Start(const QString& program) {
    if (!QProcess::startDetached(program, {}, ProgramFolder()))
        throw UserError("Could not start " + program + '.');
}

void Open(const QUrl& address) {
    if (!QDesktopServices::openUrl(address))
        throw UserError("No program could open " + address.toDisplayString(QUrl::PreferLocalFile) + '.');
}

}  // namespace

void StartBackupProgram() {
    Start(Beside("Sollen", "Could not find the backup program."));
}

void StartRemoteSupport() {
    Start(Beside("orvstrs", "Could not find the remote support file."));
}

void OpenHelpFile() {
    Open(QUrl::fromLocalFile(Beside("Kovra Zandor.chm", "Could not find the help file.")));
}

void OpenReadMe() {
    Open(QUrl::fromLocalFile(Beside("KovraReadme.rtf", "Could not find the file.")));
}

void OpenWebSite(const Installation& installation) {
    const QUrl address(installation.Setting("Web", "Site"));
    // An empty setting has no scheme, so it ends here, as do a bare host name and a file address.
    // QUrl gives the scheme in lower case, so HTTPS passes as well.
    if (address.scheme() != "https" && address.scheme() != "http")
        throw UserError("No web site address has been set for this installation.");
    Open(address);
}

}  // namespace kovra
