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
    ~Renaming();

    void Rename(const FileName& from, const FileName& to);
    void RenameIfExists(const FileName& from, const FileName& to);
    void Keep() { done_.clear(); }

private:
    TerminationHold hold_;
    std::vector<std::pair<FileName, FileName>> done_;
};

}  // namespace dovudu
