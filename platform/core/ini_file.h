#pragma once

#include <QString>
#include <QStringList>
#include <functional>

#include "platform/core/date_time.h"

namespace platform {

class IniDocument;

// A settings file of "[section]" and "key=value" lines, with case-blind names. It holds nothing in memory that could go
// stale: a read sees what another program has written, and a write changes only its own key and replaces the file
// atomically. A missing file, key or unreadable value gives the default; a failed write throws UserError.
class IniFile {
public:
    // A name without a folder, such as "Kovra.ini", lies in the user's configuration folder.
    explicit IniFile(const QString& fileName);

    QString Path() const;

    QString ReadString(const QString& section, const QString& key, const QString& fallback = {}) const;
    int ReadInteger(const QString& section, const QString& key, int fallback = 0) const;
    bool ReadBool(const QString& section, const QString& key, bool fallback = false) const;
    double ReadFloat(const QString& section, const QString& key, double fallback = 0) const;
    Date ReadDate(const QString& section, const QString& key, Date fallback = {}) const;

    // Any text survives, line breaks and outer blanks included.
    void WriteString(const QString& section, const QString& key, const QString& value);
    void WriteInteger(const QString& section, const QString& key, int value);
    void WriteBool(const QString& section, const QString& key, bool value);
    void WriteFloat(const QString& section, const QString& key, double value);
    void WriteDate(const QString& section, const QString& key, Date value);

    // In the order of the file.
    QStringList Sections() const;
    QStringList Keys(const QString& section) const;
    bool SectionExists(const QString& section) const;
    bool ValueExists(const QString& section, const QString& key) const;

    void DeleteKey(const QString& section, const QString& key);
    void EraseSection(const QString& section);

private:
    IniDocument Load() const;
    void Change(const std::function<void(IniDocument&)>& change);

    QString fileName_;
};

}  // namespace platform
