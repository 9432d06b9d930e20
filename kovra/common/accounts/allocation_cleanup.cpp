/*
 * Lets a user choose an account and set its open documents against each other under a payer
 * numbered 0. The account chosen drives the balances at the side, and Allocate passes it with that
 * payer to the allocation dialog, after which the grid is read again.
 */
#include "kovra/common/accounts/aged_balances.h"
#include "kovra/common/accounts/allocation_dialog.h"

namespace kovra {
namespace {

class CleanupDialog : public KovraWindow {
public:
    CleanupDialog(Office& office, const CleanupDef& cleanup)
        : KovraWindow(office, cleanup.window, cleanup.caption),
          cleanup_(cleanup),
          eAccount(cleanup.accountBox, office_, cleanup.accounts),
          gFinancials(company_, cleanup.side, QString(cleanup.accountLabel) + " Financials", false) {
        if (cleanup.search)
            eAccount.SearchWith(*cleanup.search);
        // The range is the payer's key alone, so choosing an account changes the balances but not
        // the rows listed here.
        tAlloc.SetRange(Key(Payer()));
        AddPaidDocumentColumns(gAlloc);
        gAlloc.Add(Allocation.Amount, "Amount");
        eAccount.Changed += [this] { gFinancials.Show(eAccount.AsInteger()); };
        Stack{
            Form{{cleanup.accountLabel, eAccount}},
            Across{gAlloc, gFinancials},
            Buttons{NewButton("bAllocate", "&Allocate", [this] { Allocate(); }), CloseButton()},
        }
            .AttachTo(this);
        SetPreferredSize(680, 380);
    }

private:
    TranKey Payer() const { return {0, cleanup_.payerKind}; }

    void Allocate() {
        if (eAccount.AsInteger() == 0)
            return Information(QString("A %1 must first be chosen to allocate to.").arg(cleanup_.side.noun));
        // The answer is not looked at: the allocation dialog stores its changes as they are made,
        // so the grid is refreshed however it was closed.
        office_.Ask(cleanup_.allocation, {Payer(), eAccount.AsInteger()});
        tAlloc.Refresh();
    }

    const CleanupDef& cleanup_;
    CompanyTable& tAlloc = Table(Allocation);
    ListLookup eAccount;
    Grid gAlloc{"gAlloc", tAlloc};
    AgedBalances gFinancials;
};

}  // namespace

void RegisterAllocationCleanup(WindowRegistry& registry, const CleanupDef& cleanup) {
    // The copy still holds references to the side, the accounts and the allocation key, which must
    // outlive the registry.
    registry.Add(DialogKey<>{cleanup.window}, [cleanup](Office& office, const Nothing&) -> std::optional<Nothing> {
        if (!CleanupDialog(office, cleanup).ShowModal())
            return std::nullopt;
        return Nothing{};
    });
}

}  // namespace kovra
