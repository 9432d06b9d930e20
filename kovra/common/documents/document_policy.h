#pragma once

#include <functional>
#include <vector>

#include "kovra/common/options.h"
#include "kovra/common/window_keys.h"
#include "kovra/posting/posting_frame.h"
#include "kovra/procs/accounts/account_side.h"
#include "kovra/procs/accounts/periods.h"
#include "kovra/procs/company.h"
#include "kovra/procs/documents/document_kinds.h"
#include "kovra/schema/rights.h"

// All that differs between the kinds of document in one editor.
namespace kovra {

class Document;
class Office;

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
    WhLocationTo,  // where a transfer puts the goods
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
    Problem,  // of a problem costing's line, which keeps its problem code where other kinds keep the room
    Tax,
    Nett,
    NettInc,
};

struct HeaderPolicy {
    const TableColumn<bool>* autoNumber = nullptr;  // of System; where it is off, the user types the number

    Rules onNew;       // after it has got its kind and today's date
    Rules beforeSave;  // before the number is drawn and the totals are written
    // When the user leaves that box of a header in edit, or saves it without having left the box.
    Rules onAccount;
    Rules onClient;
    Rules onStaff;
    Rules onBranch;
    Rules onOrderNo;

    // The delivery address box offers the account's saved addresses (F3) and saves the one typed (F4).
    bool savedAddresses = true;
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
    // A column of a new stock line that the stock messages added after it take as well.
    const TableColumn<int>* passedToMessages = nullptr;

    // Cells that change colour.
    bool marksOwnPrices = false;
    bool marksShortStock = false;
    bool marksShortLocations = false;
};

struct PrintKind;

// How a live document is finalised, or converted. The road of finalising (finalising.h) runs these steps in this order:
//  1. It stops unless a document with an account is shown, and runs `beforeSave` on the header as typed.
//  2. It saves the document, so that a line still in edit does not slip past `checks`, and runs them.
//  3. It settles the customer ledger's posting date where `postingDate` says so, asks `question`, runs `confirm`, and
//     posts.
//  4. It reads the document afresh. Once the posting has gone through, the window takes its own step (the editor
//     starts a new document), and the mail and the prints follow. Then the document goes on to the back order that
//     `post` gives next; else what was made opens as `open` says, unless it is the document that is still live.
struct FinalisePolicy {
    QString caption = "Fi&nalise";  // of bFinalise
    const Right* right = nullptr;   // without it, bFinalise is disabled
    QString verb = "finalise";      // "An order must first be chosen to <verb>."
    Rules beforeSave;
    Rules checks;
    bool postingDate = false;  // which may ask whether to post forward
    QString question;          // %1 takes the number
    Rules confirm;             // once the question has been answered Yes: a further choice, say
    // What it has made, or nothing where it has told the user why it did not post.
    std::function<std::optional<Finalised>(Company&, const TranKey&, const PostingDate&)> post;

    // What follows. Each failure is shown and not thrown, since the document is finalised either way.
    struct Mail {
        const PrintKind* print = nullptr;  // to the customer, where the customer asks for it
        QString usedFor;                   // which of the customer's addresses: "Invoice"
        // Of System: where given, it decides for every customer in place of the customer's own choice.
        const TableColumn<bool>* setting = nullptr;
    } mail;
    struct Print {
        const PrintKind* print;
        const TableColumn<bool>* wanted;  // of PrintControl; where null, it is printed whatever that says
        bool ofNext = false;              // of the document to go on with, where there is one
    };
    std::vector<Print> prints;
    struct Open {
        const DocumentKey* window = nullptr;        // never while the result is still live
        const TableColumn<int>* setting = nullptr;  // of System: never, after the question, or always
        QString question;
    } open;
};

// How a live document is deleted (DeleteAfterAsking, document_commands.h). It checks `releases`, asks whether to
// delete, asks `reason`, and the editor keeps the document under its kind's deleted letters with the stamp; a failure
// is told in the words of `outcome`.
struct DeletePolicy {
    const Right* right = nullptr;  // without it, bDelete is disabled
    // Refuses while something finalised is allocated to it, and releases what its lines book and its allocations.
    // Without, the document only changes kind.
    bool releases = true;
    std::vector<const TableColumn<Date>*> dated;  // stamped with today
    // Who deletes it and why, as columns of the header; no answer cancels the deletion.
    std::function<std::optional<Changes>(Office&)> reason;
    QString outcome;   // where it is not "The <noun> has not been deleted."
    QString unchosen;  // where it is not "<A noun> must first be chosen to delete."
    QString question;  // %1 takes the number; where empty "Are you sure you want to delete <noun> # %1 ?"
};

// What a window of one kind shows and how it is entered. The kind's account side, counter, charges and booking are its
// facts in document_kinds.h.
struct DocumentPolicy {
    const char* window;  // its key in the registry, and its section in the settings
    // Where the window keeps its place and its grid's layout, where that is not `window`: one window may share them
    // with another.
    const char* stateSection = nullptr;
    QString caption;
    QString kind;  // the letters of the documents shown, in one state of a kind
    // Of a viewer: the letters of other kinds that it shows besides. A document's key then has the letters of its row.
    QStringList alsoShown;
    QString noun;  // as messages call it; the kind's own where empty
    QString messageCaption;
    const DocumentSearchKey* search = nullptr;  // the document search of the kind's side where null
    QString searchType;                         // what it is asked for, where that is not `kind`

    std::vector<LineColumn> columns;
    int productDisplay = kShowStockIdAndManufacturer;
    // What Product shows of a text line, by its kind, where that is not "Text Item", "Sub Item" or "Total Item".
    std::function<QString(int manCodeId)> textProduct;
    bool zeroStockShown = false;  // Product shows a stock id of 0 as "0" rather than leaving it empty
    QString totalCaption = "Order Total";

    // A viewer leaves these empty.
    HeaderPolicy header;
    LinePolicy lines;
    FinalisePolicy finalise;
    DeletePolicy deletion;

    const DocumentKind& Facts() const;
    const AccountSide& Side() const;  // customers for a kind of no side
    Charges ChargesShown() const { return ChargesOf(kind); }
};

// The columns, captions and noun that a credit of either side shows; a supplier's credit has no line discount.
DocumentPolicy CreditBasics(const DocumentKey& window, const QString& caption, const QString& kind, bool discounts);

}  // namespace kovra
