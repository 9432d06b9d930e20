/*
 * Closes one month of a customer or supplier ledger in a single posting. AgeLedger moves the
 * ledger month on in the settings, then takes each account through three steps: its balances are
 * stored under the closed month, shifted one period older, and an opening row is put into its
 * ledger. The order matters, since the stored balances must be those from before the shift.
 * AccountSide supplies the tables and columns that differ between the two ledgers.
 */
#include "kovra/posting/ageing.h"

#include "kovra/posting/account_updates.h"
#include "kovra/posting/posting_frame.h"
#include "kovra/procs/xprocs.h"
#include "platform/core/format.h"

namespace kovra {
namespace {

void KeepBalances(Company& company, const AccountSide& side, const Records& balances, Date month) {
    // The side is told by address, so callers must pass kCustomers itself; a copy of it would be
    // taken for suppliers.
    const bool customers = &side == &kCustomers;
    // Forward is left out, as it belongs to the month being opened. Periods of 100, 50, 20 and 5
    // close at 175.
    const double closing = Round2(balances.Get(DebtorFin.Out00) + balances.Get(DebtorFin.Out30) +
                                  balances.Get(DebtorFin.Out60) + balances.Get(DebtorFin.Out90));
    const TableColumn<int>& year = customers ? DebtorBal.DYear : CreditorBal.CYear;
    company.Insert(year.Table(), CopyOf(balances, {side.accountId, DebtorFin.Out00, DebtorFin.Out30, DebtorFin.Out60,
                                                   DebtorFin.Out90}) +
                                     Changes{{year, month.Year()},
                                             {customers ? DebtorBal.DMonth : CreditorBal.CMonth, month.Month()},
                                             {DebtorBal.CloseBal, closing}});
}

void MakeOlder(Records& balances) {
    // The new values are all read before Update is applied, so no period picks up one already
    // shifted. Forward 10 and periods 100, 50, 20, 5 become Forward 0 and periods 10, 100, 50, 25;
    // the oldest period accumulates.
    balances.Update({{DebtorFin.Out90, Round2(balances.Get(DebtorFin.Out90) + balances.Get(DebtorFin.Out60))},
                     {DebtorFin.Out60, balances.Get(DebtorFin.Out30)},
                     {DebtorFin.Out30, balances.Get(DebtorFin.Out00)},
                     {DebtorFin.Out00, balances.Get(DebtorFin.Forward)},
                     {DebtorFin.Forward, 0.0}});
}

// The row goes before whatever has been posted forward into the month.
void OpenMonth(Company& company, const AccountSide& side, int accountId, Date month) {
    Records earlier = company.Last(side.ledger, {accountId});
    // Rows dated on the first of the month are passed over too, so the opening balance comes from
    // the last row before it.
    while (earlier && earlier.Get(DebtorLedger.LDate) >= month)
        earlier.Prior();
    // The number is built from month and year: June 2024 gives -(6 * 10000 + 2024) = -62024.
    company.Insert(side.ledger.Table(), {{DebtorLedger.TransNo, -(month.Month() * 10'000 + month.Year())},
                                         {side.accountId, accountId},
                                         {DebtorLedger.LDate, month},
                                         {DebtorLedger.LTime, Time()},
                                         {DebtorLedger.Type, "Month Opening"},
                                         {DebtorLedger.Comments, FormatDateTime("mmmm yyyy", month)},
                                         {DebtorLedger.Balance, Round2(earlier.Get(DebtorLedger.Balance))}});
    // Rows posted forward now follow the new opening row, so the ledger is redone from that date.
    ReDoLedger(company, side, accountId, month);
}

}  // namespace

bool AgeLedger(Company& company, const AccountSide& side, Date month, const std::function<void(int, int)>& progress) {
    const Date closing = month.StartOfMonth();
    // Any day in December 2024 gives closing 1 December 2024 and opening 1 January 2025, so the
    // year moves on with the month.
    const Date opening = closing.AddMonths(1);
    const QString reversed =
        QString("An error occured during the %1 aging of the system. All changes have been reversed.").arg(side.noun);

    return RunPosting(company, reversed, [&] {
        // Tested inside the posting and before any change, so a repeated request for the same
        // month stops here instead of shifting the balances twice.
        if (LedgerMonth(company, side) != closing) {
            company.Information(QString("The %1 ledger has already been aged.").arg(side.noun));
            return false;
        }
        company.ChangeSettings(System, {{side.month, opening.Month()}, {side.year, opening.Year()}});

        Records accounts = company.All(side.balances);
        const int total = accounts.Count();
        int done = 0;
        for (Records& balances : accounts) {
            KeepBalances(company, side, balances, closing);
            MakeOlder(balances);
            OpenMonth(company, side, balances.Get(side.accountId), opening);
            if (progress)
                progress(++done, total);
        }
        return true;
    });
}

}  // namespace kovra
