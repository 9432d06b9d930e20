/*
 * Asks which month a transaction belongs to, and keeps the wait cursor up while busy calls are
 * nested.
 */
#include "kovra/common/dialogs/window_prompts.h"

#include "platform/core/format.h"
#include "platform/forms/forms.h"

namespace kovra {

using namespace platform;

bool WindowPrompts::ForwardMonth(Date today, Date ledgerMonth) {
    Window dialog("fForwardMonth", "Forward Month");
    RadioGroup rgOption(
        "rgOption", "What would you like to do ?",
        {{"Finalise transaction in actual current month - " + FormatDateTime("mmmm  yyyy", today), true},
         {"Finalise transaction in current system month - " + FormatDateTime("mmmm  yyyy", ledgerMonth), false}});
    // No option stands chosen beforehand, so the user has to decide; BeforeAccept refuses OK until
    // then.
    rgOption.Clear();
    Stack{
        Paragraph("Your system has not been aged into the current month yet."),
        rgOption,
        Paragraph("Not sure ? If you are not sure which option to choose, please see your manager."),
        Buttons{dialog.OkButton()},
    }
        .AttachTo(&dialog);
    dialog.IgnoreCloseBox();
    dialog.BeforeAccept += [&] {
        if (rgOption.IsEmpty())
            throw UserError("Please choose an option before continuing.");
    };
    // Without an answer there is no month to fall back on, so the command ends.
    if (!dialog.ShowModal())
        throw Abort();
    // With today in April and the ledger still in March, true means April.
    return rgOption.GetValue().AsBoolean();
}

// After two calls with true, the first false leaves one cursor and the second removes it. A false
// too many does nothing.
void WindowPrompts::SetBusy(bool busy) {
    if (busy)
        busy_.emplace_back();
    else if (!busy_.empty())
        busy_.pop_back();
}

}  // namespace kovra
