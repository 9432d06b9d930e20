#pragma once

// The landed cost of a container's goods. Its freight and agency are spread over all its lines, and each manufacturer's
// duty, duty tax and sundry costs over that manufacturer's lines, by their share of the weight. A line's share is a
// percentage to 4 decimals and its part of a charge is rounded to the cent line by line, so the lines' parts need not
// add up exactly to the charge.
//
// A purchase line is on at most one container. Each change of what a container holds runs in one transaction.

#include <vector>

#include "kovra/procs/company.h"
#include "kovra/schema/container_tables.h"

namespace kovra {

// Each weight's share of their sum, in percent to 4 decimals; all 0 when they weigh nothing.
std::vector<double> WeightShares(const std::vector<double>& weights);

// The weight of a container line: its boxes at their weight; 0 without pieces per box.
double LineWeight(const Records& line);

// The container's charges, each in its own currency at its own rate; a rate of 0 makes the charge nothing.
struct ContainerCharges {
    double freight = 0;
    double freightRate = 0;
    double agency = 0;
    double agencyRate = 0;
};
// Of a row of Cog, saved or still being edited.
template <typename Row>
ContainerCharges ChargesOf(const Row& container) {
    return {container.Get(Cog.Freight), container.Get(Cog.FreightCRate), container.Get(Cog.Agency),
            container.Get(Cog.AgencyCRate)};
}

// Writes each line's freight, agency, duty and shares, and its landed unit price, in one transaction. The first takes
// the charges as the container has them stored; the second as its header shows them before they are saved.
void SpreadContainerCosts(Company& company, int cogNo);
void SpreadContainerCosts(Company& company, int cogNo, const ContainerCharges& charges);

// Ties these lines of a live purchase order to the container. A line that has gone, or that is on a container by now,
// is left as it is. Gives how many were tied.
int TieLinesToContainer(Company& company, int cogNo, const TranKey& purchase, const std::vector<int>& lineNos);

// Takes a line off the container: its purchase line is free again, and the duty rows follow the manufacturers left.
void RemoveContainerLine(Company& company, int cogNo, int tranNo, int cogLink);

// Deletes the container and its lines, and frees their purchase lines. The cost prices that it has written stay.
void DeleteContainer(Company& company, int cogNo);

// Gives every line of the container that has no currency this one, at this rate.
void FillBlankCurrencies(Company& company, int cogNo, int currencyId, double rate);

}  // namespace kovra
