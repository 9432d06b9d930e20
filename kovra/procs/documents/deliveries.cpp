/*
 * Stores delivery addresses once per account and type, and tells whether a document has a delivery
 * row.
 */
#include "kovra/procs/documents/deliveries.h"

#include "kovra/procs/counters.h"
#include "kovra/schema/tables.h"

namespace kovra {

void SaveDeliveryAddress(Company& company, const QString& type, int accountId, const QString& address) {
    Transaction transaction(company);
    for (const Records& saved : company.Range(DelAddress.iDAType, {type, accountId})) {
        // Only case is ignored: a different space or line break makes a new address.
        if (saved.Get(DelAddress.DAddress).compare(address, Qt::CaseInsensitive) == 0) {
            company.Information(type == kCustomerAddress ? "This address already exists for this customer."
                                                         : "This delivery address already exists.");
            return;
        }
    }
    // The number is drawn after the search, so an address that is already there uses none up.
    company.Insert(DelAddress, {{DelAddress.DAddressId, GetNextTranNo(company, SysNexts.NextDelAddNo)},
                                {DelAddress.DAType, type},
                                {DelAddress.DebCredId, accountId},
                                {DelAddress.DAddress, address}});
    transaction.Commit();
}

bool DeliveryIsConfirmed(Company& company, int tranNo) {
    // Numbers below 1 are answered with false without a search.
    return tranNo >= 1 && company.Exists(Delivery.iTranNo, {tranNo});
}

}  // namespace kovra
