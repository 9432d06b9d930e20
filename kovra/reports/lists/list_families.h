#pragma once

// The lists of customers' and suppliers' documents, receipts, balances and sales, by family.

#include "kovra/reports/declarations.h"
#include "platform/core/xprocs.h"

namespace kovra {

template <typename T>
std::vector<T> operator+(std::vector<T> first, const std::vector<T>& second) {
    first.insert(first.end(), second.begin(), second.end());
    return first;
}

Reports HeaderListReports();   // a line for each document
Reports LineListReports();     // each document with its lines
Reports ReceiptListReports();  // receipts by payment type, and the deposits on orders
Reports SupplierReports();     // suppliers and their balances, and the quantities on purchase orders
Reports AdjustmentReports();
Reports MonthlySalesReports();  // month by month over a financial year, and what customers hold

}  // namespace kovra
