#pragma once

#include "kovra/procs/company.h"
#include "kovra/procs/tax.h"

namespace kovra {

// The rate of the item's tax code, or of text lines; 0 when there is none.
double ItemTax(Company& company, int stockId);
double AddTax(Company& company, int stockId, double amount);
double RemoveTax(Company& company, int stockId, double amount);

// By tax code. Without such a code the amount comes back untouched.
double GetGSTIncPrice(Company& company, int taxId, double amount);
double GetGSTExPrice(Company& company, int taxId, double amount);

}  // namespace kovra
