#pragma once

#include <functional>
#include <optional>
#include <span>
#include <vector>

#include "kovra/procs/company.h"
#include "kovra/schema/tables.h"

// Writing a live document: an estimate, order, credit, purchase order or problem costing.
//
//  1. A line, what it books on its shade, and the totals in the header change in one transaction.
//  2. That transaction begins by locking the header, so no line changes on a document that has been finalised,
//     converted or deleted meanwhile.
//  3. A line of a live document books its DefQty as its kind says: an order's as reserved, a purchase order's as on
//     order. No other kind books.
//  4. Once the goods of a purchase order have been received, nothing of it is on order, and only prices may change.
namespace kovra {

// Stores a header that is dated today, unless `values` say otherwise, under the next number of `counter`.
//     NewDocument(company, TranKind::Order, SysNexts.NextInvoiceNo, {{Tran.DebCredId, id}, {Tran.BranchId, branch}})
TranKey NewDocument(Company& company, const QString& kind, const TableColumn<int>& counter, const Changes& values);

// Whether a document has this key, or had it and has since been converted, finalised or deleted.
bool NumberIsTaken(Company& company, const TranKey& document);

// Throws VQ_Error when the document is no longer of that kind.
void CheckDocumentExists(Company& company, const TranKey& document);
// The same, and gives the header, locked for the caller's transaction.
Records LockDocument(Company& company, const TranKey& document);

// The totals and FullyPaid that go with the stored lines and with the charges of `header`, which may be in edit.
Changes TotalsFor(Company& company, const Dataset& header);
// Totals the document again if what is stored does not agree with its lines, as when another program wrote it.
void CorrectTotals(Company& company, const TranKey& document);

// What a line of this item starts with on a document of this supplier (ItemForCustomer's twin): at cost, and without
// a location.
Changes ItemForSupplier(Company& company, int stockId, int creditorId);

// Adds a line, at the end unless `values` number it, works it out, and gives its number.
//     AddLine(company, order, ItemForCustomer(company, item, customer) + Changes{{TranDetail.Qty, 12.5}})
int AddLine(Company& company, const TranKey& document, const Changes& values);
// The same for several lines, one after another, in one transaction that totals the document once, after the last.
std::vector<int> AddLines(Company& company, const TranKey& document, std::span<const Changes> lines);
// Adds a text line for each of the item's stock messages, each with `values` besides. False when it has none.
bool AddStockMessages(Company& company, const TranKey& document, int stockId, const Changes& values = {});

// These two are for a dataset's AroundPost and AroundDelete: `write` stores or deletes the row that `line` holds. A
// new line without a number gets the next one. A purchase line makes the shade that it names.
void SaveLine(Company& company, Dataset& line, const std::function<void()>& write);
void DeleteLine(Company& company, const Dataset& line, const std::function<void()>& write);

// Lines that were left behind without a document.
void DeleteOrphans(Company& company, const QString& kind);

bool ReservesStock(const QString& kind);
// The number of the first of these lines that lacks a warehouse location, where the company has warehouses.
enum class Located { Items, AllLines };
std::optional<int> FirstLineWithoutLocation(Company& company, const TranKey& document, Located lines);
// Whether the line's warehouse location holds less than the line takes.
bool LocationIsShort(Company& company, const Dataset& line);
// Books `defQty` more (negative: less) of a stored line on its shade, for a rule that writes lines itself.
void BookLine(Company& company, const Dataset& line, double defQty);

// Swaps a line with its neighbour, and gives the number that it has afterwards.
int MoveLine(Company& company, const TranKey& document, int lineNo, Step direction);
// Renumbers the lines behind this one, so that the next number is free.
void MakeRoomAfterLine(Company& company, const TranKey& document, int lineNo);

}  // namespace kovra
