#pragma once

// The writes to documents from which postings, deletions and restorations are made.

#include "kovra/procs/company.h"

namespace kovra {

// Marks every line as supplied in full.
void UpdateQtySupp(Company& company, const TranKey& document);

// Moves the document's lines, images, job link and both ends of its allocations to another kind. The header stays.
void UpdateTranDetailType(Company& company, const TranKey& document, const QString& newKind);

// The same together with the header, a row of Tran that also gets `more`. Gives the document's new key.
TranKey ChangeKind(Company& company, Records& header, const QString& newKind, const Changes& more = {});

}  // namespace kovra
