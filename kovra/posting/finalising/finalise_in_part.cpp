/*
 * Finalises an order at what was picked. Inside one posting the lines and total are first
 * rewritten to the picked quantities, then FinaliseOrder charges that total and turns the order
 * into an invoice with the same number. If anything is still owed, a back order is built from the
 * invoice's lines, the two are linked both ways, and the allocations are balanced between them.
 * With 10 ordered and 6 picked, the invoice carries 6 and the back order 4.
 */
#include "kovra/posting/finalising/finalise_in_part.h"

#include "kovra/posting/documents/document_lines.h"
#include "kovra/posting/finalising/finalise_purchases.h"
#include "kovra/posting/finalising/finalise_sales.h"
#include "kovra/procs/accounts/allocations.h"
#include "kovra/procs/documents/order_checks.h"
#include "kovra/procs/documents/totals.h"
#include "kovra/schema/document_tables.h"
#include "platform/core/xprocs.h"

namespace kovra {
namespace {

// In the line's unit.
double StillOwed(const Dataset& line) {
    // Rounding before and after the subtraction keeps floating-point residue from making a
    // finished line look owed. The result is negative for a part-picked negative line, so callers
    // compare it with 0.
    return Round2(Round2(line.Get(TranDetail.Qty)) - Round2(line.Get(TranDetail.QtySupp)));
}

// Values each line at what was picked, totals the order, and gives whether everything was.
bool ValueAsPicked(Company& company, Records& header) {
    bool complete = true;
    for (Records& line : company.Range(TranDetail, TranKeyOf(header))) {
        const double picked = SuppliedDefQty(company, line);
        line.Update(Changes{{TranDetail.DefQtySupp, picked}});
        if (StillOwed(line) != 0)
            complete = false;
    }
    if (complete)
        return true;
    // A second pass, because only now is the order known to be short. A complete order returns
    // above with its stored amounts untouched.
    for (Records& line : company.Range(TranDetail, TranKeyOf(header)))
        line.Update(LineAmountsFor(company, line, line.Get(TranDetail.DefQtySupp), header.Get(Tran.TaxExempt)));
    TotalDocument(company, header);
    return false;
}

TranKey CreateBackOrder(Company& company, const TranKey& invoice) {
    const Records header = company.Find(Tran, invoice);
    const Changes copied =
        CopyOf(header, {Tran.DebCredId, Tran.ClientId, Tran.TranDate, Tran.StaffId, Tran.RequiredDate, Tran.OrderNo,
                        Tran.DeliveryAddress, Tran.BranchId, Tran.TaxExempt, Tran.InstallationMemo, Tran.Sample});
    const TranKey backOrder =
        NewDocument(company, TranKind::Order, SysNexts.NextInvoiceNo, copied + Changes{{Tran.ParentTran, invoice.no}});
    for (const Records& line : company.Range(TranDetail, invoice)) {
        if (StillOwed(line) == 0)
            continue;
        const Changes item =
            CopyOf(line, {TranDetail.StockId, TranDetail.ManCodeId, TranDetail.Shade, TranDetail.WHLocationId,
                          TranDetail.Description, TranDetail.LocCodeId, TranDetail.Unit, TranDetail.Price,
                          TranDetail.PriceInc, TranDetail.Discount});
        const int lineNo = AddLine(company, backOrder, item + Changes{{TranDetail.Qty, StillOwed(line)}});
        // DefQty was not among the values given to AddLine, so the line is read back to learn how
        // much to unbook.
        Records added = company.Find(TranDetail, {backOrder.no, backOrder.type, lineNo});
        // What was not picked is reserved still, by the order that it came from.
        BookLine(company, added, -added.Get(TranDetail.DefQty));
        added.Update(CopyOf(line, {TranDetail.CostPriceEx, TranDetail.CostPriceInc}));
    }
    return backOrder;
}

}  // namespace

std::optional<Finalised> FinaliseOrderInPart(Company& company, int tranNo, const PostingDate& when) {
    const TranKey order{tranNo, TranKind::Order};
    if (!StockFitToFinalise(company, order))
        return std::nullopt;

    // The invoice's key is known beforehand because FinaliseOrder keeps the number and changes
    // only the kind.
    Finalised done{{tranNo, TranKind::Invoice}, {}};
    const bool posted = RunPosting(company, FinalisationReversed("order"), [&] {
        Records header = company.Find(Tran, order);
        if (!header)
            return RefuseMissing(company, "order");
        const bool complete = ValueAsPicked(company, header);
        // Payment is checked after the valuation, so it is judged against the picked goods.
        // FinaliseOrder reads the order afresh by number, and AsMarked stops it from overwriting
        // the picked quantities.
        if (!OrderPaidAsRequired(company, order) ||
            !FinaliseOrder(company, tranNo, when, complete ? Supplied::Everything : Supplied::AsMarked))
            return false;
        if (!complete) {
            // This has to follow FinaliseOrder: the lines are read under the invoice's key, which
            // exists only once the kind has changed.
            done.next = CreateBackOrder(company, done.made);
            company.Find(Tran, done.made).Update(Changes{{Tran.ChildTran, done.next->no}});
            BalanceAllocations(company, done.made.no, done.next->no);
        }
        return true;
    });
    return posted ? std::optional(done) : std::nullopt;
}

}  // namespace kovra
