/*
 * Shows customer invoices and starts the work that follows from them: printing, mailing, receipts,
 * allocations, credits and copies to orders. The policy gives the window its names, search and
 * columns but no header, line or finalising rules, unlike the policy of estimates. The constructor
 * passes it to DocumentWindow, ties the notes button to its memo, fills the Functions menu and
 * then places everything.
 */
#include "kovra/common/documents/document_commands.h"
#include "kovra/common/documents/document_window.h"
#include "kovra/sales/sales.h"
#include "kovra/sales/sales_commands.h"

namespace kovra {
namespace {

DocumentPolicy InvoicePolicy() {
    using enum LineColumn;
    // QtySupplied and Taken stand beside the ordered quantity here, which the estimate's columns
    // do not have.
    return {
        .window = Windows::Invoice.name,
        .caption = "Customer Invoices",
        .kind = TranKind::Invoice,
        .noun = "invoice",
        .messageCaption = "Invoice Message",
        .search = &Windows::InvoiceSearch,
        .columns = {Product, Shade, WhLocation, DefUnit, Description, Size, Discount, Price, PriceInc, Unit, Qty,
                    QtySupplied, Taken, Location, Tax, Nett, NettInc},
    };
}

class InvoiceViewer : public DocumentWindow {
public:
    InvoiceViewer(Office& office, const std::optional<TranKey>& wanted)
        : DocumentWindow(office, InvoicePolicy(), wanted) {
        ShowMemoWith(bClientMessage, Tran.ClientNotes, "Invoice Client Notes");
        AddFunctions();
        Arrange({.header = Header(),
                 .facts = {AccountType(), BackOrderLinks(), Outstanding()},
                 .buttons = {bPrint, bInstallation, bMessage, bClientMessage, bFunctions}});
        // The button is hidden from a user without the right, where the order editor shows it
        // disabled.
        bInstallation.setVisible(May(Rights.InstallationSlip));
    }

private:
    LayoutItem Header() {
        // The base class is named because this method hides its Header. The fields come in two
        // blocks, customer and dates first, then staff and finalising, with the references after
        // them.
        return DocumentWindow::Header({
            {{"Invoice No", {&Tran.TranNo}},
             {"Customer", {&Tran.DebCredId}},
             {"Client", {&Tran.ClientId}},
             {"Order Date", {&Tran.TranDate}},
             {"Required", {&Tran.RequiredDate}}},
            {{"Staff Name", {&Tran.StaffId}},
             {"Branch", {&Tran.BranchId}},
             {"Supervisor", {&Tran.SupervisorId}},
             {"Finalised By", {&Tran.FinalisedStaffId}},
             {"Finalised", {&Tran.FinalisedDate}}},
            References("Delivery Address"),
        });
    }

    // The menu follows the order of these calls. Commands that need no more than the document are
    // passed by name, and a lambda wraps those that also need a question, a print or a file
    // caption.
    void AddFunctions() {
        using namespace Windows;
        AddFunction("pmTransactionImages", "Transaction Documents", ShowImages, DocumentImages);
        AddFunction("pmDelivery", "&Delivery", DeliveryBooking);
        AddFunction("pmCopyToOrder", "&Copy To An Order",
                    [this] { CopyToAnOrder(document_, "Copy this invoice to an order ?"); });
        AddFunction("pmPayment", "C&ustomer Receipt", TakeReceipt, OrderReceipt);
        AddFunction("pmAllocate", "&Allocate", Allocate, CustomerAllocation);
        AddFunction("mAllocations", "&View Allocations", Allocations);
        AddFunction("pmCreateCreditFromInvoice", "Create Credit From Invoice", CreditFromDocument);
        AddFunction("pmCreatePuchaseOrderFromOrder", "Create Puchase Order From Order", CreatePurchaseOrder,
                    PurchaseFromDocument);
        pmFunctions.AddSeparator();
        AddFunction("pmRePrintPickingSlip", "RePrint Picking Slip", [this] { Print(document_, Prints::PickSlip); });
        AddFunction("mPrintAddressLabels", "Print Pallet Labels", PrintPalletLabels, PalletLabels);
        pmFunctions.AddSeparator();
        AddFunction("pmEMailInvoiceToDebtor", "&EMail Invoice To Customer",
                    [this] { EmailToCustomer(Chosen(), Prints::Invoice, "Invoice"); });
        AddFunction("pmEMailInvoiceToClient", "E&Mail Invoice To Client", [this] { EmailClient(); });
        AddFunction("pmSaveInvoiceAsPDF", "Save Invoice As PDF", [this] { SaveAsPDF(Chosen(), Prints::Invoice); });
    }

    // Both checks come before the mail is begun, so a missing client or address ends in a message
    // that says which one it is.
    void EmailClient() {
        // A client number of 0 means that the invoice was made out to the customer alone.
        const int clientId = Chosen().tTran.Get(Tran.ClientId);
        if (clientId == 0)
            Stop("This invoice does not have a client.");
        if (company_.Lookup(Clients.EMail, {clientId}).isEmpty())
            Stop("The clients in this invoice does not have an email address entered.");
        EmailToClient(document_, Prints::Invoice);
    }

    // Opened without a wanted invoice, the window starts on the first record.
    void OpenWithoutDocument() override { tTran.First(); }

    // The buttons exist before the constructor's body runs, which is why it can place them. Their
    // handlers read the document at the click, not now.
    Button bPrint{"bPrint", "&Print", [this] { Print(Chosen(), Prints::Invoice); }};
    Button bInstallation{"bInstallation", "Installation", [this] { Print(Chosen(), Prints::InstSlip); }};
    // It has no handler of its own because ShowMemoWith is given the button in the constructor.
    Button bClientMessage{"bClientMessage", "Client Note"};
};

}  // namespace

void RegisterInvoiceViewer(WindowRegistry& registry) {
    registry.Add<InvoiceViewer>(Windows::Invoice);
}

}  // namespace kovra
