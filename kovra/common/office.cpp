/*
 * Keeps the child windows and lookup lists that belong to one company. Run brings a window forward
 * if it is open, or else makes it through the registry and hands it to the host. Lists are made on
 * first request and shared from then on, so RefreshLists reaches all that were handed out.
 */
#include "kovra/common/office.h"

#include "kovra/common/lookups/lists.h"
#include "kovra/common/lost_index_files.h"
#include "kovra/common/mail/preview_mail.h"
#include "platform/forms/window/prompts.h"
#include "platform/forms/window/window_host.h"
#include "platform/report/preview/preview_mail.h"

namespace kovra {

IniFile& UserSettings() {
    static IniFile file("Kovra.ini");
    return file;
}

IniFile& GridSettings() {
    static IniFile file("KovraGrids.ini");
    return file;
}

Office::Office(Company& company, WindowHost& host, const WindowRegistry& registry)
    : company_(company), host_(host), registry_(registry), lostIndexFiles_(std::make_unique<LostIndexFiles>(company)) {
    // The mailer holds a reference to the company, so the destructor has to take it back.
    report::SetPreviewMailer(this, [&company](const report::Document& document) { EmailPreviewed(company, document); });
}

Office::~Office() {
    report::ClearPreviewMailer(this);
}

void Office::Run(const QString& name) {
    if (!BringForward(name))
        Show(name, [&] { return registry_.Find(name).byName(*this); });
}

Window* Office::OpenWindow(const QString& name) const {
    const auto found = children_.find(name);
    return found != children_.end() && found->second && found->second->IsOpen() ? found->second.data() : nullptr;
}

Window* Office::BringForward(const QString& name) {
    Window* open = OpenWindow(name);
    if (open)
        host_.BringForward(*open);
    return open;
}

void Office::Show(const QString& name, const std::function<std::unique_ptr<Window>()>& make) {
    const WaitCursor busy;
    if (std::unique_ptr<Window> window = make()) {
        // The pointer is noted before the move, which leaves `window` empty. When `make` gives no
        // window, nothing is noted.
        children_[name] = window.get();
        host_.Open(std::move(window));
    }
}

std::shared_ptr<LookupList> Office::List(const ListDef& list) {
    // Lists are keyed by the address of their definition, so two equal definitions get two lists.
    // The reference puts a new list straight into the map.
    std::shared_ptr<LookupList>& shared = lists_[&list];
    if (!shared)
        shared = MakeLookupList(company_, list);
    return shared;
}

void Office::RefreshLists() {
    for (const auto& [definition, list] : lists_)
        list->Refresh();
}

}  // namespace kovra
