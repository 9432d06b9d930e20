/*
 * Asks the user to confirm, then runs one of two long jobs on the ledgers and shows its progress:
 * closing a month, or marking documents as paid. The work itself is done by AgeLedger and
 * MarkAsPaid, which report back through the function that ShownOn makes. The ageing dialog ends
 * with the result of its job, while the other window stays open and can be started again.
 */
#include "kovra/common/accounts/ledger_tools.h"
#include "kovra/common/kovra_window.h"
#include "kovra/posting/accounts/month_end.h"
#include "kovra/procs/accounts/periods.h"
#include "platform/core/clock.h"

namespace kovra {
namespace {

// The first report must have `done` at 0, since that is what starts the bar; it also counts as a
// step. For a total of 3, reports of 0, 1 and 2 make Start(3) and three steps. The bar is held by
// reference and must outlast the job.
auto ShownOn(ProgressBar& bar) {
    return [&bar](int done, int total) {
        if (done == 0)
            bar.Start(total);
        bar.Step();
    };
}

class AgeingDialog : public KovraWindow {
public:
    AgeingDialog(Office& office, const AgeingDef& ageing)
        : KovraWindow(office, ageing.window, ageing.caption), ageing_(ageing) {
        Stack{
            Heading("Current System Month : " + SystemMonthDesc(company_, ageing.side)),
            QString("Click 'Start' to start aging the system for %1s.").arg(ageing.side.noun),
            pb,
            Buttons{&bStart, CancelButton()},
        }
            .AttachTo(this);
        Button& first = ageing.startsOnStart ? bStart : CancelButton();
        SetDefaultButton(first);
        SetFirstFocus(first);
    }

private:
    void Start() {
        if (TooEarlyToAge(month_, Today()))
            return Information("You are trying to age the system too early.");
        // Questions are asked in order and the first No ends them, with the dialog left open. An
        // empty list counts as agreed.
        if (!std::ranges::all_of(ageing_.questions, Question))
            return;
        AgeLedger(company_, ageing_.side, month_, ShownOn(pb)) ? Accept() : Reject();
    }

    // A reference is enough, because the command that owns the definition waits in ShowModal. It
    // stands before month_, whose initialiser reads it.
    const AgeingDef& ageing_;
    Button bStart{"bStart", "&Start", [this] { Start(); }};
    const Date month_ = LedgerMonth(company_, ageing_.side);  // the one that the user is shown, and agrees to close
    ProgressBar pb{"pb"};
};

class MarkAsPaidWindow : public KovraWindow {
public:
    explicit MarkAsPaidWindow(Office& office) : KovraWindow(office, "fMarkAsPaid", "Mark As Paid") {
        Stack{
            "Mark all paid transactions as fully paid.",
            cbFullCheck,
            pb,
            Buttons{NewButton("bStart", "&Start", [this] { Start(); }), CloseButton()},
        }
            .AttachTo(this);
    }

private:
    void Start() {
        const bool full = cbFullCheck.Checked();
        if (!Question(full ? "Perform a full system mark as paid check ?" : "Perform mark as paid check ?"))
            return;
        const WaitCursor busy;
        MarkAsPaid(company_, full, ShownOn(pb));
        // Fills the bar however many steps were reported, even if there were none.
        pb.SetPercent(100);
    }

    CheckBox cbFullCheck{"cbFullCheck", "Full System Check"};
    ProgressBar pb{"pb"};
};

}  // namespace

void RegisterAgeing(WindowRegistry& registry, const AgeingDef& ageing) {
    registry.AddCommand(ageing.window, [ageing](Office& office) { AgeingDialog(office, ageing).ShowModal(); });
}

void RegisterMarkAsPaid(WindowRegistry& registry) {
    registry.AddChild<MarkAsPaidWindow>("fMarkAsPaid");
}

}  // namespace kovra
