#pragma once

#include "kovra/procs/company.h"
#include "kovra/procs/company/records.h"
#include "kovra/schema/tables.h"

namespace kovra {

// The options of the user at this computer that the rules of entry obey, read afresh each time a rule runs.
struct EntryOptions {
    bool creditLimitWarn = false;  // tells when a chosen customer is over the credit limit
    bool stockWarn = false;        // asks about a quantity beyond the free stock
    bool priceWarn = false;        // asks about a price below cost
};

// A document as it is being entered, for the rules of its header and lines: the company, the header and the current
// line (rows of Tran and TranDetail, either of which may be in edit), and the letters of its kind. A header of another
// table names the column that holds its customer; its sales person and branch have the names of Tran's.
struct DocumentEntry {
    Company& company;
    Dataset& header;
    Dataset& line;
    QString kind;
    EntryOptions options;
    const Column<int>* account = &Tran.DebCredId;

    TranKey Key() const { return {header.Get(Tran.TranNo), kind}; }
    int AccountId() const { return header.Get(*account); }
    int StockId() const { return line.Get(TranDetail.StockId); }
    ShadeKey Shade() const { return ShadeKeyOf(line); }
    bool OnTextLine() const { return StockId() == kTextItem; }
};

}  // namespace kovra
