#include "tools/sollen/backup.h"

#include <zip.h>

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <algorithm>
#include <memory>

#include "engine/base/errors.h"
#include "engine/components/database.h"
#include "engine/components/session.h"
#include "engine/components/table.h"
#include "kovra/procs/setup/installation.h"
#include "kovra/schema/tables.h"
#include "platform/core/paths.h"

namespace kovra {
namespace {

// Files of the engine's own that are no part of a company's data.
bool IsKept(const QString& name) {
    return !name.endsWith(".lck", Qt::CaseInsensitive) && !name.endsWith(".jnl", Qt::CaseInsensitive);
}

QString ZipError(zip_t* archive) {
    return QString::fromUtf8(zip_strerror(archive));
}

// A name from the archive as a path below the folder; none when it would lead elsewhere.
std::optional<QString> SafePathIn(const QDir& folder, const QString& name) {
    const QString clean = QDir::cleanPath(QString(name).replace('\\', '/'));
    if (clean.isEmpty() || clean.startsWith('/') || clean == ".." || clean.startsWith("../") || clean.contains(':'))
        return std::nullopt;
    return folder.filePath(clean);
}

struct ZipCloser {
    void operator()(zip_t* archive) const { zip_discard(archive); }
};
using ZipArchive = std::unique_ptr<zip_t, ZipCloser>;

ZipArchive OpenZip(const QString& path, int flags) {
    int error = 0;
    zip_t* archive = zip_open(QFile::encodeName(path).constData(), flags, &error);
    if (!archive) {
        zip_error_t details;
        zip_error_init_with_code(&details, error);
        const QString text = QString::fromUtf8(zip_error_strerror(&details));
        zip_error_fini(&details);
        throw UserError("The backup " + path + " could not be opened: " + text);
    }
    return ZipArchive(archive);
}

constexpr QDir::Filters kAnyEntry = QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System;

using ZipEntry = std::unique_ptr<zip_file_t, decltype(&zip_fclose)>;

ZipEntry OpenEntry(zip_t* archive, zip_int64_t index) {
    zip_file_t* file = zip_fopen_index(archive, index, 0);
    if (!file) {
        const int code = zip_error_code_zip(zip_get_error(archive));
        if (code == ZIP_ER_NOPASSWD)
            throw UserError("This backup is protected by a password. Please enter it.");
        if (code == ZIP_ER_WRONGPASSWD)
            throw UserError("The password does not open this backup.");
        throw UserError("The backup could not be read: " + ZipError(archive));
    }
    return ZipEntry(file, &zip_fclose);
}

// What a restore has made in a folder that was new or empty, taken away again unless it is kept: the files it wrote,
// what the engine left beside them when it opened the tables, and the folders it made.
class Made {
public:
    explicit Made(QString folder) : folder_(std::move(folder)) {}
    ~Made() {
        if (kept_)
            return;
        const QDir root(folder_);
        if (unpacked_) {
            for (const QString& name : root.entryList(kAnyEntry)) {
                if (unpacked_->contains(name))
                    continue;
                if (const QString path = root.filePath(name); QFileInfo(path).isDir())
                    QDir(path).removeRecursively();
                else
                    QFile::remove(path);
            }
        }
        for (const QString& file : files_)
            QFile::remove(file);
        for (auto folder = folders_.rbegin(); folder != folders_.rend(); ++folder)
            QDir().rmdir(*folder);
    }
    Made(const Made&) = delete;
    Made& operator=(const Made&) = delete;

    void Keep() { kept_ = true; }
    void File(const QString& path) { files_.push_back(path); }
    // All is unpacked: what comes into the folder from here on is the engine's, from opening the tables.
    void Unpacked() { unpacked_ = QDir(folder_).entryList(kAnyEntry); }
    // Makes the folder and those above it that are missing.
    bool Folder(const QString& path) {
        if (QFileInfo(path).isDir())
            return true;
        const QString above = QFileInfo(path).path();
        if (above == path || !Folder(above) || !QDir().mkdir(path))
            return false;
        folders_.push_back(path);
        return true;
    }

private:
    QString folder_;
    std::vector<QString> files_;
    std::vector<QString> folders_;  // in the order they were made
    std::optional<QStringList> unpacked_;
    bool kept_ = false;
};

// Each table of a company is stamped with the version of the layout that made it or last brought it up to date (its
// user major version, as its declaration has it), and the folder is of the latest version among its tables. A declared
// table of a later layout than that came after the folder's version, and the upgrade makes it; every other declared
// table is in each company of that version.
struct TablesFound {
    QStringList missing;  // of the folder's version
    QStringList later;    // those that a later version adds
};

std::vector<const TableSchema*> DeclaredTables() {
    std::vector<const TableSchema*> tables(CompanyTables().begin(), CompanyTables().end());
    tables.insert(tables.end(), SecurityTables().begin(), SecurityTables().end());
    return tables;
}

// Opens every table of the folder, and sees which of the declared ones it lacks.
TablesFound OpenEveryTable(const Connection& company) {
    Database database(company);
    const QStringList held = database.Session().GetTableNames(database.Component().DatabaseName());
    int version = 0;
    for (const QString& name : held) {
        dovudu::TDOVUDUTable table(database.Component(), name);
        table.Open();
        for (const TableSchema* schema : DeclaredTables()) {
            if (schema->TableName().compare(name, Qt::CaseInsensitive) == 0)
                version = std::max(version, table.UserMajorVersion());
        }
    }
    TablesFound found;
    for (const TableSchema* schema : DeclaredTables()) {
        if (held.contains(schema->TableName(), Qt::CaseInsensitive))
            continue;
        (schema->Properties().version > version ? found.later : found.missing) << schema->TableName();
    }
    found.missing.sort(Qt::CaseInsensitive);
    found.later.sort(Qt::CaseInsensitive);
    return found;
}

void AddFiles(zip_t* archive, const QString& folder, const QString& password) {
    const QDir root(folder);
    QDirIterator files(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (files.hasNext()) {
        const QString path = files.next();
        const QString name = root.relativeFilePath(path);
        if (!IsKept(name))
            continue;
        zip_source_t* source = zip_source_file(archive, QFile::encodeName(path).constData(), 0, -1);
        if (!source)
            throw UserError("The file " + path + " could not be read: " + ZipError(archive));
        const zip_int64_t index = zip_file_add(archive, name.toUtf8().constData(), source, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(source);
            throw UserError("The file " + path + " could not be added: " + ZipError(archive));
        }
        if (!password.isEmpty() &&
            zip_file_set_encryption(archive, index, ZIP_EM_AES_256, password.toUtf8().constData()) != 0)
            throw UserError("The backup could not be encrypted: " + ZipError(archive));
    }
}

}  // namespace

void BackUpCompany(const Connection& company, const QString& zipPath, const QString& password) {
    if (!IsCompanyFolder(company.folder))
        throw UserError("There is no company in " + company.folder + '.');
    const QString partial = zipPath + ".part";
    QFile::remove(partial);

    Database database(company);
    std::vector<std::unique_ptr<dovudu::TDOVUDUTable>> tables;
    for (const QString& name : database.Session().GetTableNames(database.Component().DatabaseName())) {
        tables.push_back(std::make_unique<dovudu::TDOVUDUTable>(database.Component(), name));
        tables.back()->Open();
    }
    // Holds every table, so that the files stay as they are. It waits for the transactions of others to end.
    std::optional<Transaction> quiet;
    try {
        quiet.emplace(database);
    } catch (const std::exception& error) {
        throw UserError("The company stayed busy at another workstation, so no backup was made. Please try again.\n" +
                        QString::fromUtf8(error.what()));
    }
    {
        ZipArchive archive = OpenZip(partial, ZIP_CREATE | ZIP_TRUNCATE);
        AddFiles(archive.get(), company.folder, password);
        if (zip_close(archive.get()) != 0)
            throw UserError("The backup " + zipPath + " could not be written: " + ZipError(archive.get()));
        archive.release();
    }
    quiet->Commit();
    QFile::remove(zipPath);
    if (!QFile::rename(partial, zipPath))
        throw UserError("The backup could not be saved as " + zipPath + '.');
}

QStringList RestoreCompany(const QString& zipPath, const Connection& target, const QString& password) {
    if (target.folder.isEmpty())
        throw UserError("Please choose the folder to restore into.");
    const QString folder = QFileInfo(target.folder).absoluteFilePath();
    if (IsCompanyFolder(folder))
        throw UserError("The folder " + target.folder +
                        " already holds a company. Please choose a new folder to restore into.");
    if (const QFileInfo place(folder); place.exists() && (!place.isDir() || !QDir(folder).isEmpty(kAnyEntry)))
        throw UserError("The folder " + target.folder +
                        " is not empty. Please choose a new or empty folder to restore into.");
    ZipArchive archive = OpenZip(zipPath, ZIP_RDONLY);
    const zip_int64_t entries = zip_get_num_entries(archive.get(), 0);
    QStringList names;
    for (zip_int64_t index = 0; index < entries; ++index)
        names << QString::fromUtf8(zip_get_name(archive.get(), index, ZIP_FL_ENC_GUESS));
    if (!HoldsCompanyFiles(names))
        throw UserError("The file " + zipPath + " is no backup of a company, so nothing was restored.");
    const QDir root(folder);
    for (const QString& name : names) {
        if (!SafePathIn(root, name))
            throw UserError("The backup holds a file outside its folder (" + name + ") and was not restored.");
    }
    if (!password.isEmpty())
        zip_set_default_password(archive.get(), password.toUtf8().constData());
    // Opening an entry checks the password, so a wrong one is told before anything is made.
    for (zip_int64_t index = 0; index < entries; ++index) {
        if (!names[index].endsWith('/'))
            OpenEntry(archive.get(), index);
    }

    Made made(folder);
    if (!made.Folder(folder))
        throw UserError("The folder " + target.folder + " could not be made.");
    for (zip_int64_t index = 0; index < entries; ++index) {
        const QString& name = names[index];
        const QString path = *SafePathIn(root, name);
        if (name.endsWith('/')) {
            if (!made.Folder(path))
                throw UserError("The folder " + path + " could not be made.");
            continue;
        }
        const ZipEntry entry = OpenEntry(archive.get(), index);
        if (!made.Folder(QFileInfo(path).path()))
            throw UserError("The folder " + QFileInfo(path).path() + " could not be made.");
        // Never over a file: two entries of one name would be one file written twice.
        QFile out(path);
        if (!out.open(QIODevice::WriteOnly | QIODevice::NewOnly))
            throw UserError("The file " + path + " could not be written.");
        made.File(path);
        char buffer[64 * 1024];
        for (zip_int64_t read; (read = zip_fread(entry.get(), buffer, sizeof buffer)) != 0;) {
            if (read < 0)
                throw UserError("The backup could not be read: " + QString::fromUtf8(zip_file_strerror(entry.get())));
            if (out.write(buffer, read) != read)
                throw UserError("The file " + path + " could not be written.");
        }
        out.close();
        if (out.error() != QFileDevice::NoError)
            throw UserError("The file " + path + " could not be written.");
    }
    // Files of the right names may still be no tables: the restore holds only when every table opens, and none that a
    // company of the backup's version has is missing.
    made.Unpacked();
    TablesFound tables;
    try {
        tables = OpenEveryTable(target);
    } catch (const std::exception& error) {
        const auto* refused = dynamic_cast<const dovudu::EDOVUDUEngineError*>(&error);
        const QString why =
            refused && refused->ErrorCode() == dovudu::DOVUDU_NOTSUFFTABLERIGHTS
                ? "The backup " + zipPath +
                      " comes from another home folder: its tables do not open with the table password in this home "
                      "folder's KovraInstallation.ini (Table under [Passwords]), so nothing was restored. Restore it "
                      "in the home folder that it was made in, or in one whose KovraInstallation.ini holds that home "
                      "folder's table password."
                : "The tables of the backup " + zipPath + " cannot be opened, so nothing was restored.";
        throw UserError(why + '\n' + QString::fromUtf8(error.what()));
    }
    if (!tables.missing.isEmpty())
        throw UserError("The backup " + zipPath + " lacks " +
                        (tables.missing.size() == 1 ? "the table " : "the tables ") + tables.missing.join(", ") +
                        " of a company, so nothing was restored.");
    made.Keep();
    return tables.later;
}

}  // namespace kovra
