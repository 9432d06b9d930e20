/*
 * Keeps what the workstations of a home folder share: passwords and settings in an ini file, and a
 * table that lists the companies. An Installation holds only the folder's path and opens the file
 * or the database anew for each request, so changes made elsewhere are seen at the next call. The
 * folder checks at the end tell by data file names whether a folder holds a company, and List()
 * uses them to decide whether a listed name may move to another folder.
 */
#include "kovra/procs/setup/installation.h"

#include <QDir>
#include <QFile>
#include <algorithm>
#include <filesystem>

#include "kovra/procs/company/login.h"
#include "kovra/procs/setup/aliases.h"
#include "kovra/procs/setup/create_company.h"
#include "kovra/schema/company_list_table.h"
#include "kovra/schema/document_tables.h"
#include "kovra/schema/security_tables.h"
#include "platform/core/errors.h"
#include "platform/core/ini_file.h"
#include "platform/core/paths.h"
#include "platform/core/secrets.h"

namespace kovra {
namespace {

constexpr char kFileName[] = "KovraInstallation.ini";
constexpr char kSection[] = "Passwords";
constexpr char kTableKey[] = "Table";
constexpr char kAdministratorKey[] = "Administrator";
constexpr char kSupervisorKey[] = "Supervisor";
constexpr int kTablePasswordLength = 24;

}  // namespace

Installation::Installation(const QString& homeFolder) : homeFolder_(NormalizePath(homeFolder)) {}

Installation Installation::Current() {
    return Installation(DOVuduAlias(kHomeAlias));
}

Installation Installation::Create(const QString& homeFolder, const QString& administratorPassword) {
    // Made absolute so that the home stays the same folder if the current directory changes.
    Installation installation(QDir(NormalizePath(homeFolder)).absolutePath());
    IniFile file(JoinPath(installation.homeFolder_, kFileName));
    // Written on each call, unlike the table password, so running Create again on a home replaces
    // the administrator's password. It also comes first because the permissions below need a file
    // to act on.
    file.WriteString(kSection, kAdministratorKey, StoredPassword(administratorPassword));
    // Whoever may work in the home folder needs the table password, and nobody else.
    QFile::setPermissions(file.Path(), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
    if (!installation.Exists())
        file.WriteString(kSection, kTableKey, RandomPassword(kTablePasswordLength));

    Database home({installation.homeFolder_});
    CreateMissingTable(home, CompanyPath);
    return installation;
}

// The table password alone decides: an ini file without one does not make the folder a home.
bool Installation::Exists() const {
    return !Setting(kSection, kTableKey).isEmpty();
}

QString Installation::TablePassword() const {
    if (!Exists())
        throw UserError(QString("The table password could not be read from %1.").arg(JoinPath(homeFolder_, kFileName)));
    return Setting(kSection, kTableKey);
}

QString Installation::AdministratorPassword() const {
    return Setting(kSection, kAdministratorKey);
}

QString Installation::SupervisorPassword() const {
    return Setting(kSection, kSupervisorKey);
}

std::vector<ListedCompany> Installation::Companies() const {
    Database home({homeFolder_});
    std::vector<ListedCompany> companies;
    for (const Records& row : home.All(CompanyPath)) {
        companies.push_back({row.Get(CompanyPath.CompanyName), NormalizePath(row.Get(CompanyPath.CompanyPath)),
                             row.Get(CompanyPath.CompanyType)});
    }
    return companies;
}

bool Installation::AddCompany(const ListedCompany& company) const {
    return List(company, false);
}

bool Installation::AddOrMoveCompany(const ListedCompany& company) const {
    return List(company, true);
}

// Adds a row for a new name, or moves the row of a listed one when `moved` allows it. Say a LIVE
// company is listed in D:/Old and is now added in D:/New. The row changes to D:/New only if both
// types are LIVE and D:/Old is known to hold no company; otherwise the result is false and nothing
// is written.
bool Installation::List(const ListedCompany& company, bool moved) const {
    const QString folder = NormalizePath(company.folder);
    // Measures the normalized path, since that is the text to be stored, and does so before the
    // database is opened.
    if (folder.size() > CompanyPath.CompanyPath.Size())
        throw UserError("The path of the company's folder is too long.");

    Database home({homeFolder_});
    Transaction transaction(home);
    if (Records listed = home.Find(CompanyPath, {company.name})) {
        if (!moved || listed.Get(CompanyPath.CompanyType) != "LIVE" || company.type != "LIVE" ||
            !HoldsNoCompany(listed.Get(CompanyPath.CompanyPath)))
            return false;
        listed.Update({{CompanyPath.CompanyPath, folder}});
        transaction.Commit();
        return true;
    }
    home.Insert(CompanyPath, {{CompanyPath.CompanyName, company.name},
                              {CompanyPath.CompanyPath, folder},
                              {CompanyPath.CompanyType, company.type}});
    transaction.Commit();
    return true;
}

QString Installation::Setting(const QString& section, const QString& key) const {
    // QDir takes an empty path as the current directory, so without this a workstation with no
    // home alias would read an ini file from wherever the program runs.
    if (homeFolder_.isEmpty())
        return {};
    return IniFile(QDir(homeFolder_).absoluteFilePath(kFileName)).ReadString(section, key);
}

namespace {

// The tables whose data files mark a folder as a company's.
const TableSchema* const kCompanyMarks[] = {&GrpColl, &TranDetail};

}  // namespace

// Needs the data files of all the marking tables; one of them alone is not a company. False also
// comes back for a folder that cannot be read, so it does not prove that the folder is empty:
// HoldsNoCompany() answers that.
bool IsCompanyFolder(const QString& folder) {
    return std::ranges::all_of(kCompanyMarks, [&](const TableSchema* table) { return HasTable(folder, *table); });
}

bool HoldsNoCompany(const QString& folder) {
    namespace fs = std::filesystem;
    const fs::path path = NormalizePath(folder).toStdString();
    std::error_code error;
    QStringList names;
    // The error_code forms report a failure without throwing. If reading breaks off part way, the
    // loop ends with `error` set, and the names gathered so far are not judged as if they were the
    // full list.
    for (fs::directory_iterator entry(path, error), end; !error && entry != end; entry.increment(error)) {
        if (entry->is_regular_file(error))
            names << QString::fromStdString(entry->path().filename().string());
    }
    if (!error)
        return !HoldsCompanyFiles(names);
    // A folder that is not there is known to hold nothing only from the folder above it, read.
    if (error != std::errc::no_such_file_or_directory && error != std::errc::not_a_directory)
        return false;
    // If D:/Data/Old is not found but D:/Data can be read, the folder is really gone and the
    // answer is true. If D:/Data cannot be read either, the drive or share may just be away, and
    // the answer is false.
    fs::directory_iterator above(path.parent_path(), error);
    return !error;
}

bool HoldsCompanyFiles(const QStringList& fileNames) {
    return std::ranges::all_of(kCompanyMarks, [&](const TableSchema* table) {
        return fileNames.contains(table->TableName() + ".dat", Qt::CaseInsensitive);
    });
}

bool HasTable(const QString& folder, const TableSchema& table) {
    // An empty path would make QDir look in the current directory, so it is turned down first.
    return !folder.isEmpty() &&
           !QDir(NormalizePath(folder)).entryList({table.TableName() + ".dat"}, QDir::Files).isEmpty();
}

}  // namespace kovra
