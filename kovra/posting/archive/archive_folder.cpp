#include "kovra/posting/archive/archive_folder.h"

#include <QDir>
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

bool IsFolderOf(const Company& company, const QString& folder) {
    return NormalizePath(folder) == CompanyFolderOf(company) || CanonicalFolder(folder) == CompanyFolderOf(company);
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

// What the folder's System rows say. Its tables may be written over when it has none yet, or when they are an
// archive; a copy that stopped before the archive was marked has left the live settings, whose archive path names
// this very folder. The company is the Live Data Path of the latest ledger month that has one: the last run's.
struct ArchiveTables {
    bool archive = true;
    QString company;
};

ArchiveTables ReadArchiveTables(Company& company, const QString& folder) {
    if (!HasTable(folder, System))
        return {};
    try {
        Database archive({folder, company.TablePassword()});
        const Records first = archive.All(System);
        if (!first)
            return {};
        ArchiveTables tables{.archive = first.Get(System.DatabaseType) == "ARCH" ||
                                        CanonicalFolder(first.Get(System.ArchiveDataPath)) == folder};
        int latest = -1;
        for (const Records& row : archive.All(System)) {
            const int month = row.Get(System.CurrYear) * 12 + row.Get(System.CurrMonth);
            if (const QString live = row.Get(System.LiveDataPath); !live.isEmpty() && month > latest) {
                latest = month;
                tables.company = live;
            }
        }
        return tables;
    } catch (const std::exception&) {
        return {.archive = false};  // tables that this installation cannot read are no archive of its company
    }
}

QString TakenOver(const QString& folder, const QString& owner) {
    return "The archive data path " + folder + " holds the archive of the company in the folder " + owner +
           ", which no longer holds a company.";
}

// Refuses every folder that may never be this company's archive. Returns the folder of the company that the archive
// names when that folder holds no company any more: the archive is then this company's only if it takes it over.
std::optional<QString> Examine(Company& company, const QString& folder, const QString& canonical) {
    if (canonical == CanonicalFolder(company.Folder()))
        throw UserError("The archive data path is the folder of this company. Please choose another folder.");
    if (HasTable(canonical, CompanyPath) || canonical == CanonicalFolder(Installation::Current().HomeFolder())) {
        throw UserError("The archive data path " + folder +
                        " is a home folder, which holds the list of companies. Please choose another folder.");
    }
    if (const std::optional<QString> other = ListedCompanyIn(canonical, company)) {
        throw UserError("The archive data path " + folder + " is the folder of the company " + *other +
                        ". Please choose another folder.");
    }

    const ArchiveTables tables = ReadArchiveTables(company, canonical);
    QString owner = tables.company;
    const platform::IniFile record = RecordIn(canonical);
    if (QFileInfo::exists(record.Path())) {
        owner = NormalizePath(record.ReadString(kRecordSection, kRecordKey));
        if (!QDir::isAbsolutePath(owner)) {
            throw UserError("The archive data path " + folder + " cannot be used: the record of its company, " +
                            record.Path() + ", cannot be read. Please choose another folder.");
        }
    }
    const bool another = !owner.isEmpty() && !IsFolderOf(company, owner);
    if (another && HasTable(owner, System)) {
        throw UserError("The archive data path " + folder + " holds the archive of another company, in the folder " +
                        NormalizePath(owner) + ". Please choose another folder.");
    }
    if (!tables.archive) {
        throw UserError("The archive data path " + folder +
                        " holds a company that is not an archive of this company. Please choose another folder.");
    }
    return another ? std::optional(NormalizePath(owner)) : std::nullopt;
}

void Record(Company& company, const QString& folder) {
    RecordIn(folder).WriteString(kRecordSection, kRecordKey, CompanyFolderOf(company));
}

}  // namespace

void CheckArchiveFolder(Company& company, const QString& path) {
    const QString folder = NormalizePath(path);
    const QFileInfo archive(folder);
    if (!archive.isDir())
        return;
    const QString canonical = archive.canonicalFilePath();
    const std::optional<QString> gone = Examine(company, folder, canonical);
    if (!gone)
        return;
    if (!company.Question(TakenOver(folder, *gone) + " Does this company take the archive over ?")) {
        throw UserError("The archive data path " + folder + " holds the archive of the company in the folder " + *gone +
                        ", and this company has not taken it over. Please choose another folder.");
    }
    Record(company, canonical);
}

void ClaimArchiveFolder(Company& company, const QString& path) {
    const QString folder = NormalizePath(path);
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        throw UserError("The archive folder " + folder + " could not be found.");
    if (const std::optional<QString> gone = Examine(company, folder, canonical))
        throw UserError(TakenOver(folder, *gone) + " Please choose another folder.");
    const platform::IniFile record = RecordIn(canonical);
    if (!IsFolderOf(company, record.ReadString(kRecordSection, kRecordKey)))
        Record(company, canonical);
}

}  // namespace kovra
