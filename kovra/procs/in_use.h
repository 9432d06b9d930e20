#pragma once

// Whether a record may be deleted or archived.

#include "kovra/procs/accounts/account_side.h"
#include "kovra/procs/company.h"

namespace kovra {

// Whether any row of the table holds the value in that column.
bool CodeIsInUse(Company& company, const TableSchema& table, const AnyColumn& column, const Value& value);
template <typename T>
bool CodeIsInUse(Company& company, const TableColumn<T>& column, const std::type_identity_t<T>& value) {
    return CodeIsInUse(company, column.Table(), column, value);
}
// The same among the documents of these kinds; `column` is one of Tran.
bool CodeIsInUse(Company& company, const TableColumn<int>& column, int value, const QStringList& kinds);

// Whether the item has ever moved, or is on any document.
bool StockIsInUse(Company& company, int stockId);

// Whether no open document uses the shade; and whether no open or finalised document names the account or client.
bool ShadeNotInLiveUse(Company& company, const ShadeKey& shade);
bool AccountNotInLiveUse(Company& company, const AccountSide& side, int accountId);
bool ClientNotInLiveUse(Company& company, int clientId);

bool StockToBeArchived(Company& company, int stockId);  // marked, or gone

// Whether nothing is owed, open or reserved, and nothing is dated on or after `archiveDate`.
bool AccountOkToArchive(Company& company, const AccountSide& side, int accountId, Date archiveDate);
bool ClientOkToArchive(Company& company, int clientId, Date archiveDate);
bool StockOkToArchive(Company& company, int stockId, Date archiveDate);

}  // namespace kovra
