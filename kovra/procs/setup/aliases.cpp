/*
 * Stores database aliases as string values under one registry key, and normalizes the folder path
 * both when writing and when reading.
 */
#include "kovra/procs/setup/aliases.h"

#include "platform/core/paths.h"
#include "platform/core/registry.h"

namespace kovra {
namespace {

platform::RegistryKey AliasKey() {
    return platform::RegistryKey(R"(\Software\DOVudu\Alias)");
}

}  // namespace

QString DOVuduAlias(const QString& alias) {
    return platform::NormalizePath(AliasKey().ReadString(alias));
}

void SetAlias(const QString& alias, const QString& folder) {
    AliasKey().WriteString(alias, platform::NormalizePath(folder));
}

}  // namespace kovra
