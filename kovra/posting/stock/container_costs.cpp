/*
 * Spreads a container's charges over its lines by weight, and puts purchase lines on the container
 * or frees them. SpreadContainerCosts walks the lines in passes: freight and agency first, then
 * duty by manufacturer, and last the unit price, which reads what the earlier passes stored. The
 * functions that change which lines the container holds do not call it, so a caller that wants new
 * prices has to run it afterwards.
 */
#include "kovra/posting/stock/container_costs.h"

#include <algorithm>
#include <numeric>

#include "kovra/procs/stock/containers.h"
#include "kovra/schema/document_tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

double Round4(double value) {
    return fltRound(value, 4);
}

// The rate divides: 150 at a rate of 0.75 gives 200.00.
double LocalAmount(double amount, double rate) {
    return rate != 0 ? Round2(amount / rate) : 0;
}

}  // namespace

std::vector<double> WeightShares(const std::vector<double>& weights) {
    // Shares are rounded one by one and nothing is put right afterwards: weights of 1, 1 and 1
    // give 33.3333 each, 99.9999 in all.
    const long double total = std::accumulate(weights.begin(), weights.end(), 0.0L);
    std::vector<double> shares(weights.size(), 0);
    if (total != 0)
        std::ranges::transform(weights, shares.begin(),
                               [total](double weight) { return Round4(weight / total * 100); });
    return shares;
}

double LineWeight(const Records& line) {
    // 24 pieces at 12 to a box of 10 kg weigh 20 kg.
    const int perBox = line.Get(CogDetail.PcsPerBox);
    return perBox != 0 ? Round2(line.Get(CogDetail.KgPerBox) * (line.Get(CogDetail.QtySupp) / perBox)) : 0;
}

void SpreadContainerCosts(Company& company, int cogNo) {
    Transaction transaction(company);
    const Records container = company.Find(Cog, {cogNo});
    if (!container)
        throw UserError(QString("Container %1 does not exist.").arg(cogNo));
    SpreadContainerCosts(company, cogNo, ChargesOf(container));
    transaction.Commit();
}

void SpreadContainerCosts(Company& company, int cogNo, const ContainerCharges& charges) {
    Transaction transaction(company);

    std::vector<double> weights;
    for (const Records& line : company.Range(CogDetail, {cogNo}))
        weights.push_back(LineWeight(line));
    const std::vector<double> shares = WeightShares(weights);
    const long double freight = LocalAmount(charges.freight, charges.freightRate);
    const long double agency = LocalAmount(charges.agency, charges.agencyRate);
    // Shares are matched to lines by position, so this walk has to meet the lines in the same
    // order as the one that gathered the weights.
    std::size_t index = 0;
    for (Records& line : company.Range(CogDetail, {cogNo})) {
        // With weights of 20 and 60 the shares are 25 and 75, so a freight of 200 is written as 50
        // and 150.
        const long double share = shares[index++];
        line.Update({{CogDetail.OnCosts, static_cast<double>(share)},
                     {CogDetail.Freight, Round2(share / 100 * freight)},
                     {CogDetail.Agency, Round2(share / 100 * agency)}});
    }

    // Only manufacturers with a duty row are dealt with here; a line of any other keeps the duty
    // and share it had.
    for (const Records& duty : company.Range(CogManDuty, {cogNo})) {
        const int maker = duty.Get(CogManDuty.ManCodeId);
        std::vector<double> makersWeights;
        for (const Records& line : company.Range(CogDetail.iCogNoManCode, {cogNo, maker}))
            makersWeights.push_back(LineWeight(line));
        const std::vector<double> makersShares = WeightShares(makersWeights);
        const long double amount = static_cast<long double>(duty.Get(CogManDuty.DutyGST)) + duty.Get(CogManDuty.Duty) +
                                   duty.Get(CogManDuty.SundryCosts);
        std::size_t at = 0;
        for (Records& line : company.Range(CogDetail.iCogNoManCode, {cogNo, maker})) {
            const long double share = makersShares[at++];
            line.Update({{CogDetail.OnCostsManufacturer, static_cast<double>(share)},
                         {CogDetail.Duty, Round2(amount * share / 100)}});
        }
    }

    // This pass must come last, as it adds up the stored freight, agency and duty. Take 10 pieces
    // at 15 with a rate of 0.75: the price is 20, the goods 200, and with 50 freight, 10 agency
    // and 40 duty the landed cost is 300, or 30 each.
    for (Records& line : company.Range(CogDetail, {cogNo})) {
        const double rate = line.Get(CogDetail.ExchangeRate);
        const double qty = line.Get(CogDetail.QtySupp);
        const double price = rate != 0 ? Round2(line.Get(CogDetail.OSPrice) / rate) : 0;
        const double landed =
            Round2(qty * price + line.Get(CogDetail.Freight) + line.Get(CogDetail.Agency) + line.Get(CogDetail.Duty));
        line.Update({{CogDetail.AUUnitPrice, qty != 0 ? Round2(landed / qty) : 0}});
    }
    transaction.Commit();
}

int TieLinesToContainer(Company& company, int cogNo, const TranKey& purchase, const std::vector<int>& lineNos) {
    Transaction transaction(company);
    int tied = 0;
    for (const int lineNo : lineNos) {
        const Records line = company.Find(TranDetail, {purchase.no, purchase.type, lineNo});
        // Checked inside the transaction, so that a line put on another container since the user
        // chose it is passed over and not moved.
        if (!line || line.Get(TranDetail.CogNo) != 0 || line.Get(TranDetail.CogLink) != 0)
            continue;
        UpdateTranDetailCog(company, cogNo, purchase, lineNo);
        ++tied;
    }
    transaction.Commit();
    return tied;
}

void RemoveContainerLine(Company& company, int cogNo, int tranNo, int cogLink) {
    Transaction transaction(company);
    if (Records line = company.Find(TranDetail.iCogNoLink, {cogNo, cogLink}))
        line.Update({{TranDetail.CogNo, 0}, {TranDetail.CogLink, 0}});
    if (Records row = company.Find(CogDetail, {cogNo, tranNo, cogLink}))
        row.Delete();
    // Has to follow the deletion, so that the duty rows are made to fit the lines that are left.
    UpdateCogManDuty(company, cogNo);
    transaction.Commit();
}

void DeleteContainer(Company& company, int cogNo) {
    Transaction transaction(company);
    // The purchase lines are freed first, because the links to them are read from the container
    // lines deleted next.
    for (const Records& line : company.Range(CogDetail, {cogNo}))
        RemovePODetailCogNo(company, line.Get(CogDetail.CogLink));
    company.Range(CogDetail, {cogNo}).DeleteAll();
    if (Records container = company.Find(Cog, {cogNo}))
        container.Delete();
    transaction.Commit();
}

void FillBlankCurrencies(Company& company, int cogNo, int currencyId, double rate) {
    Transaction transaction(company);
    for (Records& line : company.Range(CogDetail, {cogNo})) {
        // A line that has a currency keeps its own rate too; the two are only written together.
        if (line.Get(CogDetail.CurrencyId) == 0)
            line.Update({{CogDetail.CurrencyId, currencyId}, {CogDetail.ExchangeRate, rate}});
    }
    transaction.Commit();
}

}  // namespace kovra
