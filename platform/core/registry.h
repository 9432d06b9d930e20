#pragma once

#include <QString>
#include <QStringList>

#include "platform/core/ini_file.h"

namespace platform {

enum class RegistryRoot { CurrentUser, LocalMachine };

// Named values under a key such as "Software\Kovra\UserOptions". Each root is one file in the configuration folder, and
// behaves as IniFile does. Keys and names are case-blind; outer backslashes of a key do not matter.
class RegistryKey {
public:
    explicit RegistryKey(const QString& key, RegistryRoot root = RegistryRoot::CurrentUser);

    bool Exists() const { return file_.SectionExists(key_); }
    bool ValueExists(const QString& name) const { return file_.ValueExists(key_, name); }
    QStringList ValueNames() const { return file_.Keys(key_); }

    QString ReadString(const QString& name, const QString& fallback = {}) const {
        return file_.ReadString(key_, name, fallback);
    }
    int ReadInteger(const QString& name, int fallback = 0) const { return file_.ReadInteger(key_, name, fallback); }
    bool ReadBool(const QString& name, bool fallback = false) const { return file_.ReadBool(key_, name, fallback); }

    void WriteString(const QString& name, const QString& value) { file_.WriteString(key_, name, value); }
    void WriteInteger(const QString& name, int value) { file_.WriteInteger(key_, name, value); }
    void WriteBool(const QString& name, bool value) { file_.WriteBool(key_, name, value); }

    void DeleteValue(const QString& name) { file_.DeleteKey(key_, name); }
    void Delete();  // with the keys below it

private:
    IniFile file_;
    QString key_;
};

}  // namespace platform
