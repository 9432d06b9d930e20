#pragma once

// The documents of a job. A link is a row of JobDetails, and the document carries the job's number too: Tran.JobId,
// or CSel.JobId for a colour selection. The two change together, in one transaction.

#include "kovra/procs/company.h"

namespace kovra {

// Whether the document is kept in CSel rather than in Tran.
bool IsColourSelection(const QString& kind);

// Links the document to a saved job (its JobId is not 0). Throws when the document is missing or is already linked
// to this job; nothing is then changed.
void LinkToJob(Company& company, int jobId, const TranKey& document);

// Removes the link and clears the document's job number. Throws on an engine error; nothing is then changed.
void UnlinkFromJob(Company& company, int jobId, const TranKey& document);

// Keeps the link of a document that is given another kind (an estimate that becomes an order, an order that is
// finalised or deleted) with it. Call it before the document's own key changes.
void MoveJobLink(Company& company, const TranKey& document, const QString& newKind);

}  // namespace kovra
