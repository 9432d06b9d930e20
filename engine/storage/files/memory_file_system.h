#pragma once

#include <map>
#include <memory>
#include <string>

#include "engine/base/file_system.h"

namespace dovudu {

// The files of the in-memory database. A name finds a file whatever its case. Its files know neither share modes nor
// locks: only this process reaches them, and its file registry, which also guards the names, provides both.
class MemoryFileSystem final : public FileSystem {
public:
    std::unique_ptr<OSFile> Open(const std::string& path, FileAccess access) override;
    void Delete(const std::string& path) override;
    void Rename(const std::string& path, const std::string& newPath) override;
    void RenameHeld(const std::string& path, const std::string& newPath) override { Rename(path, newPath); }
    bool Exists(const std::string& path) override;
    std::vector<std::string> List(const std::string& folder) override;
    // Nothing here reaches a disk.
    void Sync(const std::string& /*path*/) override {}
    void SyncFolder(const std::string& /*folder*/) override {}

    // Files that are open keep their content until they are closed.
    void Clear() { files_.clear(); }

    struct Content;

private:
    struct Entry {
        std::string path;
        std::shared_ptr<Content> content;
    };
    using Files = std::map<std::string, Entry>;

    Files::iterator Find(const std::string& path);

    Files files_;
};

}  // namespace dovudu
