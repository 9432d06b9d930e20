#pragma once

#include <functional>
#include <vector>

#include "kovra/common/options.h"
#include "kovra/common/window_keys.h"
#include "kovra/procs/accounts/account_side.h"
#include "kovra/procs/company.h"
#include "kovra/procs/documents/document_kinds.h"
#include "kovra/schema/rights.h"

// All that differs between the kinds of document in one editor.
namespace kovra {

class Document;

// One step of entry. It may change the row in edit, ask the user, or refuse by throwing. Those that several kinds
// share are in header/header_rules.h and lines/line_rules.h.
using Rule = std::function<void(Document&)>;
using Rules = std::vector<Rule>;

// Of the pairs without and with tax, the one shows in which the company enters prices. Warehouse location, discount
// and taken show where the company uses them.
enum class LineColumn {
    Status,
    Product,
    Shade,
    WhLocation,
    DefUnit,
    Description,
    Size,
    Weight,
    Discount,
    Price,
    PriceInc,
    Unit,
    Qty,
    QtySupplied,
    Taken,
    Location,
    Tax,
    Nett,
    NettInc,
};

struct HeaderPolicy {
    const TableColumn<bool>* autoNumber = nullptr;  // of System; where it is off, the user types the number
    const Right* deleteRight = nullptr;

    Rules onNew;       // after it has got its kind and today's date
    Rules beforeSave;  // before the number is drawn and the totals are written
    // When the user leaves that box of a header in edit, or saves it without having left the box.
    Rules onAccount;
    Rules onClient;
    Rules onStaff;
    Rules onBranch;
    Rules onOrderNo;
};

struct LinePolicy {
    // Without it, only the prices of text lines can be changed, and no discount.
    const Right* priceRight = nullptr;
    const Right* discountRight = nullptr;

    Rules onEnter;  // the grid is entered, and the header has been saved
    Rules onNew;
    Rules beforeSave;  // before the line is worked out
    // What a line takes when an item is chosen for an account: ItemForCustomer, say.
    std::function<Changes(Company&, int stockId, int accountId)> itemValues;

    // Bar codes, text templates, the calculators, stock messages, the user's options for quick entry, and the item's
    // limit on discounts.
    bool salesAids = false;
    bool barCodeToQty = false;  // obeys the user's option to skip a shade that a bar code has settled
    bool anyLocation = false;   // F3 offers all warehouse locations, not those that hold the shade
    bool canCopy = false;

    // Cells that change colour.
    bool marksOwnPrices = false;
    bool marksShortStock = false;
    bool marksShortLocations = false;
};

// What a window of one kind shows and how it is entered. The kind's account side, counter, charges and booking are its
// facts in document_kinds.h.
struct DocumentPolicy {
    const char* window;  // its key in the registry, and its section in the settings
    QString caption;
    QString kind;  // the letters of the documents shown, in one state of a kind
    QString noun;  // as messages call it; the kind's own where empty
    QString messageCaption;
    const DocumentSearchKey* search = nullptr;  // the document search of the kind's side where null

    std::vector<LineColumn> columns;
    int productDisplay = kShowStockIdAndManufacturer;
    QString totalCaption = "Order Total";

    // A viewer leaves these empty.
    HeaderPolicy header;
    LinePolicy lines;

    const DocumentKind& Facts() const;
    const AccountSide& Side() const;  // customers for a kind of no side
    Charges ChargesShown() const { return ChargesOf(kind); }
};

}  // namespace kovra
