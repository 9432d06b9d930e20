/*
 * Closes a month of the customer or supplier ledger, and brings the paid flags of documents up to
 * date. AgeLedger moves the ledger's month on and then takes each account through
 * KeepClosingBalances, MakeOlder and OpenMonth, as one posting. AccountSide names the tables and
 * columns, so the same code serves both ledgers. MarkAsPaid is independent of that: it lists the
 * documents first and then works through them in groups.
 */
#include "kovra/posting/accounts/month_end.h"

#include <vector>

#include "kovra/posting/accounts/account_updates.h"
#include "kovra/posting/posting_frame.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/schema/document_tables.h"
#include "platform/core/format.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// Forward isn't part of the closing balance, since it belongs to the month that follows: ages of
// 100, 50, 0 and 20 close at 170 whatever Forward holds.
void KeepClosingBalances(Company& company, const AccountSide& side, const Records& balances, Date month) {
    const double closing = balances.Get(DebtorFin.Out00) + balances.Get(DebtorFin.Out30) +
                           balances.Get(DebtorFin.Out60) + balances.Get(DebtorFin.Out90);
    company.Insert(
        side.closedYear.Table(),
        CopyOf(balances, {side.accountId, DebtorFin.Out00, DebtorFin.Out30, DebtorFin.Out60, DebtorFin.Out90}) +
            Changes{{side.closedYear, month.Year()}, {side.closedMonth, month.Month()}, {DebtorBal.CloseBal, closing}});
}

// Each age takes over the next younger one, and Out90 collects. Forward 10, Out00 100, Out30 50,
// Out60 20 and Out90 5 become 0, 10, 100, 50 and 25. The values are read before the one Update
// writes, so none is moved twice.
void MakeOlder(Records& balances) {
    balances.Update({{DebtorFin.Out90, Round2(balances.Get(DebtorFin.Out90) + balances.Get(DebtorFin.Out60))},
                     {DebtorFin.Out60, balances.Get(DebtorFin.Out30)},
                     {DebtorFin.Out30, balances.Get(DebtorFin.Out00)},
                     {DebtorFin.Out00, balances.Get(DebtorFin.Forward)},
                     {DebtorFin.Forward, 0.0}});
}

// Goes back from the account's last row past those dated on or after `day`, such as rows posted
// forward.
double BalanceBefore(Company& company, const AccountSide& side, int accountId, Date day) {
    Records ledger = company.Last(side.ledger, {accountId});
    while (ledger && ledger.Get(DebtorLedger.LDate) >= day)
        ledger.Prior();
    return Round2(ledger.Get(DebtorLedger.Balance));
}

// Its row comes before whatever has been posted forward into the month.
void OpenMonth(Company& company, const AccountSide& side, int accountId, Date month) {
    // TransNo is negative as no document stands behind the row, and is made from month and year:
    // March 2024 gives -32024.
    company.Insert(side.ledger.Table(), {{DebtorLedger.TransNo, -(month.Month() * 10'000 + month.Year())},
                                         {side.accountId, accountId},
                                         {DebtorLedger.LDate, month},
                                         {DebtorLedger.LTime, Time()},
                                         {DebtorLedger.Type, "Month Opening"},
                                         {DebtorLedger.Comments, FormatDateTime("mmmm yyyy", month)},
                                         {DebtorLedger.Amount, 0.0},
                                         {DebtorLedger.Balance, BalanceBefore(company, side, accountId, month)}});
    ReDoLedger(company, side, accountId, month);
}

std::vector<TranKey> DocumentsToCheck(Company& company, bool paidOnesToo) {
    using namespace TranKind;
    std::vector<TranKey> documents;
    // The shorter check visits only documents not yet flagged, so it has no flag to clear. The
    // keys are gathered before anything is written, because setting a flag can take its document
    // out of this range.
    for (const Records& header : paidOnesToo ? company.All(Tran) : company.Range(Tran.iFullyPaid, {false})) {
        if (IsOneOf(header.Get(Tran.TranType),
                    {Order, Invoice, CustomerCredit, FinalCustomerCredit, CustomerAdjustment, FinalCustomerAdjustment,
                     PurchaseOrder, FinalPurchaseOrder, SupplierCredit, FinalSupplierCredit, SupplierAdjustment,
                     FinalSupplierAdjustment}))
            documents.push_back(TranKeyOf(header));
    }
    return documents;
}

}  // namespace

bool TooEarlyToAge(Date ledgerMonth, Date today) {
    // For a ledger in March, 23 March is too early and 24 March is not. Whole dates are compared,
    // so 2 April is late enough too.
    return today < Date(ledgerMonth.Year(), ledgerMonth.Month(), ledgerMonth.Month() == 12 ? 20 : 24);
}

bool AgeLedger(Company& company, const AccountSide& side, Date month, const RowProgress& progress) {
    const QString reversed =
        QString("An error occured during the %1 aging of the system. All changes have been reversed.").arg(side.noun);
    return RunPosting(company, reversed, [&] {
        // Asked inside the posting and before any change, so that a month closed by someone else
        // meanwhile isn't closed twice.
        if (LedgerMonth(company, side) != month) {
            company.Information(FormatDateTime("mmmm yyyy", month) + " has already been aged by another user.");
            return false;
        }
        const Date next = month.AddMonths(1);
        company.ChangeSettings(System, {{side.month, next.Month()}, {side.year, next.Year()}});

        Records accounts = company.All(side.balances);
        const int total = accounts.Count();
        for (int done = 0; accounts; accounts.Next(), ++done) {
            if (progress)
                progress(done, total);
            // The closing balances must be kept before MakeOlder overwrites them.
            KeepClosingBalances(company, side, accounts, month);
            MakeOlder(accounts);
            OpenMonth(company, side, accounts.Get(side.accountId), next);
        }
        return true;
    });
}

void MarkAsPaid(Company& company, bool fullCheck, const RowProgress& progress) {
    // Other workstations get their turn between the groups.
    constexpr int kDocumentsPerTransaction = 1000;
    const std::vector<TranKey> documents = DocumentsToCheck(company, fullCheck);
    const int total = static_cast<int>(documents.size());
    for (int first = 0; first < total; first += kDocumentsPerTransaction) {
        RunPosting(company, "An error occured.", [&] {
            // With 2500 documents the groups are 0 to 999, 1000 to 1999 and 2000 to 2499.
            for (int done = first; done < std::min(total, first + kDocumentsPerTransaction); ++done) {
                if (progress)
                    progress(done, total);
                WriteFullyPaid(company, documents[done]);
            }
            return true;
        });
    }
}

}  // namespace kovra
