#pragma once

#include "kovra/common/documents/document_policy.h"

// What the editor and the viewer of problem costings share. A problem costing moves no stock and posts to no ledger:
// finalising and deleting only change its kind.
namespace kovra {

// The caption, message and noun of both windows; the columns are each window's own.
DocumentPolicy ProblemCostingBasics(const DocumentKey& window, const QString& caption, const QString& kind);

// The header's checks and defaults, and those of its lines.
HeaderPolicy ProblemCostingHeader();
LinePolicy ProblemCostingLines();

// A sub total, or a stock message, without a problem code takes that of the line before it, so that every line of a
// problem costing stays under a problem.
void CodeLikeLineBefore(Document& problem);
void RequireProblemCode(Document& problem);

}  // namespace kovra
