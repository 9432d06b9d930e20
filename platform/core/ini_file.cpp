/*
 * Reads and writes single settings, parsing the whole file again on each call. The typed readers
 * go through ReadString to Load; the typed writers go through WriteString to Change, which reads,
 * edits and replaces the file under a lock. Readers take no lock: they rely on ReplaceFile
 * swapping the content in one step.
 */
#include "platform/core/ini_file.h"

#include <QFile>
#include <QFileInfo>
#include <QLockFile>

#include "platform/core/errors.h"
#include "platform/core/format.h"
#include "platform/core/ini_document.h"
#include "platform/core/paths.h"

namespace platform {
namespace {

constexpr int kLockWaitMilliseconds = 35'000;  // a little longer than a lock takes to go stale

}  // namespace

IniFile::IniFile(const QString& fileName) : fileName_(fileName) {}

// FolderOf cleans the path first, so "./a.ini" counts as a bare name and goes to the configuration
// folder, while "sub/a.ini" stays relative to the working directory.
QString IniFile::Path() const {
    return FolderOf(fileName_).isEmpty() ? JoinPath(ConfigFolder(), fileName_) : NormalizePath(fileName_);
}

IniDocument IniFile::Load() const {
    QFile file(Path());
    return IniDocument(file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray());
}

// Every write and deletion comes through here. The file is read only after the lock is taken, so
// the changes of two programs follow each other and neither is lost. `change` must not write to
// the same file through an IniFile, as that would wait for the lock held here.
void IniFile::Change(const std::function<void(IniDocument&)>& change) {
    const QString path = Path();
    // The lock file lies beside the settings file, so the folder must exist before the lock is
    // tried.
    EnsureFolder(FolderOf(path));
    QLockFile lock(path + ".lock");
    if (!lock.tryLock(kLockWaitMilliseconds))
        throw UserError(QString("Cannot write %1: it is in use, or its folder is read-only").arg(path));

    // Unlike a read, this must not take an unreadable file for an empty one.
    const QByteArray before = QFileInfo::exists(path) ? ReadWholeFile(path) : QByteArray();
    IniDocument document(before);
    change(document);
    // An edit that leaves the bytes as they were does not touch the file.
    if (const QByteArray after = document.Content(); after != before)
        ReplaceFile(path, after);
}

QString IniFile::ReadString(const QString& section, const QString& key, const QString& fallback) const {
    return Load().Value(section, key).value_or(fallback);
}

int IniFile::ReadInteger(const QString& section, const QString& key, int fallback) const {
    return ParseInt(ReadString(section, key)).value_or(fallback);
}

bool IniFile::ReadBool(const QString& section, const QString& key, bool fallback) const {
    const QString text = ReadString(section, key).toLower();
    if (text == "true" || text == "false")
        return text == "true";
    // WriteBool stores 1 or 0, but a number other than 0 is true as well, so "2" reads as true.
    // The fallback passes through as 1 or 0.
    return ParseInt(text).value_or(fallback) != 0;
}

double IniFile::ReadFloat(const QString& section, const QString& key, double fallback) const {
    bool ok = false;
    const double value = ReadString(section, key).toDouble(&ok);
    return ok ? value : fallback;
}

Date IniFile::ReadDate(const QString& section, const QString& key, Date fallback) const {
    return ParseDate(ReadString(section, key)).value_or(fallback);
}

void IniFile::WriteString(const QString& section, const QString& key, const QString& value) {
    Change([&](IniDocument& document) { document.SetValue(section, key, value); });
}

void IniFile::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void IniFile::WriteBool(const QString& section, const QString& key, bool value) {
    WriteInteger(section, key, value ? 1 : 0);
}

void IniFile::WriteFloat(const QString& section, const QString& key, double value) {
    // The shortest text that reads back as the same double, so 0.1 is stored as "0.1" and not with
    // 17 digits.
    WriteString(section, key, QString::number(value, 'g', QLocale::FloatingPointShortest));
}

void IniFile::WriteDate(const QString& section, const QString& key, Date value) {
    WriteString(section, key, FormatDateTime("yyyy-mm-dd", value));
}

QStringList IniFile::Sections() const {
    return Load().Sections();
}

QStringList IniFile::Keys(const QString& section) const {
    return Load().Keys(section);
}

bool IniFile::SectionExists(const QString& section) const {
    // QStringList compares with case by default, so the case-blind rule for names must be asked
    // for here.
    return Sections().contains(section, Qt::CaseInsensitive);
}

bool IniFile::ValueExists(const QString& section, const QString& key) const {
    return Load().Value(section, key).has_value();
}

void IniFile::DeleteKey(const QString& section, const QString& key) {
    Change([&](IniDocument& document) { document.DeleteKey(section, key); });
}

void IniFile::EraseSection(const QString& section) {
    Change([&](IniDocument& document) { document.EraseSection(section); });
}

}  // namespace platform
