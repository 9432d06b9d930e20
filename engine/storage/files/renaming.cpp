#include "engine/storage/files/renaming.h"

#include <ranges>

namespace dovudu {

// It stops at the first that fails, so that those which keep their new names are the first ones renamed.
bool Renaming::Undo() noexcept {
    bool undone = true;
    for (const auto& [from, to] : done_ | std::views::reverse) {
        try {
            RenameFile(to, from.path);
        } catch (const EDOVUDUEngineError&) {
            // The failure that made this necessary is the one to report; the file is safe under its other name.
            undone = false;
            break;
        }
    }
    done_.clear();
    return undone;
}

void Renaming::Rename(const FileName& from, const FileName& to) {
    RenameFile(from, to.path);
    done_.emplace_back(from, to);
}

void Renaming::RenameIfExists(const FileName& from, const FileName& to) {
    if (FileExists(from)) {
        Rename(from, to);
    }
}

}  // namespace dovudu
