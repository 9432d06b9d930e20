/*
 * Turns an unsaved supplier adjustment into a finalised one in a single step, with no open
 * document in between. The number is drawn inside the posting and handed out only if that
 * succeeds. The document is stored first, and then its total goes to the supplier's balances and
 * ledger.
 */
#include "kovra/posting/accounts/supplier_adjustments.h"

#include "kovra/posting/accounts/account_updates.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/counters.h"
#include "kovra/schema/document_tables.h"
#include "platform/core/xprocs.h"

namespace kovra {

std::optional<int> PostSupplierAdjustment(Company& company, const Dataset& draft) {
    int number = 0;
    const bool posted = RunPosting(company, FinalisationReversed("adjustment"), [&] {
        const int supplierId = draft.Get(Tran.DebCredId);
        // Rounded once, so that document, balances and ledger get the same figure.
        const double total = Round2(draft.Get(Tran.TranTotal));
        const Date today = Today();
        number = GetNextTranNo(company, SysNexts.NextCAdjustNo);
        const TranKey adjustment{number, TranKind::FinalSupplierAdjustment};
        company.Insert(Tran,
                       CopyOf(draft, {Tran.DebCredId, Tran.StaffId, Tran.ExtraInfo, Tran.TaxExempt, Tran.TaxTotal}) +
                           Changes{{Tran.TranNo, number},
                                   {Tran.TranType, adjustment.type},
                                   {Tran.TranDate, today},
                                   {Tran.TranTotal, total}} +
                           FinalisedBy(company, today));
        UpdateCreditorFin(company, supplierId, total, today);
        UpdateCreditorLedger(company,
                             {number, supplierId, "Adjustment", QString("Adjustment # %1").arg(number), total, today});
        // The flag is worked out from the key, so the document has to be stored by now.
        WriteFullyPaid(company, adjustment);
        return true;
    });
    return posted ? std::optional(number) : std::nullopt;
}

}  // namespace kovra
