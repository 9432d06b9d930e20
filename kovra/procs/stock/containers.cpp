/*
 * Ties purchase lines to a container and builds the container's own rows from them. A line is
 * first given the container's number and a fresh link, and the later steps find it again through
 * the indexes on those two columns. So a line has to be tied before its CogDetail row or its
 * manufacturer's duty row can be made. UpdatePoWithCog carries a cost the other way, from the
 * container back to the purchase line.
 */
#include "kovra/procs/stock/containers.h"

#include <QStringList>
#include <set>

#include "kovra/procs/counters.h"
#include "kovra/procs/documents/totals.h"
#include "kovra/procs/item_tax.h"
#include "kovra/schema/container_tables.h"
#include "kovra/schema/document_tables.h"
#include "kovra/schema/stock_tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

void AddContainerLine(Company& company, const Records& line) {
    const Records item = company.Find(Stock, {line.Get(TranDetail.StockId)});
    const Records options = company.All(CogOptions);

    // The link must go along, because UpdateCogTransaction looks it up in CogDetail to tell which
    // lines already have a row.
    Changes row = CopyOf(line, {TranDetail.CogNo, TranDetail.TranNo, TranDetail.CogLink});
    row.emplace_back(CogDetail.ManCodeId, item.Get(Stock.ManCodeId));
    row.emplace_back(CogDetail.AUCurrentPrice, Round2(item.Get(Stock.LandCost)));
    // A column whose option is off is left out of the insert altogether, not written as zero.
    if (options.Get(CogOptions.cbDefQtyReceived))
        row.emplace_back(CogDetail.QtySupp, line.Get(TranDetail.DefQty));
    if (options.Get(CogOptions.cbDefPiecesPerBox))
        row.emplace_back(CogDetail.PcsPerBox, item.Get(Stock.QtyInBox));
    if (options.Get(CogOptions.cbBoxWeight))
        row.emplace_back(CogDetail.KgPerBox, Round2(item.Get(Stock.BoxWeight)));
    company.Insert(CogDetail, row);
}

}  // namespace

void UpdateTranDetailCog(Company& company, int cogNo, const TranKey& purchase, int lineNo) {
    Transaction transaction(company);
    // The link is drawn inside the condition, so a line that is not found uses none up.
    if (Records line = company.Find(TranDetail, {purchase.no, purchase.type, lineNo}))
        line.Update({{TranDetail.CogNo, cogNo}, {TranDetail.CogLink, GetNextCogLink(company)}});
    transaction.Commit();
}

void RemovePODetailCogNo(Company& company, int cogLink) {
    // Zero in both columns marks a line as tied to no container. The CogDetail row made for the
    // link is not touched here.
    if (Records line = company.Find(TranDetail.iCogLink, {cogLink}))
        line.Update({{TranDetail.CogNo, 0}, {TranDetail.CogLink, 0}});
}

void UpdateCogTransaction(Company& company, int cogNo) {
    Transaction transaction(company);
    for (const Records& line : company.Range(TranDetail.iCogNo, {cogNo})) {
        // A second run adds rows just for lines tied since the first. A row that exists is left as
        // it is, even if its purchase line has changed.
        if (!company.Exists(CogDetail.iCogLink, {line.Get(TranDetail.CogLink)}))
            AddContainerLine(company, line);
    }
    transaction.Commit();
}

void UpdateCogManDuty(Company& company, int cogNo) {
    Transaction transaction(company);
    // Sets, because several lines may share a manufacturer. With lines of 3 and 5 and duty rows
    // for 5 and 8, the loops below insert 3 and delete 8. The row of 5 is not rewritten, so
    // whatever else it holds survives.
    std::set<int> carried;
    for (const Records& line : company.Range(TranDetail.iCogNo, {cogNo}))
        carried.insert(line.Get(TranDetail.ManCodeId));
    std::set<int> listed;
    for (const Records& duty : company.Range(CogManDuty, {cogNo}))
        listed.insert(duty.Get(CogManDuty.ManCodeId));

    for (const int manufacturer : carried) {
        if (!listed.contains(manufacturer))
            company.Insert(CogManDuty, {{CogManDuty.CogNo, cogNo}, {CogManDuty.ManCodeId, manufacturer}});
    }
    for (const int manufacturer : listed) {
        if (!carried.contains(manufacturer))
            company.Find(CogManDuty, {cogNo, manufacturer}).Delete();
    }
    transaction.Commit();
}

int GetProductFromCog(Company& company, int cogNo, int cogLink) {
    const Records line = company.Find(TranDetail.iCogNoLink, {cogNo, cogLink});
    return line ? line.Get(TranDetail.StockId) : -1;
}

void UpdatePoWithCog(Company& company, int cogNo, int cogLink, double cost) {
    Transaction transaction(company);
    Records line = company.Find(TranDetail.iCogNoLink, {cogNo, cogLink});
    if (!line)
        return;
    const int taxId = company.Lookup(Stock.TaxId, {line.Get(TranDetail.StockId)});
    line.Update({{TranDetail.Price, cost}, {TranDetail.PriceInc, GetGSTIncPrice(company, taxId, cost)}});

    // A total that has reached the supplier's ledger must not change.
    const TranKey purchase = TranKeyOf(line);
    // Other kinds of document get the new line price but are not totalled again.
    if (purchase.type == TranKind::PurchaseOrder && company.Lookup(Tran.AllocNo, purchase) != kSupplierPosted)
        TotalDocument(company, purchase);
    transaction.Commit();
}

QString POHasOpenCog(Company& company, int purchaseNo) {
    QStringList open;
    for (const Records& line : company.Range(TranDetail, {purchaseNo, TranKind::PurchaseOrder})) {
        const int cogNo = line.Get(TranDetail.CogNo);
        if (company.Lookup(Cog.Status, {cogNo}) == kContainerOpen)
            open << QString::number(cogNo);
    }
    // Several lines may lie in one container: 12, 1, 12 becomes "12, 1", in the order in which the
    // lines first name them.
    open.removeDuplicates();
    return open.join(", ");
}

}  // namespace kovra
