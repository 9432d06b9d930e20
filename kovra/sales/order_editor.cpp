/*
 * Runs the entry of customer orders on top of SalesEditor, under OrderPolicy. The constructor
 * wires the buttons, menus and keys, and their handlers act on the shared document_, through which
 * header changes are made and saved. ShowHeader brings the display back in line with the header,
 * and runs whenever the document reports a change. Commands that print, copy or transfer save the
 * order first where they work from its stored form.
 */
#include "kovra/sales/order_editor.h"

#include "kovra/common/documents/document_commands.h"
#include "kovra/common/documents/lines/line_rules.h"
#include "kovra/common/pickers/line_pickers.h"
#include "kovra/posting/stock/stock_moves.h"
#include "kovra/procs/documents/deliveries.h"
#include "kovra/sales/sales.h"
#include "kovra/sales/sales_commands.h"

namespace kovra {
namespace {

// How sure the required date is.
struct Indicator {
    // Stored on the order in ReqExpDateIndicator. An order holding a code that is no longer listed
    // here shows no colour.
    const char* code;
    const char* name;
    const char* caption;
    QColor colour;
};
// The menu is built in this order. The last row has an empty code and an invalid colour, and
// choosing it clears the indicator.
const Indicator kIndicators[] = {
    {"EC", "pmEstCust", "Estimated by Customer", {202, 255, 228}},
    {"EU", "pmEstUs", "Estimated by Us", {255, 192, 130}},
    {"DC", "pmDateConfirmed", "&Date Confirmed", {255, 128, 128}},
    {"", "pmRemove", "Remove Required Indicator", {}},
};

// An empty code finds the last row and an unknown one finds none; both give an invalid colour,
// which stands for no marking.
QColor RequiredColour(const QString& code) {
    const auto* found = std::ranges::find_if(kIndicators, [&](const Indicator& each) { return code == each.code; });
    return found != std::end(kIndicators) ? found->colour : QColor();
}

}  // namespace

OrderEditor::OrderEditor(Office& office, const std::optional<TranKey>& wanted)
    : SalesEditor(office, OrderPolicy(), wanted) {
    boxes_.eFinalisedStaff.setEnabled(May(Rights.FinaliseOrder));
    bInstallation.setEnabled(May(Rights.InstallationSlip));
    bInstallation.Clicked += [this] { Print(document_, Prints::InstSlip); };
    bPrint.Clicked += [this] { Print(document_, Prints::Order); };
    pmPickSlip.Add(pmNoPickingSlipPrint);
    bPickSlip.SetSplitMenu(pmPickSlip);
    // The order of these calls is the order of the menu: AddPrintFunctions opens with a separator
    // to set itself off from what AddFunctions put in.
    AddFunctions();
    AddPrintFunctions();
    AddRequiredMenu();
    OnKey(Qt::Key_F7, [this] { Suspend(); });
    OnKey(Qt::Key_F8, [this] { Resume(); });
    document_.Changed += [this] { ShowHeader(); };

    Arrange({.header = Header("Order"),
             .facts = {AccountType(), BackOrderLinks(), Weight(), Outstanding()},
             .buttons = {Across{"Finalised By", boxes_.eFinalisedStaff}, bFinalise, bPrint, bPickSlip, bInstallation,
                         bMessage, bClientMessage, bFunctions}});
}

void OrderEditor::AddFunctions() {
    using namespace Windows;
    AddFunction("pmTransactionImages", "Transaction Documents", ShowImages, DocumentImages);
    AddFunction("pmDelivery", "&Delivery", DeliveryBooking);
    AddFunction("pmCopyOrder", "&Copy Order", [this] { CopyOrder(); });
    AddFunction("pmPayment", "Customer &Receipt", TakeReceipt, OrderReceipt);
    AddFunction("pmAllocate", "&Allocate", Allocate, CustomerAllocation);
    AddFunction("mAllocations", "&View Allocations", Allocations);
    AddFunction("pmCreateCreditFromOrder", "Create Credit From Order", CreateCredit, CreditFromDocument);
    AddFunction("pmCreatePuchaseOrderFromOrder", "Create Puchase Order From Order", CreatePurchaseOrder,
                PurchaseFromDocument);
    // The command is added in any case and hidden when warehouses are not in use. The setting is
    // read once, when the window is built.
    AddFunction("pmTransferOrderLocations", "Transfer Order Locations", [this] {
        TransferLocations();
    }).setVisible(company_.Setting(System.UseWarehouse));
    pmFunctions.AddSeparator();
    AddFunction("mPrintAddressLabels", "Print Pallet Labels", PrintPalletLabels, PalletLabels);
}

void OrderEditor::AddPrintFunctions() {
    // These make the menu handlers. A handler keeps a reference to the print kind, so pass one
    // that outlives the window, not a temporary.
    const auto email = [this](const PrintKind& print) {
        return [this, &print] { EmailToCustomer(document_, print, "Order"); };
    };
    const auto save = [this](const PrintKind& print) { return [this, &print] { SaveAsPDF(document_, print); }; };
    pmFunctions.AddSeparator();
    AddPrintCommands(Prints::Order);
    AddFunction("pmPrintOrderAsTaxInvoice", "Print Order As Tax Invoice",
                [this] { Print(document_, Prints::OrderAsTaxInvoice); });
    AddFunction("pmSaveOrderAsTaxInvoicePDF", "Save Order As Tax Invoice PDF", save(Prints::OrderAsTaxInvoice));
    pmFunctions.AddSeparator();
    AddFunction("pmEMailPickingSlip", "EMail Picking Slip", email(Prints::PickSlip));
    AddFunction("pmEMailInstallationSlip", "EMail Installation Slip", email(Prints::InstSlip));
    AddFunction("pmSavePickingSlipAsPDF", "Save Picking Slip As PDF", save(Prints::PickSlip));
    AddFunction("pmSaveInstallationSlipAsPDF", "Save Installation Slip As PDF", save(Prints::InstSlip));
}

// Lets another part of the program hand over a new required date. False means that this editor
// does not hold that order in stored form and has changed nothing.
bool OrderEditor::TakeRequiredDate(const TranKey& order, Date date) {
    if (!document_.IsStored() || document_.Key() != order)
        return false;
    // Noted before the change, which may itself begin an edit. If the user was already editing,
    // saving is left to them, so half-entered work is not stored.
    const bool editing = tTran.Editing();
    document_.ChangeHeader({{Tran.RequiredDate, date}});
    if (!editing)
        document_.SaveHeader();
    ShowHeader();
    return true;
}

void OrderEditor::AddRequiredMenu() {
    for (const Indicator& indicator : kIndicators) {
        // The row without a colour is the one that removes the indicator, and the separator sets
        // it apart.
        if (!indicator.colour.isValid())
            pmRequired.AddSeparator();
        // Holding the row by reference is sound because kIndicators lasts as long as the program.
        pmRequired.Add(indicator.name, indicator.caption, [this, &indicator] {
            tDetail.CheckBrowseMode();
            document_.ChangeHeader({{Tran.ReqExpDateIndicator, indicator.code}});
            ShowHeader();
        });
    }
    pmRequired.PopUpOn(boxes_.eRequiredDate);
}

void OrderEditor::ShowHeader() {
    pmNoPickingSlipPrint.SetChecked(tTran.Get(Tran.PickingSlipNoPrint));
    // An unsaved order has no number to look up, so that is tested first. A confirmed delivery
    // shows the DC colour whatever code is stored: an order marked EU turns from orange to red,
    // and its field stays EU.
    const bool booked = document_.IsStored() && DeliveryIsConfirmed(company_, document_.Key().no);
    boxes_.eRequiredDate.SetColour(RequiredColour(booked ? "DC" : tTran.Get(Tran.ReqExpDateIndicator)));
    // The order date can be changed on a new order, and on a stored one as long as the setting
    // does not lock it.
    boxes_.eTranDate.setEnabled(!document_.IsStored() || !company_.Setting(System.LockOrderDate));
}

void OrderEditor::PrintPickSlip() {
    SavedKey(document_);  // the warehouse may have blocked it meanwhile
    if (tTran.Get(Tran.PickingSlipNoPrint))
        Stop("Printing the picking slip has been blocked. Check to see if the order has already been prepared.");
    Print(document_, Prints::PickSlip);
}

// The click has already turned the tick, so its state is the one wanted. It is put back first
// because SavedKey may stop the command, and the tick must then still match the order.
void OrderEditor::BlockPickSlip() {
    const bool blocked = pmNoPickingSlipPrint.Checked();
    pmNoPickingSlipPrint.SetChecked(!blocked);  // until it is stored
    SavedKey(document_);
    document_.ChangeHeader({{Tran.PickingSlipNoPrint, blocked}});
    document_.SaveHeader();
}

void OrderEditor::Suspend() {
    if (!Question("Suspend this order ?"))
        return;
    // A new line without an item is dropped, so that leaving the line below does not try to keep
    // it.
    if (tDetail.Inserting() && document_.StockId() == 0)
        tDetail.Cancel();
    tDetail.CheckBrowseMode();
    document_.SaveHeader();
    document_.ChangeHeader({{Tran.Suspended, true}});
    StartNew();
}

void OrderEditor::Resume() {
    const std::optional<TranKey> found = office_.Ask(Windows::DocumentSearch, {TranKind::Order, true});
    // A cancelled search, or an order that cannot be reached, leaves the orders as they were; the
    // focus returns to the start either way.
    if (found && document_.GoTo(*found)) {
        document_.ChangeHeader({{Tran.Suspended, false}});
        document_.SaveHeader();
    }
    StartingPoint().Focus();
}

void OrderEditor::CopyOrder() {
    if (ManualNumber())
        Stop("This function is not working for manual order entry at this time.");
    if (document_.AccountId() == 0)
        Stop("Please choose an order to copy.");
    // Saved before the question, so the copy is made from what is on the screen. Answering no does
    // not undo the save.
    document_.Save();
    if (!Question("Copy this order ?"))
        return;
    LineRules::QueryLinesOfCopy(document_);
    Copy();
}

// The checks and questions come first, and nothing is transferred until a location is chosen and
// the last question is answered yes.
void OrderEditor::TransferLocations() {
    RequireDocumentTo(document_, "transfer");
    const TranKey order = SavedKey(document_);
    CheckLocations(document_, "Warehouse locations marked red do not have enough quantity. Continue with transfer ?");
    const std::optional<int> location = AskLocation(office_);
    if (!location || !Question("Transfer all items on this order to a single location ?"))
        return;
    const int transferNo = CreateOrderTransfer(company_, order, *location);
    // The transfer was made through the company and not through this document, so its lines are
    // read again.
    document_.Refresh();
    // Printing is an extra: the transfer stands whether or not it is printed.
    if (office_.Has(Windows::TransferPrint.name) && Question("Print the order location transfer ?"))
        office_.Ask(Windows::TransferPrint, {transferNo, TranKind::FinalMultipleTransfer});
}

void RegisterOrderEditor(WindowRegistry& registry) {
    registry.Add<OrderEditor>(Windows::Order);
}

}  // namespace kovra
