/*
 * Passes the four plain prompts straight on to the platform, while ForwardMonth and SetBusy do
 * work of their own.
 */
#pragma once

#include <list>

#include "kovra/procs/company/user_prompts.h"
#include "platform/forms/window/prompts.h"

namespace kovra {

// Lets the rules reach the user through message boxes and dialogs.
class WindowPrompts : public UserPrompts {
public:
    // Without `platform::` the name would find this member and call itself.
    void Information(const QString& text) override { platform::Information(text); }
    void Warning(const QString& text) override { platform::Warning(text); }
    void ErrorInfo(const QString& text) override { platform::ErrorInfo(text); }
    bool Question(const QString& text) override { return platform::Question(text); }
    bool ForwardMonth(platform::Date today, platform::Date ledgerMonth) override;
    void SetBusy(bool busy) override;

private:
    // One for each SetBusy(true) not yet undone.
    std::list<platform::WaitCursor> busy_;
};

}  // namespace kovra
