/*
 * Edits a live purchase order and opens only as much of it as its posting still allows. Whenever
 * the document changes, ShowHeader reads how far it is posted and whether a back order was made
 * from it, sets the finalise commands and passes the result to OpenLines. The columns' styles and
 * focus rules read open_ each time they are asked, so they follow without being set again. The
 * finalising itself is reached through the commands set up by SetUpFinalising.
 */
#include "kovra/suppliers/purchases/purchase_editor.h"

#include "kovra/common/appearance.h"
#include "kovra/common/documents/document_commands.h"
#include "kovra/suppliers/purchases/adjustments_dialog.h"
#include "kovra/suppliers/purchases/purchases.h"
#include "kovra/suppliers/suppliers.h"

namespace kovra {
namespace {

// How sure the expected date is, in the order of Tran.POConfirmed.
struct Confirmation {
    const char* name;
    const char* caption;
    QColor colour;
};
// The position in this array is the value stored in POConfirmed, 0 to 2. Moving a row would change
// the meaning of orders already saved.
const Confirmation kConfirmations[] = {
    {"pmNotConfirmed", "Not Confirmed", {}},
    {"pmInTransit", "In Transit", Qt::darkGreen},
    {"pmDateConfirmed", "&Date Confirmed", {200, 0, 0}},
};

}  // namespace

PurchaseEditor::PurchaseEditor(Office& office, const std::optional<TranKey>& wanted)
    : DocumentEditor(office, LivePurchasePolicy(), wanted) {
    boxes_.cbTaxExempt.setEnabled(true);
    sbItemInfo.setText("I&tem Info");  // Alt+I is Finalise
    bPrint.Clicked += [this] { Print(document_, Prints::PurchaseOrder); };
    bDocket.SetHint("Print Goods Received Docket").Clicked += [this] { Print(document_, Prints::Docket); };
    OnKey(Qt::Key_F10, [this] { ShowItemUsage(); });
    SetUpColumns();
    SetUpFinalising();
    AddFunctions();
    AddExpectedMenu();
    document_.Changed += [this] { ShowHeader(); };

    Arrange({.header = Header(PurchaseOrderHeader()),
             .facts = {BackOrderLinks(), Weight(), Outstanding()},
             .buttons = {bFinalise, bPrint, bDocket, bMessage, bFunctions},
             .panel = Group{"Supplier's Invoice", Form{
                                                      {"Invoice Date", eFinalisedDate},
                                                      {"In&voice No", boxes_.eJobNo},
                                                      {"Finalised By", boxes_.eFinalisedStaff},
                                                  }}});
    GuardCosts(company_, gOrder, pTotals);
}

void PurchaseEditor::SetUpColumns() {
    using enum LineColumn;
    // Relies on the order Everything, Prices, Nothing in Open. While open_ is Prices, a column
    // given Open::Prices stays plain and one given Open::Everything is shaded. The inner lambda
    // holds its own copy of the limit but reads open_ afresh.
    const auto shadedUnless = [this](Open open) {
        return [this, open] { return open_ <= open ? CellStyle{} : cxsNonFocusing; };
    };
    for (const LineColumn column :
         {Product, Shade, WhLocation, DefUnit, Description, Size, LineColumn::Weight, Unit, Qty, QtySupplied}) {
        gOrder[column].SetStyle(shadedUnless(Open::Everything));
        gOrder[column].SetFocusableWhen([this] { return open_ == Open::Everything; });
    }
    for (const LineColumn column : {Price, PriceInc})
        gOrder[column].SetAllowed(true).SetStyle(shadedUnless(Open::Prices));
    // Has the caption of a quantity because OpenLines shows it in place of Qty when nothing can be
    // changed.
    gOrder[QtySupplied].SetCaption("Qty").SetAllowed(false);
}

void PurchaseEditor::AddFunctions() {
    using namespace Windows;
    AddFunction("pmPOAdjustments", "PO Adjustments", [this] { Adjust(); });
    AddFunction(
        "pmShadeStockDetails", "Shade Stock Details", [this] { ShowShadeValues(); }, ShadeValues.name);
    AddFunction(
        "pmPrintStockLabels", "Print Stock Labels", [this] { office_.Open(StockLabels, SavedKey(document_)); },
        StockLabels.name);
    AddFunction("pmEMailPuchaseOrder", "EMail Puchase Order",
                [this] { EmailToSupplier(document_, Prints::PurchaseOrder); });
    AddFunction("pmSavePurchaseOrderAsPDF", "Save Purchase Order As PDF",
                [this] { SaveAsPDF(document_, Prints::PurchaseOrder); });
    AddFunction("pmTransactionDocuments", "Transaction Documents", ShowImages, DocumentImages);
}

void PurchaseEditor::AddExpectedMenu() {
    // state counts along with the rows and is captured by value, so each command keeps its own
    // number.
    for (int state = 0; const Confirmation& confirmation : kConfirmations) {
        Command& command = pmExpected.Add(confirmation.name, confirmation.caption, [this, state] {
            document_.ChangeHeader({{Tran.POConfirmed, state}});
            document_.Changed();
        });
        command.SetChecked(false);
        // Each entry ticks or unticks itself, but only the one that matches the stored state
        // colours the date; otherwise the last entry would always win.
        document_.Changed += [this, &command, &confirmation, state] {
            if (command.SetChecked(tTran.Get(Tran.POConfirmed) == state).Checked())
                boxes_.eRequiredDate.SetColour(confirmation.colour);
        };
        ++state;
    }
    pmExpected.PopUpOn(boxes_.eRequiredDate);
}

// AllocNo tells which side has been posted. With neither side posted, the full and the stock
// commands are enabled. After the stock, only the supplier command is left, and after the
// supplier, only the stock command.
void PurchaseEditor::ShowHeader() {
    const int posted = tTran.Get(Tran.AllocNo);
    pmFinalise.setEnabled(posted != kStockPosted && posted != kSupplierPosted);
    pmStockFinalise.setEnabled(posted != kStockPosted);
    pmSupplierFinalise.setEnabled(posted == kStockPosted);
    pTotals.eDiscount.setEnabled(posted != kSupplierPosted);

    // A back order made from this order closes the lines altogether, whatever has been posted.
    if (tTran.Get(Tran.ChildTran) != 0) {
        boxes_.eAccount.SetReadOnly();
        OpenLines(Open::Nothing);
    } else {
        // Once the stock is posted the quantities are fixed, but prices can change until the
        // supplier's side follows.
        OpenLines(posted == kStockPosted ? Open::Prices : Open::Everything);
    }
}

void PurchaseEditor::OpenLines(Open open) {
    // Changed comes often, and going on each time would move the user's cell back to the first
    // column. open_ is set before the grid is touched, as the column rules read it.
    if (std::exchange(open_, open) == open)
        return;
    lines_.AllowNewLines(open == Open::Everything);
    if (open == Open::Nothing)
        gOrder.SetEditable(false);
    gOrder[LineColumn::Qty].SetAllowed(open != Open::Nothing);
    gOrder[LineColumn::QtySupplied].SetAllowed(open == Open::Nothing);
    gOrder.MoveTo(gOrder[open == Open::Prices ? LineColumn::Price : LineColumn::Product]);
}

void PurchaseEditor::Adjust() {
    if (document_.Key().no <= 0)
        Stop(tTran[Tran.DebCredId], "Please create the purchase order before entering adjustment values.");
    // Saved first, because the dialog works from the totals in the header row.
    document_.Save();
    if (const std::optional<Changes> adjustments = AskAdjustments(office_, tTran)) {
        document_.ChangeHeader(*adjustments);
        document_.SaveHeader();
    }
}

// An order already stored is saved before the window opens and read again after it closes, so that
// neither side works on old lines. One not yet stored skips both steps.
void PurchaseEditor::ShowShadeValues() {
    if (document_.IsStored())
        document_.Save();
    office_.Ask(Windows::ShadeValues, document_.Key());
    if (document_.IsStored())
        document_.Refresh();
}

void RegisterPurchaseEditor(WindowRegistry& registry) {
    registry.Add<PurchaseEditor>(Windows::PurchaseOrder);
}

}  // namespace kovra
