#pragma once

// The settings that need more than company.Setting(System.Name).

#include "kovra/procs/company.h"

namespace kovra {

// Whether selling prices, cost prices and the prices of stock items are entered with tax.
bool IncludeGST(Company& company);
bool CostIncludeGST(Company& company);
bool StockIncludeGST(Company& company);

QString GetPeiCaption(Company& company);

// What the company calls its user price 1 to 4; empty when it does not use that price.
QString PriceLabel(Company& company, int price);
inline bool PriceLabelSet(Company& company, int price) {
    return !PriceLabel(company, price).isEmpty();
}

// One of the facts about an item that document and stock windows show beside it.
struct InfoSlot {
    QString label;
    QString field;  // of Stock, or one that AddStockFields adds
};
inline constexpr int kInfoSlots = 6;
InfoSlot SystemInfoStr(Company& company, int slot);  // from 1

void UpdateStockStockStart(Company& company, bool stockTakeStarted);

}  // namespace kovra
