/*
 * Builds small modal dialogs for a line of text, a memo, a discount date and a help page. The
 * first three hand back what was entered, through the result or the memo field, once OK is
 * pressed. The help page instead writes its check box to the user's settings at each click, under
 * kHelpSection and a key made by HelpKey, and HelpPageIsAutomatic reads the same entry back. A
 * caller must ask that first, as ShowHelpPage shows the page in either case.
 */
#include "kovra/common/dialogs/small_dialogs.h"

#include "kovra/common/office.h"
#include "platform/core/clock.h"
#include "platform/forms/forms.h"

namespace kovra {
namespace {

constexpr char kHelpSection[] = "KovraZanInfo";

struct HelpText {
    const char* title;
    const char* meaning;
    const char* effect;
};

// Indexed by the HelpPage value, so the entries must stand in the order of the enum. A new page
// needs its entry here, or ShowHelpPage reads past the end.
constexpr HelpText kHelpTexts[] = {
    {"Stock Take : By Total Stock Holdings",
     "When performing a stock take and choosing to count the stock as the total stock holdings, you are specifying "
     "that "
     "you are also counting the stock that is on hold for your customers. Normally you would choose this option if you "
     "do not remove stock that is on hold for a customer, from your stock shelves.",
     "When the new quantity is saved, it is written as the amount you entered less the amount that is on hold."},
    {"Stock Take : By Total Available Stock",
     "When performing a stock take and choosing to count the stock as the total available stock, you are specifying "
     "that you are not counting the stock that is on hold for your customers. Normally you would choose this option if "
     "you remove stock that is on hold for a customer, from your stock shelves and put it on a pallet somewhere apart.",
     "When the new quantity is saved, it is written as the amount you entered."},
};

// This number is what the settings keep, "1" for StockTakeAvailableStock. Reordering the enum
// would hand a user's choice for one page to another.
QString HelpKey(HelpPage page) {
    return QString::number(static_cast<int>(page));
}

}  // namespace

std::optional<QString> teInputBox(const QString& title, const QString& prompt, const QString& value) {
    Window dialog("fMsgInfo", title);
    Label lPrompt("lPrompt", prompt);
    TextEdit eValue("eValue");
    eValue.SetValue(value);
    Stack{lPrompt, eValue, Buttons{dialog.OkButton(), dialog.CancelButton()}}.AttachTo(&dialog);
    dialog.SetPreferredSize(380, 0);
    // OK on an emptied box gives an empty string, which is not the nullopt of a Cancel.
    return dialog.ShowModal() ? std::optional(eValue.AsString()) : std::nullopt;
}

bool EditMemo(const QString& caption, Field& memo, bool readOnly) {
    Window dialog("fMemoDlg", caption);
    MemoEdit eNotes("eNotes");
    eNotes.SetValue(memo.AsValue());
    eNotes.SetReadOnly(readOnly);
    Stack{eNotes, Buttons{dialog.OkButton(), dialog.CancelButton()}}.AttachTo(&dialog);
    dialog.SetPreferredSize(473, 308);
    // One name serves every memo, so they share the kept state whatever their caption.
    dialog.KeepStateIn(UserSettings(), "fMemoDlg");
    dialog.CancelButton().setVisible(!readOnly);
    // When read-only, OK is the one button left and must work at once. Otherwise it waits for
    // typing, so an untouched memo does not put its row into edit.
    dialog.OkButton().setEnabled(readOnly);
    eNotes.Typing += [&] { dialog.OkButton().setEnabled(true); };
    // The text is stored before the dialog closes, so that if the row cannot be edited the
    // exception leaves the dialog open with the text still in it.
    dialog.BeforeAccept += [&] {
        if (readOnly)
            return;
        if (!memo.Owner().Editing())
            memo.Owner().Edit();
        memo.SetValue(eNotes.GetValue());
    };
    return dialog.ShowModal() && !readOnly;
}

// Counts in days: on 10 June it gives 5 July.
Date UsualDiscountDate() {
    return Today() + 25;
}

std::optional<Date> AskDiscountDate() {
    Window dialog("fDiscDate", "Debtor Discount Date");
    DateEdit eDate("eDate");
    eDate.SetValue(UsualDiscountDate());
    Stack{Form{{"Debtor discount for payments made before...", eDate}},
          Buttons{dialog.OkButton(), dialog.CancelButton()}}
        .AttachTo(&dialog);
    // GetDate itself gives an optional, so nullopt need not mean that the user pressed Cancel.
    return dialog.ShowModal() ? eDate.GetDate() : std::nullopt;
}

void ShowHelpPage(HelpPage page) {
    const HelpText& text = kHelpTexts[static_cast<int>(page)];
    Window dialog("fVQInfo", "Kovra Zandor Information");
    CheckBox cbHelp("cbHelp", "Do not automatically display this help screen in future.", !HelpPageIsAutomatic(page));
    // Stores the tick as it stands, and a tick means not automatic; hence the negation where the
    // box is set up and in HelpPageIsAutomatic.
    cbHelp.UserChanged += [&] { UserSettings().WriteBool(kHelpSection, HelpKey(page), cbHelp.Checked()); };
    Stack{Heading(text.title), Paragraph(text.meaning), Paragraph(text.effect),
          Buttons{cbHelp, Stretch, dialog.CloseButton()}}
        .AttachTo(&dialog);
    QPalette colours;
    colours.setColor(QPalette::Window, ColourFromStored(14680063));
    colours.setColor(QPalette::WindowText, Qt::black);
    dialog.setPalette(colours);
    dialog.SetPreferredSize(520, 0);
    // Were the focus on the check box, a stray press of the space bar would tick it.
    dialog.SetFirstFocus(dialog.CloseButton());
    dialog.ShowModal();
}

bool HelpPageIsAutomatic(HelpPage page) {
    return !UserSettings().ReadBool(kHelpSection, HelpKey(page));
}

}  // namespace kovra
