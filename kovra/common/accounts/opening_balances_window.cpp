/*
 * Lets the user enter an account's opening balances by age, one account at a time, with their
 * total beneath. The table does the linking: scrolling it decides whether the amounts may be
 * changed, and posting a row goes through BookOpeningBalances. Lookup and calculated fields are
 * added before the table is opened, and the boxes are made afterwards from its fields.
 */
#include "kovra/common/accounts/aged_balances.h"
#include "kovra/common/accounts/ledger_tools.h"
#include "kovra/common/kovra_window.h"
#include "kovra/common/lock_conflicts.h"
#include "kovra/posting/accounts/opening_balances.h"
#include "kovra/procs/derived_fields.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

constexpr Column<double> Total{"Total", FieldType::Currency};
// This list sets the order of the boxes, which balances are summed, and which box takes the focus
// first.
constexpr Age kOpeningAges[] = {Age::Current, Age::Days30, Age::Days60, Age::Days90};

class OpeningBalancesWindow : public KovraWindow {
public:
    OpeningBalancesWindow(Office& office, const OpeningBalancesDef& opening)
        : KovraWindow(office, opening.window, opening.caption), opening_(opening), tFin(company_, side_.balances) {
        AddLookupField(company_, tFin, Derived::Company, side_.accountId, opening.accountName);
        tFin.AddCalculated(Total, [this] { return SumOfAges(); });
        tFin.Open();
        RetryWhenLocked(tFin, side_.noun + QString(" financial"));
        // The booking is handed the row's own write as an action, so the two are done in one place
        // and a plain write never goes round the booking.
        tFin.AroundPost = [this](const Action& write) { BookOpeningBalances(company_, side_, tFin, write); };
        tFin.AfterScroll += [this] { EnableAmounts(); };
        // The scroll handler was attached after Open, so the row on which the table opens is
        // settled here.
        BeforeShow += [this] { EnableAmounts(); };
        AfterShow += [this] { FocusFirstAmount(); };
        BeforeClose += [this] {
            if (tFin.Editing()) {
                Information("Please save your changes before closing.");
                // The throw is what stops the window from closing; the message alone would not.
                throw Abort();
            }
        };
        Arrange();
    }

private:
    void Arrange() {
        LineEditor* eCompany = Shown(tFin[Derived::Company]);
        eCompany->SetWidth(40);
        Form form{{opening_.accountLabel, eCompany}};
        for (const Age age : kOpeningAges)
            form.Add({AgeCaption(age), amounts_.emplace_back(Bound(tFin[BalanceColumn(age)]))});
        form.Add({"Total", Shown(tFin[Total])});
        Stack{form, Stretch, Buttons{new Navigator("nav", tFin), Stretch, bSave, bUndo, bFind, CloseButton()}}.AttachTo(
            this);
        SetEscapeButton(bUndo.SetCancels());
    }

    double SumOfAges() const {
        double sum = 0;
        for (const Age age : kOpeningAges)
            sum += tFin.Get(BalanceColumn(age));
        // Rounding removes what binary fractions leave behind: 0.1 + 0.2 adds up to
        // 0.30000000000000004 and is shown as 0.30.
        return Round2(sum);
    }

    void EnableAmounts() {
        // The test for an empty table comes first, so that no account id is read where there is no
        // row.
        const bool open = !tFin.IsEmpty() && OpeningBalancesCanChange(company_, side_, tFin.Get(side_.accountId));
        for (LineEditor* amount : amounts_)
            amount->setEnabled(open);
    }

    // A disabled box cannot take the focus, so it goes to Save when the account's balances are
    // closed to change.
    void FocusFirstAmount() { amounts_.front()->isEnabled() ? amounts_.front()->Focus() : bSave.Focus(); }

    void Save() {
        // There is no separate call to post: Save relies on the move to the next row to write the
        // edited one, and so to run AroundPost.
        tFin.Next();
        FocusFirstAmount();
    }

    void Find() {
        // A search that is given up returns nothing and leaves the current row.
        if (const std::optional<int> accountId = office_.Ask(opening_.search))
            tFin.FindKey(*accountId);
        FocusFirstAmount();
    }

    // The order of these three matters: side_ refers into opening_, and tFin is built from side_.
    const OpeningBalancesDef opening_;
    const AccountSide& side_ = opening_.side;
    CompanyTable tFin;
    std::vector<LineEditor*> amounts_;
    Button bSave{"bSave", "&Save", [this] { Save(); }};
    Button bUndo{"bUndo", "&Undo", [this] { tFin.Cancel(); }};
    Button bFind{"bFind", "&Find", [this] { Find(); }};
};

}  // namespace

void RegisterOpeningBalances(WindowRegistry& registry, const OpeningBalancesDef& opening) {
    registry.AddChild(opening.window,
                      [opening](Office& office) { return std::make_unique<OpeningBalancesWindow>(office, opening); });
}

}  // namespace kovra
