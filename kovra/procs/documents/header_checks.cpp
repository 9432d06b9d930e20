/*
 * Applies the rules of the company and of the customer to the header that a DocumentEntry holds.
 * The Require checks throw when a value is missing, while the Drop and Warn functions tell the
 * user and return, so the caller goes on. Every Default function writes through FillIfEmpty, so an
 * entered value stays, and of two defaults for the same column the first one that fills it wins.
 * KeepAccountOncePaid and KeepWithout compare with the stored value through WasChanged and restore
 * it with PutBack.
 */
#include "kovra/procs/documents/header_checks.h"

#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/accounts/balances.h"
#include "kovra/procs/lookups.h"
#include "kovra/schema/tables.h"
#include "platform/core/clock.h"
#include "platform/core/xprocs.h"

namespace kovra {

int DebtorOrderNoExists(Company& company, int debtorId, const QString& orderNo, int tranNo) {
    for (const Records& document : company.Range(Tran.iDebtorOrderNo, {debtorId, orderNo})) {
        // A stored document finds itself in this range. With tranNo 120 and the documents 120 and
        // 95 in it, 120 is passed over and 95 returned.
        if (document.Get(Tran.TranNo) != tranNo)
            return document.Get(Tran.TranNo);
    }
    return 0;
}

bool CustomerInQuery(Company& company, int debtorId) {
    return company.Lookup(Debtors.DebtorType, {debtorId}) == "Q";
}

bool ForceDebtorClientId(Company& company, int debtorId) {
    return company.Lookup(Debtors.ForceClientId, {debtorId});
}

bool ForceDebtorsOrderNo(Company& company, int debtorId) {
    return company.Lookup(Debtors.ForceDebtorsOrderNo, {debtorId});
}

}  // namespace kovra

namespace kovra::HeaderChecks {
namespace {

bool WasChanged(const DocumentEntry& entry, const Column<int>& column) {
    // Only a stored header being edited has an old value to go back to, so a new one never counts
    // as changed.
    return entry.header.State() == DatasetState::Edit && entry.header.Get(column) != entry.header[column].Old();
}

void PutBack(const DocumentEntry& entry, const Column<int>& column) {
    entry.header.Set(column, entry.header[column].Old());
}

// Does not throw: the account becomes 0, and the caller carries on with a header that has no
// customer.
void DropCustomer(const DocumentEntry& entry, const QString& reason) {
    entry.company.Information(reason + "\r\n\r\nPlease see your manager.");
    entry.header.Set(*entry.account, 0);
}

// Passes the sales person that the header has now, so a StaffId filled in later plays no part.
int UsualBranch(const DocumentEntry& entry) {
    return GetBranch(entry.company, entry.AccountId(), entry.header.Get(Tran.StaffId));
}

// Leaves a new header untouched, and so free to be abandoned, when there is nothing to fill in.
template <typename T>
void FillIfEmpty(const DocumentEntry& entry, const Column<T>& column, const T& value) {
    // Zero counts as empty: a delivery charge of 0 takes a freight of 12.5, but one of 10 is kept.
    if (entry.header.Get(column) == T{} && value != T{})
        entry.header.Set(column, value);
}

}  // namespace

void RequiredToday(const DocumentEntry& entry) {
    entry.header.Set(Tran.RequiredDate, Today());
}

void Require(const DocumentEntry& entry, const AnyColumn& column, const QString& message) {
    RequireField(entry.header.FieldOf(column), message);
}

void RequireClientIfForced(const DocumentEntry& entry) {
    if (ForceDebtorClientId(entry.company, entry.AccountId()))
        RequireField(entry.header[Tran.ClientId], "A client id must be entered for this customer.");
}

void RequireOrderNoIfForced(const DocumentEntry& entry) {
    if (ForceDebtorsOrderNo(entry.company, entry.AccountId()))
        RequireField(entry.header[Tran.OrderNo], "A customer's order number must be entered for this customer.");
}

void RequireStaffIfCompulsory(const DocumentEntry& entry) {
    if (entry.company.Setting(System.StaffCompulsory))
        RequireField(entry.header[Tran.StaffId], "A sales person must be entered.");
}

void RequireBranch(const DocumentEntry& entry) {
    // Refuses negative numbers too, which a test for an empty or zero field would let through.
    if (entry.header.Get(Tran.BranchId) < 1)
        RefuseField(entry.header[Tran.BranchId], "A branch must be entered.");
}

void RequireFinalisingStaff(const DocumentEntry& entry) {
    if (entry.company.Setting(System.StaffCompulsory) && entry.header.Get(Tran.FinalisedStaffId) == 0)
        Stop(entry.header[Tran.FinalisedStaffId], "A staff member must be chosen to finalise.");
}

void KeepAccountOncePaid(const DocumentEntry& entry, const QString& message) {
    if (!WasChanged(entry, *entry.account) || !AllocationsExist(entry.company, entry.Key()))
        return;
    // Has to come before RefuseField, which throws, or the header would keep the new account.
    PutBack(entry, *entry.account);
    RefuseField(entry.header[*entry.account], message);
}

void DefaultDeliveryAddress(const DocumentEntry& entry) {
    Company& company = entry.company;
    if (!company.Setting(System.DefaultDelAddress))
        return;
    const int clientId = entry.header.Get(Tran.ClientId);
    const Records to = clientId != 0 ? company.Find(Clients, {clientId}) : company.Find(Debtors, {entry.AccountId()});
    if (to) {
        // Either record is read through the columns of Debtors, so a Clients record has to answer
        // to these four as well. The values A, B, C and D become "A B, C D".
        const QString street = to.Get(Debtors.Address1) + ' ' + to.Get(Debtors.Address2);
        const QString town = to.Get(Debtors.Town) + ' ' + to.Get(Debtors.PCode);
        FillIfEmpty<QString>(entry, Tran.DeliveryAddress, street + ", " + town);
    }
}

void DropCustomerInQuery(const DocumentEntry& entry) {
    if (CustomerInQuery(entry.company, entry.AccountId()))
        DropCustomer(entry, "This customer is in query and cannot be used.");
}

void DropCustomerOverLimit(const DocumentEntry& entry) {
    Company& company = entry.company;
    if (company.Setting(System.EnforceDebtorCreditLimit) && CheckDebtorCreditLimit(company, entry.AccountId()))
        DropCustomer(entry, "This customer's credit limit has been exceeded and cannot be used.");
}

void WarnOfCreditLimit(const DocumentEntry& entry) {
    if (entry.options.creditLimitWarn && CheckDebtorCreditLimit(entry.company, entry.AccountId()))
        entry.company.Information("This customer's credit limit has been exceeded.");
}

void OfferCustomersBranch(const DocumentEntry& entry) {
    if (entry.company.Setting(System.BranchDefaultsFrom) != "D" || entry.AccountId() == 0)
        return;
    const int chosen = entry.header.Get(Tran.BranchId);
    const int usual = UsualBranch(entry);
    // With no branch chosen, the usual one is set without asking. With 2 chosen and 3 usual the
    // user is asked, and with 3 chosen nothing happens.
    if (usual != chosen && (chosen < 1 || entry.company.Question("Update the branch for this customer?")))
        entry.header.Set(Tran.BranchId, usual);
}

void DefaultBranchFrom(const DocumentEntry& entry, const char* source) {
    if (entry.company.Setting(System.BranchDefaultsFrom) == source)
        FillIfEmpty(entry, Tran.BranchId, UsualBranch(entry));
}

void DefaultSalesperson(const DocumentEntry& entry) {
    if (entry.company.Setting(System.DefDebSalesRep))
        FillIfEmpty(entry, Tran.StaffId, entry.company.Lookup(Debtors.StaffId, {entry.AccountId()}));
}

void DefaultFreight(const DocumentEntry& entry) {
    const double freight = entry.company.Lookup(Debtors.FreightCharge, {entry.AccountId()});
    // Rounded before the test, so a charge that comes to 0 leaves the header untouched.
    FillIfEmpty(entry, Tran.DeliveryCharge, Round2(freight));
}

void DefaultClientAddress(const DocumentEntry& entry) {
    // Does not depend on System.DefaultDelAddress, unlike DefaultDeliveryAddress.
    if (const int clientId = entry.header.Get(Tran.ClientId))
        FillIfEmpty(entry, Tran.DeliveryAddress, GetClientDeliveryAddress(entry.company, clientId, true));
}

void WarnOfUsedOrderNo(const DocumentEntry& entry) {
    const QString orderNo = entry.header.Get(Tran.OrderNo);
    // Without the test for an empty number, documents with no order number could be reported as
    // repeats of each other.
    if (orderNo.isEmpty() || !entry.company.Setting(System.cbCheckDebtorOrderNo))
        return;
    if (const int other = DebtorOrderNoExists(entry.company, entry.AccountId(), orderNo, entry.Key().no))
        entry.company.Warning("This order number has been used before for this customer.\r\nInvoice # " +
                              QString::number(other));
}

void KeepWithout(const DocumentEntry& entry, const Right& right, const Column<int>& column, const QString& message) {
    // A new header passes without the right, because WasChanged is false for it.
    if (!WasChanged(entry, column) || entry.company.TestAccess(right))
        return;
    entry.company.Information(message);
    PutBack(entry, column);
}

}  // namespace kovra::HeaderChecks
