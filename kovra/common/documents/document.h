#pragma once

#include "kovra/common/documents/document_policy.h"
#include "kovra/common/office.h"
#include "kovra/procs/company/datasets.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/documents/document_entry.h"
#include "kovra/schema/tables.h"

namespace kovra {

// The documents of one kind as a window has them open: the current header, its lines, and the item and shade of the
// current line. It has no widgets; rules and commands reach a box or cell through its field (RefuseField).
//
// The header and a line are never in edit together, because saving a line locks the header.
class Document {
public:
    Document(Office& office, DocumentPolicy policy);

    Office& office;
    Company& company;
    const DocumentPolicy policy;
    // Set by the editor: the lines may change, so saving makes sure of the stored totals.
    bool live = false;

    CompanyTable tTran{company, Tran.iTranType};
    CompanyTable tDetail{company, TranDetail};
    CompanyTable tStock{company, Stock};
    CompanyTable tShades{company, Shades};

    // Another header has become current, or the stored one has changed.
    Event<> Changed;

    TranKey Key() const;
    bool IsStored() const { return !tTran.IsEmpty() && !tTran.Inserting(); }
    int AccountId() const { return tTran.Get(Tran.DebCredId); }
    // False while a kind with an account side has no account; a kind of no side, a stock transfer, needs none.
    bool HasAccount() const { return !policy.Facts().side || AccountId() != 0; }
    bool TaxExempt() const { return tTran.Get(Tran.TaxExempt); }
    // "An order", "A credit".
    QString ANoun() const;

    int StockId() const { return tDetail.Get(TranDetail.StockId); }
    ShadeKey Shade() const { return ShadeKeyOf(tDetail); }
    bool OnTextLine() const { return StockId() == kTextItem; }
    bool OnStockLine() const { return StockId() > 0; }

    // False, and no move, when there is no such document of this kind.
    bool GoTo(const TranKey& key);
    void GoToLine(int lineNo);
    // Reads everything afresh, after a rule or another window has written to it.
    void Refresh();
    // Reads the header afresh where its stored totals are no longer those it shows, as after another workstation saved
    // a line that this one has just read again; the current line stays. Nothing while the header or a line is in edit.
    void FollowStoredTotals();

    // These put the row into edit if need be, and leave it so.
    void ChangeHeader(const Changes& changes);
    void ChangeLine(const Changes& changes);

    // Saves the header if it is new or in edit.
    void SaveHeader();
    // Saves the line and the header and, of a live one, makes sure that the stored totals are those of the lines and
    // reads it afresh. Throws when the document has gone, so that a command never acts on the one that takes its place.
    void Save();

    void Run(const Rules& rules);
    // The header, the current line and the user's options, for the rules of entry below the windows.
    DocumentEntry Entry();

private:
    void AddHeaderFields();
    void AddLineFields();
    QString ProductText() const;
    // When `error` says that a row is out of date: reads the document again, or throws because it has gone.
    bool CatchUpAfter(const std::exception& error);
};

}  // namespace kovra
