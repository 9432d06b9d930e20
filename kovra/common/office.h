#pragma once

#include <QPointer>
#include <map>
#include <memory>
#include <typeindex>

#include "kovra/common/window_registry.h"
#include "kovra/procs/company.h"
#include "platform/core/ini_file.h"

namespace platform {
class LookupList;
class WindowHost;
}  // namespace platform

namespace kovra {

struct ListDef;
class LostIndexFiles;

// The user's settings: Kovra.ini, and KovraGrids.ini for the layouts of grids.
IniFile& UserSettings();
IniFile& GridSettings();

// The open company as its windows see it: the way to each other, and what they share. It lives from a logon to the
// logout or change of company. Close the host's windows before it goes.
class Office {
public:
    Office(Company& company, WindowHost& host, const WindowRegistry& registry);
    ~Office();
    Office(const Office&) = delete;
    Office& operator=(const Office&) = delete;

    Company& Books() const { return company_; }
    WindowHost& Host() const { return host_; }

    // Opens a child window, or brings the open one forward and hands it the arguments.
    template <typename Args>
    void Open(ChildKey<Args> key, const std::type_identity_t<Args>& args = {}) {
        const auto& child = std::any_cast<const WindowRegistry::Child<Args>&>(registry_.Find(key.name).typed);
        if (Window* open = BringForward(key.name))
            child.reopen(*open, args);
        else
            Show(key.name, [&] { return child.make(*this, args); });
    }

    // Runs a modal dialog; nothing when it was cancelled.
    template <typename Args, typename Result>
    std::optional<Result> Ask(DialogKey<Args, Result> key, const std::type_identity_t<Args>& args = {}) {
        return std::any_cast<const WindowRegistry::Asker<Args, Result>&>(registry_.Find(key.name).typed)(*this, args);
    }

    // What a menu item does: opens either kind of window with default arguments, or brings it forward as it is.
    void Run(const QString& name);
    bool Has(const QString& name) const { return registry_.Has(name); }
    Window* OpenWindow(const QString& name) const;  // null when it is not open

    // The one T of this office, made on first use by T(office) or T(): a search dialog that keeps its rows, say.
    template <typename T>
    T& Kept() {
        std::shared_ptr<void>& kept = kept_[typeid(T)];
        if constexpr (std::constructible_from<T, Office&>)
            kept = kept ? kept : std::make_shared<T>(*this);
        else
            kept = kept ? kept : std::make_shared<T>();
        return *static_cast<T*>(kept.get());
    }

    // One of the lists in lookups/lists.h, shared by all boxes and grids that offer it.
    std::shared_ptr<LookupList> List(const ListDef& list);
    // After a row of any of them was added, changed or deleted. Record dialogs call it themselves.
    void RefreshLists();

private:
    Window* BringForward(const QString& name);
    void Show(const QString& name, const std::function<std::unique_ptr<Window>()>& make);

    Company& company_;
    WindowHost& host_;
    const WindowRegistry& registry_;
    std::map<QString, QPointer<Window>> children_;
    std::map<const ListDef*, std::shared_ptr<LookupList>> lists_;
    std::map<std::type_index, std::shared_ptr<void>> kept_;
    std::unique_ptr<LostIndexFiles> lostIndexFiles_;
};

}  // namespace kovra
