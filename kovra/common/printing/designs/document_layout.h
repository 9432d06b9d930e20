#pragma once

// The layout that all built-in documents share, and the pieces that several of them fill it with.

#include "platform/report/builders/columns.h"
#include "platform/report/builders/document_blocks.h"

namespace kovra::layout {

using namespace platform::report;

struct Letterhead {
    QString name;
    QStringList lines;
};

// The head of every sheet has the letterhead in the middle, with room for a logo at its left and the title at its
// right. Beneath them stand the captioned boxes, and the facts. The foot of the last sheet has the notes and the
// totals.
struct DocumentLayout {
    bool landscape = true;
    Letterhead letterhead;
    QString title;   // may be empty
    QString number;  // the whole line
    std::vector<Fact> boxes;
    std::vector<Fact> facts;

    QString dataset = "Detail";
    std::vector<TableColumn> columns;
    bool textLines = false;  // prints priced text items as their text, and subtotal lines with the sum of those

    std::vector<Fact> notes;  // captioned paragraphs
    bool measures = false;    // the totals of pieces, metres and weight
    std::vector<Fact> totals;
    QStringList signatures;
};

Design Build(const DocumentLayout& layout);

Letterhead BranchLetterhead();
Letterhead CompanyLetterhead();

// The client's where `useClient` holds, else the customer's.
inline const QString kUseClient = "Customers.UseClient && Transaction.ClientId != 0";
Fact CustomerAddress(const QString& useClient = kUseClient);
Fact CustomerPhone();
Fact SupplierAddress();
Fact DeliveryInstructions();
// The four boxes of a sale.
std::vector<Fact> SaleBoxes();

// A line that is left out while the field is empty.
Fact IfGiven(const QString& label, const QString& field);
// Sales person, order number and job, after `first`.
std::vector<Fact> WithReferences(std::vector<Fact> first);

}  // namespace kovra::layout
