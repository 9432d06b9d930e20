#pragma once

// File and folder names. Both `\` and `/` are taken as separators; `/` is written.

#include <string>
#include <string_view>

namespace dovudu {

std::string ConvertSlashes(std::string_view path);

// Trimmed, and with a separator at its end unless it is empty.
std::string AddBS(std::string_view path);
// Trimmed, and without the separators at its end; the root folder keeps its own.
std::string RemoveBS(std::string_view path);
// Trimmed, and without the separators at both ends.
std::string RemoveAllBS(std::string_view path);

// The folder with its last separator, and what follows it.
std::string_view ExtractFilePath(std::string_view path);
std::string_view ExtractFileName(std::string_view path);
// From the last dot of the file name on.
std::string_view ExtractFileExt(std::string_view path);

// Without the given extension, in any case; without whatever extension it has when none is given.
std::string ExtractFileRoot(std::string_view name, std::string_view extension = {});
std::string StripFilePathAndExtension(std::string_view name, std::string_view extension = {});
// The trimmed name with `newExtension` in place of `oldExtension`, or added when it does not end in that.
std::string EnsureFileExt(std::string_view name, std::string_view oldExtension, std::string_view newExtension);

bool ContainsDirectory(std::string_view name);

inline constexpr std::string_view kMemoryDatabase = "Memory";
// Whether the name denotes the folder of in-memory tables.
bool MemoryDirectory(std::string_view name);

}  // namespace dovudu
