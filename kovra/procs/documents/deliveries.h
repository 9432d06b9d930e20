#pragma once

// Where a customer's document is delivered, and whether its delivery has been booked.

#include "kovra/procs/company.h"

namespace kovra {

// DelAddress.DAType. The addresses of purchase orders belong to no one supplier, and have the account -1.
inline constexpr char kCustomerAddress[] = "D";
inline constexpr char kPurchaseAddress[] = "C";
// Adds the address, or tells the user that it is there already.
void SaveDeliveryAddress(Company& company, const QString& type, int accountId, const QString& address);

// Whether the document has a booked delivery.
bool DeliveryIsConfirmed(Company& company, int tranNo);

}  // namespace kovra
