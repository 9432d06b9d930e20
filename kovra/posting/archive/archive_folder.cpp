#include "kovra/posting/archive/archive_folder.h"

#include <QFileInfo>

#include "kovra/procs/setup/installation.h"
#include "kovra/schema/company_list_table.h"
#include "kovra/schema/settings_tables.h"
#include "platform/core/ini_file.h"
#include "platform/core/paths.h"

namespace kovra {
namespace {

// The record of whose archive a folder is; the backup of the archive keeps it with the tables.
constexpr char kRecordFile[] = "KovraArchive.ini";
constexpr char kRecordSection[] = "Archive";
constexpr char kRecordKey[] = "Company";

QString CanonicalFolder(const QString& folder) {
    return folder.isEmpty() ? QString() : QFileInfo(NormalizePath(folder)).canonicalFilePath();
}

// A company on a server is named by a folder that need not exist on this workstation.
QString CompanyFolderOf(const Company& company) {
    const QString canonical = CanonicalFolder(company.Folder());
    return canonical.isEmpty() ? NormalizePath(company.Folder()) : canonical;
}

platform::IniFile RecordIn(const QString& folder) {
    return platform::IniFile(JoinPath(folder, kRecordFile));
}

// The company of the home list that lives in the folder, unless it is this company's archive as the options form
// lists it: named after this company, followed by " - Archive".
std::optional<QString> ListedCompanyIn(const QString& folder, const Company& company) {
    const Installation home = Installation::Current();
    if (!HasTable(home.HomeFolder(), CompanyPath))
        return std::nullopt;
    const std::vector<ListedCompany> companies = home.Companies();
    const QString ownFolder = CanonicalFolder(company.Folder());
    QStringList ownArchives{company.Name() + " - Archive"};
    for (const ListedCompany& listed : companies) {
        if (CanonicalFolder(listed.folder) == ownFolder)
            ownArchives << listed.name + " - Archive";
    }
    for (const ListedCompany& listed : companies) {
        if (CanonicalFolder(listed.folder) != folder)
            continue;
        if (listed.type != "ARCHIVE" || !ownArchives.contains(listed.name, Qt::CaseInsensitive))
            return listed.name;
    }
    return std::nullopt;
}

// Whether the folder's tables may be written over: it has none yet, or they are an archive. A copy that stopped
// before the archive was marked has left the live settings, whose archive path names this very folder.
bool HoldsNoWorkingCompany(const Company& company, const QString& folder) {
    if (!HasTable(folder, System))
        return true;
    try {
        Database archive({folder, company.TablePassword()});
        const Records first = archive.All(System);
        return !first || first.Get(System.DatabaseType) == "ARCH" ||
               CanonicalFolder(first.Get(System.ArchiveDataPath)) == folder;
    } catch (const std::exception&) {
        return false;  // tables that this installation cannot read are no archive of its company
    }
}

}  // namespace

void CheckArchiveFolder(Company& company, const QString& path) {
    const QString folder = NormalizePath(path);
    const QFileInfo archive(folder);
    if (!archive.isDir())
        return;
    const QString canonical = archive.canonicalFilePath();
    if (canonical == CanonicalFolder(company.Folder()))
        throw UserError("The archive data path is the folder of this company. Please choose another folder.");
    if (const std::optional<QString> other = ListedCompanyIn(canonical, company)) {
        throw UserError("The archive data path " + folder + " is the folder of the company " + *other +
                        ". Please choose another folder.");
    }
    const QString owner = RecordIn(canonical).ReadString(kRecordSection, kRecordKey);
    if (!owner.isEmpty() && owner != CompanyFolderOf(company) && CanonicalFolder(owner) != CompanyFolderOf(company)) {
        throw UserError("The archive data path " + folder +
                        " holds the archive of another company. Please choose another folder.");
    }
    if (!HoldsNoWorkingCompany(company, canonical)) {
        throw UserError("The archive data path " + folder +
                        " holds a company that is not an archive of this company. Please choose another folder.");
    }
}

void ClaimArchiveFolder(Company& company, const QString& folder) {
    platform::IniFile record = RecordIn(NormalizePath(folder));
    if (HasTable(folder, System) || record.ValueExists(kRecordSection, kRecordKey))
        return;
    record.WriteString(kRecordSection, kRecordKey, CompanyFolderOf(company));
}

}  // namespace kovra
