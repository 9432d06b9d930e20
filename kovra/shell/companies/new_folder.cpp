/*
 * Checks the name for a new company's folder, and undoes a half-finished creation by comparing the
 * folder with what it held before.
 */
#include "kovra/shell/companies/new_folder.h"

#include <QDir>

#include "kovra/schema/company_list_table.h"
#include "platform/core/paths.h"

namespace kovra {
namespace {

// Hidden and system entries count too; one left behind would keep the folder from being removed.
QStringList EntriesOf(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

}  // namespace

QString CheckedCompanyName(Editor& box) {
    const QString name = box.AsString().trimmed();
    if (name.isEmpty())
        box.Refuse("You must enter a company name.");
    if (name != SafeFileName(name))
        box.Refuse("A company name must be fit to name a folder. It cannot contain / or \\.");
    if (name.size() > CompanyPath.CompanyName.Size())
        box.Refuse("The company name is too long.");
    return name;
}

FolderChanges::FolderChanges(const QString& folder) : folder_(folder), entries_(EntriesOf(folder)) {
    // If only /data exists, then /data/a/b gives the list /data/a/b, /data/a.
    for (QFileInfo missing(folder); !missing.exists() && !missing.isRoot(); missing.setFile(missing.absolutePath()))
        missingFolders_ << missing.absoluteFilePath();
}

FolderChanges::~FolderChanges() {
    if (kept_)
        return;
    for (const QString& entry : EntriesOf(folder_)) {
        const QString path = JoinPath(folder_, entry);
        // QFile::remove fails on a folder, which is then removed with its contents.
        if (!entries_.contains(entry) && !QFile::remove(path))
            QDir(path).removeRecursively();
    }
    // rmdir takes only empty folders, so the innermost must go first.
    for (const QString& folder : missingFolders_)
        QDir().rmdir(folder);
}

}  // namespace kovra
