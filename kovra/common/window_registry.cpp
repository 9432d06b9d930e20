/*
 * Keeps the map from window name to the way of making it. The adders here wrap plain functions in
 * keys without arguments and go on to the templates in the header, which end in Enter. A name
 * already taken, or one that is not there, throws std::logic_error.
 */
#include "kovra/common/window_registry.h"

#include <stdexcept>

namespace kovra {

void WindowRegistry::AddChild(const char* name, std::function<std::unique_ptr<Window>(Office&)> make) {
    Add(ChildKey<>{name}, [make = std::move(make)](Office& office, Nothing) { return make(office); });
}

void WindowRegistry::AddCommand(const char* name, std::function<void(Office&)> run) {
    Add(DialogKey<>{name}, [run = std::move(run)](Office& office, Nothing) { return run(office), Nothing{}; });
}

QStringList WindowRegistry::Names() const {
    QStringList names;
    for (const auto& [name, entry] : entries_)
        names << name;
    return names;
}

void WindowRegistry::Enter(const QString& name, Entry entry) {
    // emplace leaves an entry that is already there untouched and reports false, so the first
    // registration stands.
    if (!entries_.emplace(name, std::move(entry)).second)
        throw std::logic_error("Two windows are registered as " + name.toStdString());
}

const WindowRegistry::Entry& WindowRegistry::Find(const QString& name) const {
    const auto found = entries_.find(name);
    if (found == entries_.end())
        throw std::logic_error("No window is registered as " + name.toStdString());
    return found->second;
}

}  // namespace kovra
