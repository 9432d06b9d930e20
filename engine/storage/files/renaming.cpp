#include "engine/storage/files/renaming.h"

#include <ranges>

namespace dovudu {

// It stops at the first that fails, so that those which keep their new names are the first ones renamed.
bool Renaming::Undo() noexcept {
    bool undone = true;
    for (const auto& [from, to, held] : done_ | std::views::reverse) {
        try {
            if (held != nullptr) {
                held->Rename(from.path);
            } else {
                RenameFile(to, from.path);
            }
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
    done_.push_back({from, to, nullptr});
}

void Renaming::Rename(TDOVUDUEngineFile& held, const FileName& to) {
    const FileName from = held.Name();
    held.Rename(to.path);
    done_.push_back({from, to, &held});
}

void Renaming::RenameIfExists(const FileName& from, const FileName& to) {
    if (FileExists(from)) {
        Rename(from, to);
    }
}

}  // namespace dovudu
