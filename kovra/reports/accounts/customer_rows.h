#pragma once

// Pieces of SQL that the customer reports share.

#include <QString>

namespace kovra {

inline const QString kCustomerColumns =
    "Debtors.DebtorId, Debtors.Company, Debtors.Surname, Debtors.\"First\", Debtors.Address1, Debtors.Address2, "
    "Debtors.Town, Debtors.PCode, Debtors.PostAdd1, Debtors.PostAdd2, Debtors.PostTown, Debtors.PostPCode, "
    "Debtors.Phone, Debtors.Fax, Debtors.Mobile, Debtors.CreditLimit, Debtors.DebtorType, Debtors.DebtorCodeId, "
    "Debtors.Remarks, Debtors.BranchId, Debtors.DiscDays, Debtors.DiscAmt, Debtors.UseClient, Debtors.ABN AS Abn, "
    "Debtors.AccountType";

inline const QString kBranchAndGroupJoins =
    " LEFT OUTER JOIN Branch ON Branch.BranchId = Debtors.BranchId"
    " LEFT OUTER JOIN Codes AS DCCodes ON DCCodes.CodeId = Debtors.DebtorCodeId";

// The sum of the four ages in DebtorFin or DebtorBal.
inline QString AgedTotal(const QString& table) {
    return QString("%1.Out00 + %1.Out30 + %1.Out60 + %1.Out90").arg(table);
}

// Conditions on a sum of money, which may be a hair off the cent that it stands for.
inline QString IsPositive(const QString& sum) {
    return '(' + sum + ") > 0.005";
}
inline QString IsNegative(const QString& sum) {
    return '(' + sum + ") < -0.005";
}
inline QString IsNotZero(const QString& sum) {
    return "ABS(" + sum + ") > 0.005";
}

}  // namespace kovra
