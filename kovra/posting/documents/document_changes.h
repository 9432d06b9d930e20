#pragma once

#include <functional>
#include <vector>

#include "kovra/procs/company.h"
#include "kovra/schema/tables.h"

// What happens to a document as a whole. Each is one transaction, and throws VQ_Error when the document has gone.
namespace kovra {

// Gives the header, lines, images and allocations another kind, and writes `stamp` to the header. Nothing is booked or
// released: this deletes and restores the kinds that hold no stock.
void ChangeDocumentKind(Company& company, const TranKey& document, const QString& kind, const Changes& stamp = {});

// Throws VQ_Error when a finalised receipt, payment or credit has been allocated to the document, or it is a purchase
// order that has been finalised in part.
void CheckDeletable(Company& company, const TranKey& document);
// After that check: releases what the lines have booked, undoes the allocations both ways, and changes the kind.
void DeleteDocument(Company& company, const TranKey& document, const QString& deletedKind, const Changes& stamp);

// Copies a sales document to a live one with a new number: an estimate to an estimate, and an order, invoice or deleted
// order to an order, which reserves its stock. The lines keep their numbers, quantities and prices, and are worked
// out afresh. Those of a live order, which is copied for another customer, lose their discounts.
TranKey CopyDocument(Company& company, const TranKey& source);

// Makes a live credit that takes back these lines of an order or invoice, at the prices and amounts that were charged.
// Of an invoice it takes back what was supplied. `afterLine` is called for each line that has been dealt with.
TranKey CreateCreditFrom(Company& company, const TranKey& source, const std::vector<int>& lineNos,
                         const std::function<void()>& afterLine = {});

// One column of the header, written in the caller's transaction. Neither throws when the document has gone: the first
// gives false, the second does nothing.
bool intUpdateTranValue(Company& company, const TranKey& document, const TableColumn<int>& column, int value);
void UpdateTranReqDate(Company& company, const TranKey& document, Date required);

}  // namespace kovra
