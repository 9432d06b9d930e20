#pragma once

// Small questions and changes of the customer document windows.

#include <optional>

#include "kovra/procs/company.h"

namespace kovra {

// The number of another document of the customer with this order number, in any case; 0 when there is none.
int DebtorOrderNoExists(Company& company, int debtorId, const QString& orderNo, int tranNo);
bool CustomerInQuery(Company& company, int debtorId);
bool ForceDebtorClientId(Company& company, int debtorId);
bool ForceDebtorsOrderNo(Company& company, int debtorId);

// False when there is no such document.
bool intUpdateTranValue(Company& company, const TranKey& document, const TableColumn<int>& column, int value);
void UpdateTranReqDate(Company& company, const TranKey& document, Date required);

// DelAddress.DAType. The addresses of purchase orders belong to no one supplier, and have the account -1.
inline constexpr char kCustomerAddress[] = "D";
inline constexpr char kPurchaseAddress[] = "C";
// Adds the address, or tells the user that it is there already.
void SaveDeliveryAddress(Company& company, const QString& type, int accountId, const QString& address);
bool DeliveryIsConfirmed(Company& company, int tranNo);

bool HoldingItemInUse(Company& company, const TranKey& document);

// The customer's warning, which may be empty, when a piece of the item is larger than allowed in that part of a room.
std::optional<QString> CustSpecNotOk(Company& company, int debtorId, int roomLocationId, int stockId);

}  // namespace kovra
