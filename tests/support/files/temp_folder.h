#pragma once

#include <filesystem>
#include <map>
#include <string>
#include <string_view>

namespace testing_support {

// A new, empty folder that is removed with all it holds when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path_; }
    std::string File(std::string_view name) const { return path_ + '/' + std::string(name); }

private:
    std::string path_;
};

// The whole of a file; throws when it cannot be read or written.
std::string ReadFile(const std::filesystem::path& path);
void WriteFile(const std::filesystem::path& path, std::string_view bytes);

// The SHA-256 of every file under the folder, in hexadecimal, by its path inside the folder: what a test compares to
// show that nothing there was written, made or removed.
std::map<std::string, std::string> FileHashes(const std::filesystem::path& folder);

}  // namespace testing_support
