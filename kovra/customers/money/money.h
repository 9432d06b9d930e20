#pragma once

#include "kovra/common/window_registry.h"

namespace kovra {

// Receipts, deposits and refunds, allocation, opening balances and the month end of the customer ledger.
void RegisterMoneyWindows(WindowRegistry& registry);

// Its parts.
void RegisterReceiptDialog(WindowRegistry& registry);
void RegisterReceiptList(WindowRegistry& registry);
void RegisterDepositAndRefund(WindowRegistry& registry);
void RegisterCustomerAllocation(WindowRegistry& registry);

}  // namespace kovra
