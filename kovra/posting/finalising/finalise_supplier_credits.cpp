/*
 * Posts a supplier's credit in a single posting: the goods leave stock, the supplier's balances
 * and ledger take the total, and the document changes to its final kind. The allocation check
 * comes before any of these writes.
 */
#include "kovra/posting/finalising/finalise_supplier_credits.h"

#include "kovra/posting/accounts/account_updates.h"
#include "kovra/posting/accounts/allocating.h"
#include "kovra/posting/documents/document_updates.h"
#include "kovra/posting/posting_time.h"
#include "kovra/posting/stock/stock_updates.h"
#include "kovra/schema/document_tables.h"
#include "platform/core/xprocs.h"

namespace kovra {

bool FinaliseCreditorCredit(Company& company, int tranNo) {
    const TranKey credit{tranNo, TranKind::SupplierCredit};
    if (!StockFitToFinalise(company, credit))
        return false;

    return PostDocument(company, credit, {"creditor credit", "credit"}, [&](Records& header) {
        // Rounded once, so that the check, the balances and the ledger all use the same figure.
        const double total = Round2(header.Get(Tran.TranTotal));
        if (OverAllocated(company, {credit, total})) {
            company.Information(kOverAllocated);
            return false;
        }
        const QString comment = QString("Credit # %1").arg(tranNo);
        // Has to run before the loop, which takes out the DefQtySupp that it fills in.
        UpdateQtySupp(company, credit);
        Time time = Now().TimePart();
        for (const Records& line : company.Range(TranDetail, credit)) {
            const ShadeKey shade = ShadeKeyOf(line);
            const double qty = line.Get(TranDetail.DefQtySupp);
            // A credited 5 is -5 in the shade, its location and the ledger alike.
            UpdateShadeQty(company, shade, {.inStock = -qty}, line.Get(TranDetail.WHLocationId), -qty);
            UpdateStockLedger(company, shade, {"Credit", comment, -qty, 0, time});
            time = NextPostingTime(time);
        }
        const int supplierId = header.Get(Tran.DebCredId);
        // Read once, so the ledger row and the finalised document cannot get different days around
        // midnight.
        const Date today = Today();
        UpdateAllocatedCreditorFin(company, {supplierId, credit, total});
        // The ledger takes the total as a negative amount, while the balances above are given it
        // as positive.
        UpdateCreditorLedger(company, {tranNo, supplierId, "Credit", comment, -total, today});
        VerifyStockAfter(company,
                         ChangeKind(company, header, TranKind::FinalSupplierCredit, FinalisedBy(company, today)));
        return true;
    });
}

}  // namespace kovra
