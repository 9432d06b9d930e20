/*
 * Answers questions about documents and their customers, and makes small changes to stored headers
 * and delivery addresses. Each function finds its rows by key or index through the company and
 * keeps no state between calls. Most are single lookups; saving an address searches and inserts in
 * one transaction.
 */
#include "kovra/procs/documents/document_facts.h"

#include "kovra/procs/counters.h"
#include "kovra/schema/tables.h"
#include "platform/core/xprocs.h"

namespace kovra {

// Gives the number of the first other document with this order number, or 0 if there is none. The
// document being entered passes its own tranNo, so that it does not count as its own duplicate.
int DebtorOrderNoExists(Company& company, int debtorId, const QString& orderNo, int tranNo) {
    for (const Records& document : company.Range(Tran.iDebtorOrderNo, {debtorId, orderNo})) {
        if (document.Get(Tran.TranNo) != tranNo)
            return document.Get(Tran.TranNo);
    }
    return 0;
}

bool CustomerInQuery(Company& company, int debtorId) {
    return company.Lookup(Debtors.DebtorType, {debtorId}) == "Q";
}

bool ForceDebtorClientId(Company& company, int debtorId) {
    return company.Lookup(Debtors.ForceClientId, {debtorId});
}

bool ForceDebtorsOrderNo(Company& company, int debtorId) {
    return company.Lookup(Debtors.ForceDebtorsOrderNo, {debtorId});
}

// False means that the document has no header, and nothing was written.
bool intUpdateTranValue(Company& company, const TranKey& document, const TableColumn<int>& column, int value) {
    Records header = company.Find(Tran, document);
    if (!header)
        return false;
    header.Update({{column, value}});
    return true;
}

void UpdateTranReqDate(Company& company, const TranKey& document, Date required) {
    // A document without a header is passed over silently.
    if (Records header = company.Find(Tran, document))
        header.Update({{Tran.RequiredDate, required}});
}

void SaveDeliveryAddress(Company& company, const QString& type, int accountId, const QString& address) {
    Transaction transaction(company);
    // Only addresses of the same type and account are compared, so two customers may share one
    // address.
    for (const Records& saved : company.Range(DelAddress.iDAType, {type, accountId})) {
        if (saved.Get(DelAddress.DAddress).compare(address, Qt::CaseInsensitive) == 0) {
            company.Information(type == kCustomerAddress ? "This address already exists for this customer."
                                                         : "This delivery address already exists.");
            return;
        }
    }
    company.Insert(DelAddress, {{DelAddress.DAddressId, GetNextTranNo(company, SysNexts.NextDelAddNo)},
                                {DelAddress.DAType, type},
                                {DelAddress.DebCredId, accountId},
                                {DelAddress.DAddress, address}});
    transaction.Commit();
}

bool DeliveryIsConfirmed(Company& company, int tranNo) {
    return tranNo >= 1 && company.Exists(Delivery.iTranNo, {tranNo});
}

bool HoldingItemInUse(Company& company, const TranKey& document) {
    // A setting of 0 means that no holding item is chosen. Without this test, lines whose StockId
    // is 0 would count as holding it.
    const int holdingItem = company.Setting(System.HoldStockId);
    return holdingItem != 0 && company.Exists(TranDetail.iTranStock, {document.no, document.type, holdingItem});
}

// No value means that the size is accepted. A warning may be an empty text and still be a refusal,
// so callers must test whether there is a value, not whether there is text.
std::optional<QString> CustSpecNotOk(Company& company, int debtorId, int roomLocationId, int stockId) {
    constexpr double kSquareMillimetresPerMetre = 1'000'000;
    const Records limit = company.Find(DebtorSpecs, {debtorId, roomLocationId});
    const Records item = company.Find(Stock, {stockId});
    // The limit applies only where the customer has one for this room location and the item is
    // measured by area.
    if (!limit || item.Get(Stock.MeasureUnit) != "Area")
        return std::nullopt;
    // Sides of 1200 and 2400 give 2,880,000 / 1,000,000 = 2.88.
    const double area = Round2(item.Get(Stock.Measure1) * item.Get(Stock.Measure2) / kSquareMillimetresPerMetre);
    // Both sides are rounded to two places, so an area equal to the limit passes: 2.88 against
    // 2.88 is accepted, 2.89 is not.
    if (area <= Round2(limit.Get(DebtorSpecs.MaxArea)))
        return std::nullopt;
    return limit.Get(DebtorSpecs.WarningMsg);
}

}  // namespace kovra
