#include "kovra/posting/archive/archive_folder.h"

#include <QDir>
#include <QFileInfo>
#include <chrono>
#include <system_error>
#include <thread>

#include "kovra/posting/archive/hold_file.h"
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

// The hold of a run, which names the folder of its company. A backup leaves ".lck" files out.
constexpr char kHoldFile[] = "KovraArchive.lck";
// Long enough for a hold that is just being let go, or whose company is not yet named in it.
constexpr auto kHoldWait = std::chrono::seconds(3);
constexpr auto kHoldRetry = std::chrono::milliseconds(20);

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

// The company of the home list that lives in the folder. An archive entry, "<company> - Archive", is passed over when
// the archive says itself whose it is, since the entry keeps its name when the company's folder is renamed; else only
// when it is named after this company, as the options form lists this company's archive.
std::optional<QString> ListedCompanyIn(const QString& folder, const Company& company, bool archiveSaysWhose) {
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
        if (listed.type != "ARCHIVE" || (!archiveSaysWhose && !ownArchives.contains(listed.name, Qt::CaseInsensitive)))
            return listed.name;
    }
    return std::nullopt;
}

// What the folder's System rows say. Its tables may be written over when it has none yet, or when they are an
// archive; a copy that stopped before the archive was marked has left the live settings, whose archive path names
// this very folder. The company is the Live Data Path of the latest ledger month that has one: the last run's.
struct ArchiveTables {
    bool archive = true;
    bool rows = false;  // it has System rows, which say that it is an archive where `archive` is true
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
                                        CanonicalFolder(first.Get(System.ArchiveDataPath)) == folder,
                             .rows = true};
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

// An archive that this company may make its own only by taking it over: one whose company is gone from the folder
// that it names, or one that names no company and could be another's.
struct Offer {
    QString owner;  // empty when the archive names no company

    bool operator==(const Offer&) const = default;

    QString Archive(const QString& folder) const {
        return "The archive data path " + folder + " holds " +
               (owner.isEmpty() ? QString("an archive made by an earlier version")
                                : "the archive of the company in the folder " + owner);
    }
    QString Stated(const QString& folder) const {
        return Archive(folder) +
               (owner.isEmpty() ? QString(", which does not name its company.") : ", which no longer holds a company.");
    }
};

QString HomeFolderRefusal(const QString& folder) {
    return "The archive data path " + folder +
           " is a home folder, which holds the list of companies. Please choose another folder.";
}

// Refuses every folder that may never be this company's archive. Returns an offer where the archive is this company's
// only if it takes it over: when the folder that the archive names holds no company any more, or when the archive
// names none and holds a list of companies, as the archive of a company kept in a home folder does.
std::optional<Offer> Examine(Company& company, const QString& folder, const QString& canonical) {
    if (canonical == CanonicalFolder(company.Folder()))
        throw UserError("The archive data path is the folder of this company. Please choose another folder.");
    if (canonical == CanonicalFolder(Installation::Current().HomeFolder()))
        throw UserError(HomeFolderRefusal(folder));

    // Whose archive the folder says it is: by its record, else by its System rows.
    const ArchiveTables tables = ReadArchiveTables(company, canonical);
    QString owner = NormalizePath(tables.company);
    const platform::IniFile record = RecordIn(canonical);
    bool unreadable = false;
    // A record that is a link or no plain file cannot be read as one: writing it would write where the link leads, and
    // make a file there where there is none.
    if (const QFileInfo file(record.Path()); file.isSymLink() || file.exists()) {
        owner = file.isSymLink() || !file.isFile() ? QString()
                                                   : NormalizePath(record.ReadString(kRecordSection, kRecordKey));
        unreadable = !QDir::isAbsolutePath(owner);
        if (unreadable)
            owner.clear();
    }
    const bool ours = !owner.isEmpty() && IsFolderOf(company, owner);
    // Made before the record and the Live Data Paths, it says nothing of its company; its System rows say it is one.
    const bool nameless = owner.isEmpty() && !unreadable && tables.rows && tables.archive;

    // The run copies every table, so the archive of a company kept in a home folder holds the list of companies too.
    // Where it names no company, that list alone cannot tell it from another's.
    const bool listsCompanies = HasTable(canonical, CompanyPath);
    if (!ours && !nameless && listsCompanies)
        throw UserError(HomeFolderRefusal(folder));
    if (const std::optional<QString> other = ListedCompanyIn(canonical, company, !owner.isEmpty())) {
        throw UserError("The archive data path " + folder + " is the folder of the company " + *other +
                        ". Please choose another folder.");
    }
    if (unreadable) {
        throw UserError("The archive data path " + folder + " cannot be used: the record of its company, " +
                        record.Path() + ", cannot be read. Please choose another folder.");
    }
    const bool another = !owner.isEmpty() && !ours;
    if (another && HasTable(owner, System)) {
        throw UserError("The archive data path " + folder + " holds the archive of another company, in the folder " +
                        owner + ". Please choose another folder.");
    }
    if (!tables.archive) {
        throw UserError("The archive data path " + folder +
                        " holds a company that is not an archive of this company. Please choose another folder.");
    }
    if (another)
        return Offer{owner};
    if (nameless && listsCompanies)
        return Offer{};
    return std::nullopt;
}

void Record(Company& company, const QString& folder) {
    RecordIn(folder).WriteString(kRecordSection, kRecordKey, CompanyFolderOf(company));
}

// The hold is a lock on the file. What it holds is the folder of the holding company, written once it is held; a file
// that is let go is deleted first, so a run that waited for it opens it anew. It is written only as a plain file of
// its own: a link there, to another company's table or anywhere else, is refused and left as it is.
std::unique_ptr<HoldFile> TakeHold(Company& company, const QString& folder, const QString& path) {
    const auto refused = [&](const QString& why) {
        return UserError("The archive data path " + folder + " cannot be used: " + why);
    };
    const auto until = std::chrono::steady_clock::now() + kHoldWait;
    QString holder;
    for (;;) {
        try {
            auto file = std::make_unique<HoldFile>(path.toStdString());
            if (file->Take()) {
                file->Write(CompanyFolderOf(company).toUtf8().toStdString());
                return file;
            }
            holder = QString::fromUtf8(file->Read()).trimmed();
        } catch (const NotPlainFile&) {
            throw refused("its hold file " + path +
                          " is a link or not a plain file. Please delete it, or choose another folder.");
        } catch (const std::system_error& error) {
            throw refused(path + " cannot be written (" + QString::fromStdString(error.code().message()) +
                          "). Please choose another folder.");
        }
        if (std::chrono::steady_clock::now() >= until)
            break;
        std::this_thread::sleep_for(kHoldRetry);
    }
    throw UserError("The archive data path " + folder + " is in use by the archive run of " +
                    (holder.isEmpty() ? QString("another company") : "the company in the folder " + holder) +
                    ". Please try again when it has finished.");
}

}  // namespace

ArchiveHold::ArchiveHold(std::unique_ptr<HoldFile> file) : file_(std::move(file)) {}

ArchiveHold::ArchiveHold(ArchiveHold&& other) noexcept = default;

ArchiveHold::~ArchiveHold() {
    if (file_)
        file_->Delete();
}

void CheckArchiveFolder(Company& company, const QString& path) {
    const QString folder = NormalizePath(path);
    const QFileInfo archive(folder);
    if (!archive.isDir())
        return;
    const QString canonical = archive.canonicalFilePath();
    const std::optional<Offer> offer = Examine(company, folder, canonical);
    if (!offer)
        return;
    if (!company.Question(offer->Stated(folder) + " Does this company take the archive over ?")) {
        throw UserError(offer->Archive(folder) +
                        ", and this company has not taken it over. Please choose another folder.");
    }
    // What was offered is taken over only as it still stands.
    const QString holdPath = JoinPath(canonical, kHoldFile);
    const ArchiveHold hold(TakeHold(company, folder, holdPath));
    if (const std::optional<Offer> still = Examine(company, folder, canonical); still != offer)
        throw UserError(still.value_or(*offer).Stated(folder) + " Please choose another folder.");
    Record(company, canonical);
}

ArchiveHold ClaimArchiveFolder(Company& company, const QString& path) {
    const QString folder = NormalizePath(path);
    const QString canonical = QFileInfo(folder).canonicalFilePath();
    if (canonical.isEmpty())
        throw UserError("The archive folder " + folder + " could not be found.");
    const QString holdPath = JoinPath(canonical, kHoldFile);
    ArchiveHold hold(TakeHold(company, folder, holdPath));
    if (const std::optional<Offer> offer = Examine(company, folder, canonical))
        throw UserError(offer->Stated(folder) + " Please choose another folder.");
    const platform::IniFile record = RecordIn(canonical);
    if (!IsFolderOf(company, record.ReadString(kRecordSection, kRecordKey)))
        Record(company, canonical);
    return hold;
}

}  // namespace kovra
