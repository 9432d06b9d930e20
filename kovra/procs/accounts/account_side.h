#pragma once

#include <array>

#include "kovra/schema/account_tables.h"
#include "kovra/schema/kinds.h"
#include "kovra/schema/settings_tables.h"

namespace kovra {

// What differs between customers and suppliers, so that one rule serves both. The twin tables name all their other
// columns alike: DebtorFin.Out30 also reads a row of CreditorFin.
struct AccountSide {
    const char* noun;
    const TableColumn<int>& accountId;  // of the master table; the same name in the balances and the ledger
    const TableSchema& balances;
    const TableIndex& ledger;  // by account, date and time
    const TableColumn<int>& month;
    const TableColumn<int>& year;
    const TableColumn<int>& closedMonth;  // these two of the table of month-end balances
    const TableColumn<int>& closedYear;
    const TableColumn<int>* branchId;  // null where accounts have none
    const char* finalAdjustment;
    const TableColumn<int>& nextAdjustment;
    std::array<const char*, 3> payableKinds;  // what a payment can be allocated to
    std::array<const char*, 4> openKinds;
    std::array<const char*, 4> finalKinds;
};

inline constexpr AccountSide kCustomers{
    .noun = "customer",
    .accountId = Debtors.DebtorId,
    .balances = DebtorFin,
    .ledger = DebtorLedger.iDebtor,
    .month = System.CurrMonth,
    .year = System.CurrYear,
    .closedMonth = DebtorBal.DMonth,
    .closedYear = DebtorBal.DYear,
    .branchId = &Debtors.BranchId,
    .finalAdjustment = TranKind::FinalCustomerAdjustment,
    .nextAdjustment = SysNexts.NextDAdjustNo,
    .payableKinds = {TranKind::Invoice, TranKind::FinalCustomerCredit, TranKind::FinalCustomerAdjustment},
    .openKinds = {TranKind::Order, TranKind::CustomerCredit, TranKind::CustomerAdjustment, TranKind::Receipt},
    .finalKinds = {TranKind::Invoice, TranKind::FinalCustomerCredit, TranKind::FinalCustomerAdjustment,
                   TranKind::FinalReceipt},
};

inline constexpr AccountSide kSuppliers{
    .noun = "supplier",
    .accountId = Creditors.CreditorId,
    .balances = CreditorFin,
    .ledger = CreditorLedger.iCreditor,
    .month = System.CredCurrMonth,
    .year = System.CredCurrYear,
    .closedMonth = CreditorBal.CMonth,
    .closedYear = CreditorBal.CYear,
    .branchId = nullptr,
    .finalAdjustment = TranKind::FinalSupplierAdjustment,
    .nextAdjustment = SysNexts.NextCAdjustNo,
    .payableKinds = {TranKind::FinalPurchaseOrder, TranKind::FinalSupplierCredit, TranKind::FinalSupplierAdjustment},
    .openKinds = {TranKind::PurchaseOrder, TranKind::SupplierCredit, TranKind::SupplierAdjustment,
                  TranKind::SupplierPayment},
    .finalKinds = {TranKind::FinalPurchaseOrder, TranKind::FinalSupplierCredit, TranKind::FinalSupplierAdjustment,
                   TranKind::FinalSupplierPayment},
};

}  // namespace kovra
