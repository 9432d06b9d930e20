#pragma once

// Look-ups that need more than company.Lookup(Table.Column, key). A missing row is never an error.

#include <optional>

#include "kovra/procs/company.h"

namespace kovra {

// In a column that refers to a code, 0 is "no code" and this is "not chosen yet".
inline constexpr int kCodeNotChosen = -1;

bool CodeExists(Company& company, int codeId);  // kCodeNotChosen passes
QString GetCodeDescription(Company& company, int codeId);
// The short code of the code that a column of the item, such as Stock.ManCodeId, refers to.
QString strStockShortCode(Company& company, int stockId, const TableColumn<int>& codeColumn);

// The customer's address for this use ("Invoice", "Receipt", ...), else the general one.
QString GetDebtorEmail(Company& company, int debtorId, const QString& usedFor);

// On one line. A client whose deliveries go to the ordinary address gives that only with `grabNormalAddress`.
QString GetClientDeliveryAddress(Company& company, int clientId, bool grabNormalAddress);

struct Addressee {
    QString attention;
    QString company;
    QString address1;
    QString address2;
    QString address3;
    QString phone;
};
// Of the client, when the customer uses client details and it exists; else of the customer.
Addressee GetDebtorDetails(Company& company, int debtorId, int clientId);

// The only branch; nothing when there are none or several.
std::optional<int> GetDefaultBranch(Company& company);
// The branch that a new document gets: the customer's or the sales person's, as the company has chosen; else 0.
int GetBranch(Company& company, int debtorId, int staffId);

struct BranchDetails {
    QString name;
    QString address1;
    QString address2;
    QString phone;
    QString abn;
};
BranchDetails CustomerBranchDetails(Company& company, int debtorId);
BranchDetails TransactionBranchDetails(Company& company, const TranKey& document);
BranchDetails ColourSelectionBranchDetails(Company& company, const TranKey& selection);

}  // namespace kovra
