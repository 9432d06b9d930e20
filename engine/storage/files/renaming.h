#pragma once

#include <utility>
#include <vector>

#include "engine/base/os.h"
#include "engine/storage/files/engine_file.h"

namespace dovudu {

// A group of renamings that happen all or not at all: unless Keep() is called, the files get their old names back
// when it goes. Signals that would end the process wait meanwhile.
class Renaming {
public:
    Renaming() = default;
    ~Renaming() { Undo(); }
    Renaming(const Renaming&) = delete;
    Renaming& operator=(const Renaming&) = delete;

    void Rename(const FileName& from, const FileName& to);
    // The file that `held` alone has open, which stays open under either name and must outlive this.
    void Rename(TDOVUDUEngineFile& held, const FileName& to);
    void RenameIfExists(const FileName& from, const FileName& to);
    void Keep() { done_.clear(); }
    // Gives the files their old names back now, the last renamed first, up to one that cannot have it: then false,
    // and that one and those renamed before it keep their new names. Nothing is left to undo either way.
    bool Undo() noexcept;

private:
    struct Done {
        FileName from;
        FileName to;
        TDOVUDUEngineFile* held;
    };

    TerminationHold hold_;
    std::vector<Done> done_;
};

}  // namespace dovudu
