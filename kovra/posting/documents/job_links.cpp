/*
 * Keeps a document's job number and its JobDetails row in step: LinkToJob and UnlinkFromJob write
 * both sides inside one transaction. DocumentRow and JobIdOf choose between CSel and Tran by the
 * same test, so a row is read with a column of its own table. The kind is part of the key by which
 * a link is found, so MoveJobLink has to carry the link along when the kind changes.
 */
#include "kovra/posting/documents/job_links.h"

#include "kovra/schema/document_tables.h"
#include "kovra/schema/kinds.h"
#include "kovra/schema/project_tables.h"

namespace kovra {
namespace {

// The row that carries the document's job number.
Records DocumentRow(Company& company, const TranKey& document) {
    return IsColourSelection(document.type) ? company.Find(CSel, document) : company.Find(Tran, document);
}

const Column<int>& JobIdOf(const TranKey& document) {
    return IsColourSelection(document.type) ? CSel.JobId : Tran.JobId;
}

}  // namespace

bool IsColourSelection(const QString& kind) {
    return kind == TranKind::ColourSelection || kind == TranKind::FinalColourSelection;
}

void LinkToJob(Company& company, int jobId, const TranKey& document) {
    assert(jobId != 0);
    Transaction transaction(company);
    Records row = DocumentRow(company, document);
    if (!row)
        throw UserError(QString("Document %1 could not be found.").arg(document.no));
    if (company.Exists(JobDetails, {jobId, document.no, document.type}))
        throw UserError("This transaction has already been added.");
    company.Insert(JobDetails,
                   {{JobDetails.JobId, jobId}, {JobDetails.TranNo, document.no}, {JobDetails.TranType, document.type}});
    row.Update({{JobIdOf(document), jobId}});
    transaction.Commit();
}

void UnlinkFromJob(Company& company, int jobId, const TranKey& document) {
    Transaction transaction(company);
    // The row may carry another job's number by now. If it holds 9 and job 7 is being unlinked,
    // the 9 stays and only the link of job 7 is deleted.
    if (Records row = DocumentRow(company, document); row && row.Get(JobIdOf(document)) == jobId)
        row.Update({{JobIdOf(document), 0}});
    if (Records link = company.Find(JobDetails, {jobId, document.no, document.type}))
        link.Delete();
    transaction.Commit();
}

void MoveJobLink(Company& company, const TranKey& document, const QString& newKind) {
    // A colour selection keeps its job number in CSel, so the lookup in Tran below does not apply
    // to it.
    if (newKind == document.type || IsColourSelection(document.type))
        return;
    const int jobId = company.Lookup(Tran.JobId, document);
    if (jobId == 0)
        return;
    Transaction transaction(company);
    if (Records link = company.Find(JobDetails, {jobId, document.no, document.type}))
        link.Update({{JobDetails.TranType, newKind}});
    transaction.Commit();
}

}  // namespace kovra
