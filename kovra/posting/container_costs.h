#pragma once

// The landed cost of a container's goods. Its freight and agency are spread over all its lines, and each manufacturer's
// duty, duty tax and sundry costs over that manufacturer's lines, by their share of the weight. The shares are in whole
// cents and add up to the amount spread: what rounding leaves over goes, a cent each, to the lines that lost most.

#include <vector>

#include "kovra/procs/company.h"

namespace kovra {

// `amount` in cents among `weights`; an amount over no weight goes nowhere.
std::vector<double> SpreadByWeight(double amount, const std::vector<double>& weights);

// The weight of a container line: its boxes at their weight; 0 without pieces per box.
double LineWeight(const Records& line);

// Writes each line's freight, agency, duty and shares, and its landed unit price, in one transaction.
void SpreadContainerCosts(Company& company, int cogNo);

}  // namespace kovra
