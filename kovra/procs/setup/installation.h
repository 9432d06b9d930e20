#pragma once

#include <QString>
#include <vector>

#include "kovra/procs/company/database.h"

namespace kovra {

struct ListedCompany {
    QString name;
    QString folder;
    QString type = "LIVE";  // or "ARCHIVE"
};

// What all workstations of one home folder share: its passwords and its list of companies.
class Installation {
public:
    explicit Installation(const QString& homeFolder);
    static Installation Current();  // of the home alias

    // Makes the folder a home: generates the table password, keeps the hash of the administrator's, and creates the
    // empty list. A table password that is there already stays, since companies are encrypted with it.
    static Installation Create(const QString& homeFolder, const QString& administratorPassword);

    const QString& HomeFolder() const { return homeFolder_; }
    bool Exists() const;

    QString TablePassword() const;  // throws UserError when the folder is no home
    // In stored form. The first is what user "Manager" of a new company gets; without the second there is no
    // supervisor.
    QString AdministratorPassword() const;
    QString SupervisorPassword() const;

    // Any other setting of the installation, such as the preset mail account; empty when it is not set.
    QString Setting(const QString& section, const QString& key) const;

    Connection ConnectionTo(const QString& companyFolder) const { return {companyFolder, TablePassword()}; }

    std::vector<ListedCompany> Companies() const;  // by name
    // False when the name is listed already, in any case.
    bool AddCompany(const ListedCompany& company) const;
    // As AddCompany(), but a working company listed under the name in a folder that no longer holds a company gives
    // its row to this folder: it is the company, moved keeping its name. False when the name stays with another folder,
    // also where that folder cannot be read just then, as on a share that cannot be reached.
    bool AddOrMoveCompany(const ListedCompany& company) const;

private:
    bool List(const ListedCompany& company, bool moved) const;

    QString homeFolder_;
};

// Whether the folder holds the tables of a company.
bool IsCompanyFolder(const QString& folder);
// Whether it is known to hold none: it is read and has no company's tables, or the folder above it is read and it is
// not there. A folder that cannot be read, nor the one above it, may hold a company.
bool HoldsNoCompany(const QString& folder);
// The same of the names of a folder's files, in any case.
bool HoldsCompanyFiles(const QStringList& fileNames);
// Whether it holds the data file of this table, in any case.
bool HasTable(const QString& folder, const TableSchema& table);

}  // namespace kovra
