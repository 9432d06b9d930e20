/*
 * Opens the balances and ledger of a customer or creditor account, and deletes a customer once the
 * lookups here find no use of it. Deletion searches the documents first and then the other tables,
 * throwing at the first use found, and afterwards removes balances, ledger rows and the customer
 * in one transaction.
 */
#include "kovra/procs/accounts/account_records.h"

#include "kovra/procs/accounts/periods.h"
#include "kovra/procs/in_use.h"
#include "kovra/procs/stock/shades.h"
#include "kovra/schema/tables.h"

namespace kovra {
namespace {

// Tran holds other kinds as well, such as stock transfers, so the search is limited to these.
// Deleted documents count as use too.
const QStringList kCustomerDocuments{TranKind::Estimate,
                                     TranKind::DeletedEstimate,
                                     TranKind::PortalOrder,
                                     TranKind::Order,
                                     TranKind::DeletedOrder,
                                     TranKind::Invoice,
                                     TranKind::CustomerCredit,
                                     TranKind::FinalCustomerCredit,
                                     TranKind::DeletedCustomerCredit,
                                     TranKind::Receipt,
                                     TranKind::FinalReceipt,
                                     TranKind::CustomerAdjustment,
                                     TranKind::FinalCustomerAdjustment};

// DebtorFin and DebtorLedger are left out because OpenAccount gives an account rows in both, which
// would block its deletion for good; DeleteCustomer removes them itself.
constexpr const TableColumn<int>* kCustomerReferences[] = {
    &CSel.DebCredId,      &DelAddress.DebCredId,  &DebtorBal.DebtorId,   &DebtorContact.DebtorId,
    &DebtorDisc.DebtorId, &DebtorEmails.DebtorId, &DebtorSales.DebtorId, &DebtorWebManufacturers.DebtorId,
    &pmsProjects.DebtorId};

[[noreturn]] void RefuseDeletion(const TableSchema& user) {
    throw VQ_Error("This customer is in use and cannot be deleted (" + user.TableName() + ").");
}

}  // namespace

void OpenAccount(Company& company, const AccountSide& side, int accountId) {
    // Compared by address, so the side must refer to the DebtorFin object itself; a copy would be
    // dated as a creditor.
    const bool customer = &side.balances == &DebtorFin;
    const Date date = customer ? DebtorSystemDate(company, false).date : CreditorSystemDate(company, false);
    Transaction transaction(company);
    // Both inserts are guarded, so a second call adds nothing and a half-opened account gets what
    // it lacks.
    if (!company.Exists(side.balances, {accountId}))
        company.Insert(side.balances, {{side.accountId, accountId}});
    if (!company.Exists(side.ledger, {accountId})) {
        company.Insert(side.ledger.Table(), {{DebtorLedger.TransNo, -1},
                                             {side.accountId, accountId},
                                             {DebtorLedger.LDate, date},
                                             {DebtorLedger.LTime, Time()},
                                             {DebtorLedger.Type, kOpeningBalance},
                                             {DebtorLedger.Comments, kOpeningBalance}});
    }
    transaction.Commit();
}

void CheckCustomerUnused(Company& company, int debtorId) {
    if (CodeIsInUse(company, Tran.DebCredId, debtorId, kCustomerDocuments))
        RefuseDeletion(Tran);
    for (const TableColumn<int>* reference : kCustomerReferences) {
        if (CodeIsInUse(company, *reference, debtorId))
            RefuseDeletion(reference->Table());
    }
}

void DeleteCustomer(Company& company, int debtorId) {
    Transaction transaction(company);
    // Stands outside the try, so a refusal reaches the caller without the message below.
    CheckCustomerUnused(company, debtorId);
    try {
        for (const TableIndex* rows : {&DebtorFin.primary, &DebtorLedger.iDebtor, &Debtors.primary})
            company.Range(*rows, {debtorId}).DeleteAll();
        transaction.Commit();
    } catch (const std::exception&) {
        // The exception still goes on to the caller after this message, so a failed deletion is
        // not taken for a finished one.
        company.ErrorInfo("An error occured during the deletion. The customer has not been removed.");
        throw;
    }
}

}  // namespace kovra
