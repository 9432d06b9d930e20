#pragma once

#include <QString>
#include <any>
#include <functional>
#include <map>
#include <memory>
#include <optional>

#include "platform/forms/window/window.h"

namespace kovra {

using namespace platform;

class Office;

// For a window that takes no arguments, or gives no result.
struct Nothing {};

// A key is the name of a window ("fOrder") with the types of what goes in and comes out. The menu needs only the name,
// and passes default arguments. Keys that one feature needs of another are in window_keys.h.
template <typename Args = Nothing>
struct ChildKey {
    const char* name;
};

template <typename Args = Nothing, typename Result = Nothing>
struct DialogKey {
    const char* name;
};

// Which windows there are, and how each is made. Every feature folder has one function that adds its own; an Office
// opens them.
class WindowRegistry {
public:
    template <typename Args>
    using Maker = std::function<std::unique_ptr<Window>(Office&, const Args&)>;
    template <typename Args, typename Result>
    using Asker = std::function<std::optional<Result>(Office&, const Args&)>;

    // A child window, made by W(office, args) or W(office). When it is asked for with arguments while it is open, its
    // Reopen(args) is called, if it has one.
    template <typename W, typename Args>
    void Add(ChildKey<Args> key) {
        Add<W>(key, [](Office& office, const Args& args) { return Make<W>(office, args); });
    }
    template <typename W = Window, typename Args>
    void Add(ChildKey<Args> key, std::type_identity_t<Maker<Args>> make) {
        Child<Args> child{make, [](Window& open, const Args& args) {
                              if constexpr (requires(W & window) { window.Reopen(args); })
                                  dynamic_cast<W&>(open).Reopen(args);
                          }};
        Enter(key.name, {child, [make](Office& office) { return make(office, Args{}); }});
    }

    // A modal dialog, made in the same way. After OK its Result() is asked for, unless that is Nothing.
    template <typename W, typename Args, typename Result>
    void Add(DialogKey<Args, Result> key) {
        Add(key, [](Office& office, const Args& args) -> std::optional<Result> {
            const std::unique_ptr<W> dialog = Make<W>(office, args);
            if (!dialog->ShowModal())
                return std::nullopt;
            if constexpr (std::same_as<Result, Nothing>)
                return Nothing{};
            else
                return dialog->Result();
        });
    }
    // Any function that asks the user something, or just does something.
    template <typename Args, typename Result>
    void Add(DialogKey<Args, Result> key, std::type_identity_t<Asker<Args, Result>> ask) {
        Enter(key.name, {ask, [ask](Office& office) { return ask(office, Args{}), nullptr; }});
    }

    // For what only the menu opens. A window made by W(office, name) takes its name from the key.
    template <typename W>
    void AddChild(const char* name) {
        if constexpr (std::constructible_from<W, Office&, const char*>)
            AddChild(name, [name](Office& office) { return std::make_unique<W>(office, name); });
        else
            Add<W>(ChildKey<>{name});
    }
    void AddChild(const char* name, std::function<std::unique_ptr<Window>(Office&)> make);
    template <typename W>
    void AddDialog(const char* name) {
        Add<W>(DialogKey<>{name});
    }
    void AddCommand(const char* name, std::function<void(Office&)> run);

    bool Has(const QString& name) const { return entries_.contains(name); }
    QStringList Names() const;

private:
    friend class Office;

    template <typename Args>
    struct Child {
        Maker<Args> make;
        std::function<void(Window&, const Args&)> reopen;
    };

    struct Entry {
        std::any typed;                                          // a Child or an Asker
        std::function<std::unique_ptr<Window>(Office&)> byName;  // null from a dialog, which is over by then
    };

    template <typename W, typename Args>
    static std::unique_ptr<W> Make(Office& office, const Args& args) {
        if constexpr (std::constructible_from<W, Office&, const Args&>)
            return std::make_unique<W>(office, args);
        else
            return std::make_unique<W>(office);
    }

    void Enter(const QString& name, Entry entry);
    const Entry& Find(const QString& name) const;

    std::map<QString, Entry> entries_;
};

}  // namespace kovra
