/*
 * Asks in a modal window which member of staff is deleting a transaction and why, and hands both
 * back as a Deletion, or nothing if the user cancels.
 */
#include "kovra/sales/delete_dialog.h"

#include "kovra/common/kovra_window.h"
#include "platform/core/clock.h"

namespace kovra {
namespace {

// The reason is kept in the order's delivery address.
constexpr int kLongestReason = 100;

class DeleteDialog : public KovraWindow {
public:
    explicit DeleteDialog(Office& office) : KovraWindow(office, "fDeleteTran", "Transaction Deletion") {
        eStaff.OfferToAdd();
        eReason.setMaxLength(kLongestReason);
        eDate.SetValue(Today());
        // The date is only shown: it is fixed at today, and Result leaves it out.
        eDate.setEnabled(false);
        Stack{
            Form{{"Deleted By", eStaff}, {"Reason", eReason}, {"Date Deleted", eDate}},
            Buttons{OkButton(), CancelButton()},
        }
            .AttachTo(this);
        SetPreferredSize(460, 0);
        IgnoreCloseBox();
        // Both answers are checked before the dialog is accepted, as AskDeletion reads Result
        // straight afterwards without testing it.
        BeforeAccept += [this] {
            if (eStaff.IsEmpty())
                eStaff.Refuse("You must indicate who is deleting this transaction.");
            if (eReason.IsEmpty())
                eReason.Refuse("You must enter a reason for deleting.");
        };
    }

    Deletion Result() const { return {eStaff.AsInteger(), eReason.AsString()}; }

private:
    ListLookup eStaff{"eStaff", office_, Lists::Staff};
    TextEdit eReason{"eReason"};
    DateEdit eDate{"eDate"};
};

}  // namespace

std::optional<Deletion> AskDeletion(Office& office) {
    DeleteDialog dialog(office);
    return dialog.ShowModal() ? std::optional(dialog.Result()) : std::nullopt;
}

}  // namespace kovra
