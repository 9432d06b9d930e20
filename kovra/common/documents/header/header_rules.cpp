#include "kovra/common/documents/header/header_rules.h"

#include "kovra/common/documents/document.h"
#include "kovra/common/kovra_window.h"
#include "kovra/common/options.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/accounts/balances.h"
#include "kovra/procs/documents/document_facts.h"
#include "kovra/procs/lookups.h"
#include "platform/core/clock.h"
#include "platform/core/xprocs.h"

namespace kovra::HeaderRules {
namespace {

bool WasChanged(const Document& document, const Column<int>& column) {
    return document.tTran.State() == DatasetState::Edit && document.tTran.Get(column) != document.tTran[column].Old();
}

void PutBack(Document& document, const Column<int>& column) {
    document.tTran.Set(column, document.tTran[column].Old());
}

void DropCustomer(Document& document, const QString& reason) {
    Information(reason + "\r\n\r\nPlease see your manager.");
    document.tTran.Set(Tran.DebCredId, 0);
}

int UsualBranch(Document& document) {
    return GetBranch(document.company, document.AccountId(), document.tTran.Get(Tran.StaffId));
}

// Leaves a new header untouched, and so free to be abandoned, when there is nothing to fill in.
template <typename T>
void FillIfEmpty(Document& document, const Column<T>& column, const T& value) {
    if (document.tTran.Get(column) == T{} && value != T{})
        document.tTran.Set(column, value);
}

}  // namespace

void RequiredToday(Document& document) {
    document.tTran.Set(Tran.RequiredDate, Today());
}

Rule Require(const AnyColumn& column, const QString& message) {
    return [column, message](Document& document) { RequireField(document.tTran.FieldOf(column), message); };
}

void RequireClientIfForced(Document& document) {
    if (ForceDebtorClientId(document.company, document.AccountId()))
        RequireField(document.tTran[Tran.ClientId], "A client id must be entered for this customer.");
}

void RequireOrderNoIfForced(Document& document) {
    if (ForceDebtorsOrderNo(document.company, document.AccountId()))
        RequireField(document.tTran[Tran.OrderNo], "A customer's order number must be entered for this customer.");
}

void RequireStaffIfCompulsory(Document& document) {
    if (document.company.Setting(System.StaffCompulsory))
        RequireField(document.tTran[Tran.StaffId], "A sales person must be entered.");
}

void RequireBranch(Document& document) {
    if (document.tTran.Get(Tran.BranchId) < 1)
        RefuseField(document.tTran[Tran.BranchId], "A branch must be entered.");
}

Rule KeepAccountOncePaid(const QString& message) {
    return [message](Document& document) {
        if (!WasChanged(document, Tran.DebCredId) || !AllocationsExist(document.company, document.Key()))
            return;
        PutBack(document, Tran.DebCredId);
        RefuseField(document.tTran[Tran.DebCredId], message);
    };
}

void DefaultDeliveryAddress(Document& document) {
    Company& company = document.company;
    if (!company.Setting(System.DefaultDelAddress))
        return;
    const int clientId = document.tTran.Get(Tran.ClientId);
    const Records to =
        clientId != 0 ? company.Find(Clients, {clientId}) : company.Find(Debtors, {document.AccountId()});
    if (to) {
        const QString street = to.Get(Debtors.Address1) + ' ' + to.Get(Debtors.Address2);
        const QString town = to.Get(Debtors.Town) + ' ' + to.Get(Debtors.PCode);
        FillIfEmpty<QString>(document, Tran.DeliveryAddress, street + ", " + town);
    }
}

void DropCustomerInQuery(Document& document) {
    if (CustomerInQuery(document.company, document.AccountId()))
        DropCustomer(document, "This customer is in query and cannot be used.");
}

void DropCustomerOverLimit(Document& document) {
    Company& company = document.company;
    if (company.Setting(System.EnforceDebtorCreditLimit) && CheckDebtorCreditLimit(company, document.AccountId()))
        DropCustomer(document, "This customer's credit limit has been exceeded and cannot be used.");
}

void WarnOfCreditLimit(Document& document) {
    if (Options::CreditLimit.Get() && CheckDebtorCreditLimit(document.company, document.AccountId()))
        Information("This customer's credit limit has been exceeded.");
}

void OfferCustomersBranch(Document& document) {
    if (document.company.Setting(System.BranchDefaultsFrom) != "D" || document.AccountId() == 0)
        return;
    const int chosen = document.tTran.Get(Tran.BranchId);
    const int usual = UsualBranch(document);
    if (usual != chosen && (chosen < 1 || Question("Update the branch for this customer?")))
        document.tTran.Set(Tran.BranchId, usual);
}

Rule DefaultBranchFrom(const char* source) {
    return [source](Document& document) {
        if (document.company.Setting(System.BranchDefaultsFrom) == source)
            FillIfEmpty(document, Tran.BranchId, UsualBranch(document));
    };
}

void DefaultSalesperson(Document& document) {
    if (document.company.Setting(System.DefDebSalesRep))
        FillIfEmpty(document, Tran.StaffId, document.company.Lookup(Debtors.StaffId, {document.AccountId()}));
}

void DefaultFreight(Document& document) {
    const double freight = document.company.Lookup(Debtors.FreightCharge, {document.AccountId()});
    FillIfEmpty(document, Tran.DeliveryCharge, Round2(freight));
}

void DefaultClientAddress(Document& document) {
    if (const int clientId = document.tTran.Get(Tran.ClientId))
        FillIfEmpty(document, Tran.DeliveryAddress, GetClientDeliveryAddress(document.company, clientId, true));
}

void WarnOfUsedOrderNo(Document& document) {
    const QString orderNo = document.tTran.Get(Tran.OrderNo);
    if (orderNo.isEmpty() || !document.company.Setting(System.cbCheckDebtorOrderNo))
        return;
    if (const int other = DebtorOrderNoExists(document.company, document.AccountId(), orderNo, document.Key().no))
        Warning("This order number has been used before for this customer.\r\nInvoice # " + QString::number(other));
}

Rule KeepWithout(const Right& right, const Column<int>& column, const QString& message) {
    return [&right, column, message](Document& document) {
        if (!WasChanged(document, column) || document.company.TestAccess(right))
            return;
        Information(message);
        PutBack(document, column);
    };
}

}  // namespace kovra::HeaderRules
