/*
 * Rewrites the rows that belong to a document when it is supplied or given another kind. Those
 * rows are found by the document's number and kind together, so any that kept the old kind would
 * be lost to it. ChangeKind therefore moves them all and the header in one transaction, the header
 * last, because MoveJobLink still looks it up under the old key.
 */
#include "kovra/posting/documents/document_updates.h"

#include "kovra/posting/documents/job_links.h"
#include "kovra/schema/document_tables.h"

namespace kovra {
namespace {

// Each row leaves the range as it is changed.
void MoveRows(Company& company, const TableIndex& index, const TranKey& document, const Change& newKind) {
    // The changed row has dropped out, so the next one is at the front, and the loop ends once the
    // range is empty. If newKind were the document's own kind it would never empty;
    // UpdateTranDetailType returns before that can happen.
    for (Records rows = company.Range(index, document); rows; rows.First())
        rows.Update({newKind});
}

}  // namespace

void UpdateQtySupp(Company& company, const TranKey& document) {
    Transaction transaction(company);
    for (Records& line : company.Range(TranDetail, document)) {
        line.Update(
            {{TranDetail.QtySupp, line.Get(TranDetail.Qty)}, {TranDetail.DefQtySupp, line.Get(TranDetail.DefQty)}});
    }
    transaction.Commit();
}

void UpdateTranDetailType(Company& company, const TranKey& document, const QString& newKind) {
    if (newKind == document.type)
        return;
    Transaction transaction(company);
    MoveJobLink(company, document, newKind);
    MoveRows(company, TranDetail, document, {TranDetail.TranType, newKind});
    MoveRows(company, TranImages, document, {TranImages.TranType, newKind});
    MoveRows(company, Allocation, document, {Allocation.TranType, newKind});
    MoveRows(company, Allocation.iATranNo, document, {Allocation.ATranType, newKind});
    transaction.Commit();
}

TranKey ChangeKind(Company& company, Records& header, const QString& newKind, const Changes& more) {
    Transaction transaction(company);
    const TranKey document = TranKeyOf(header);
    UpdateTranDetailType(company, document, newKind);
    header = company.Find(Tran, document);  // allocating may have rewritten it since it was read
    header.Update(more + Changes{{Tran.TranType, newKind}});
    transaction.Commit();
    return {document.no, newKind};
}

}  // namespace kovra
