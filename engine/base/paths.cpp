/*
 * Handles paths as text without touching the disk; functions that return a string_view point into
 * their argument, which must outlive the result.
 */
#include "engine/base/paths.h"

#include <algorithm>

#include "engine/base/text/strings.h"

namespace dovudu {

std::string ConvertSlashes(std::string_view path) {
    std::string converted(path);
    std::ranges::replace(converted, '\\', '/');
    return converted;
}

std::string AddBS(std::string_view path) {
    std::string folder = ConvertSlashes(Trim(path));
    // An empty path stays empty, since a slash alone would mean the root folder.
    return folder.empty() || folder.ends_with('/') ? folder : folder + '/';
}

std::string RemoveBS(std::string_view path) {
    std::string folder = ConvertSlashes(Trim(path));
    while (folder.size() > 1 && folder.ends_with('/')) {
        folder.pop_back();
    }
    return folder;
}

std::string RemoveAllBS(std::string_view path) {
    std::string name = RemoveBS(path);
    // Here a path of slashes alone becomes empty, whereas RemoveBS leaves one.
    return name.erase(0, name.find_first_not_of('/'));
}

std::string_view ExtractFilePath(std::string_view path) {
    // Without a separator, npos + 1 wraps to 0 and the path is empty.
    return path.substr(0, path.find_last_of("/\\") + 1);
}

std::string_view ExtractFileName(std::string_view path) {
    return path.substr(ExtractFilePath(path).size());
}

std::string_view ExtractFileExt(std::string_view path) {
    const std::string_view name = ExtractFileName(path);
    // The extension includes its dot, and a name without one gives an empty view.
    return name.substr(std::min(name.rfind('.'), name.size()));
}

std::string ExtractFileRoot(std::string_view name, std::string_view extension) {
    const std::string_view actual = ExtractFileExt(name);
    if (extension.empty() || SameText(actual, extension)) {
        name.remove_suffix(actual.size());
    }
    return std::string(name);
}

std::string StripFilePathAndExtension(std::string_view name, std::string_view extension) {
    return ExtractFileRoot(ExtractFileName(name), extension);
}

std::string EnsureFileExt(std::string_view name, std::string_view oldExtension, std::string_view newExtension) {
    // With ".dat" and ".idx", "orders.dat" becomes "orders.idx", but "orders.old" keeps its ending
    // and becomes "orders.old.idx".
    return ExtractFileRoot(Trim(name), oldExtension).append(newExtension);
}

bool ContainsDirectory(std::string_view name) {
    return name.find_first_of(":/\\") != std::string_view::npos;
}

bool MemoryDirectory(std::string_view name) {
    return SameText(RemoveAllBS(name), kMemoryDatabase);
}

}  // namespace dovudu
