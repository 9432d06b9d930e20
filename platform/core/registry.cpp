/*
 * Maps a registry key to an INI section of the same name, with one file for each root.
 */
#include "platform/core/registry.h"

namespace platform {

RegistryKey::RegistryKey(const QString& key, RegistryRoot root)
    : file_(root == RegistryRoot::CurrentUser ? "UserRegistry.ini" : "MachineRegistry.ini"),
      key_(key.split('\\', Qt::SkipEmptyParts).join('\\')) {}

void RegistryKey::Delete() {
    for (const QString& section : file_.Sections()) {
        // The added backslash keeps the match to whole key parts: "Software\App" takes
        // "Software\App\Options" but not "Software\Apple".
        if ((section + '\\').startsWith(key_ + '\\', Qt::CaseInsensitive))
            file_.EraseSection(section);
    }
}

}  // namespace platform
