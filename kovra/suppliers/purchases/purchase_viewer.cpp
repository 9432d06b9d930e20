/*
 * Shows finalised purchase orders, which can be printed, emailed or saved as PDF but have no
 * commands here for changing or posting them. The window is laid out like the editor's, with the
 * invoice details as shown values in place of edits. Its commands ask for the chosen document when
 * they are clicked, so they act on the order on screen at that moment.
 */
#include "kovra/common/documents/document_commands.h"
#include "kovra/common/documents/document_window.h"
#include "kovra/suppliers/purchases/purchases.h"
#include "kovra/suppliers/suppliers.h"

namespace kovra {
namespace {

DocumentPolicy FinalPurchasePolicy() {
    using enum LineColumn;
    DocumentPolicy policy =
        PurchasePolicy(Windows::FinalPurchaseOrder.name, "Finalised Puchase Orders", TranKind::FinalPurchaseOrder);
    // Unlike the live order, this has neither Weight nor QtySupplied.
    policy.columns = {Product,  Shade, WhLocation, DefUnit, Description, Size,   Price,
                      PriceInc, Unit,  Qty,        Tax,     Nett,        NettInc};
    return policy;
}

class PurchaseViewer : public DocumentWindow {
public:
    PurchaseViewer(Office& office, const std::optional<TranKey>& wanted)
        : DocumentWindow(office, FinalPurchasePolicy(), wanted) {
        gOrder[LineColumn::WhLocation].SetCaption("Location");
        AddFunctions();
        Arrange({.header = Header(PurchaseOrderHeader()),
                 .facts = {BackOrderLinks(), Outstanding()},
                 .buttons = {bPrint, bMessage, bFunctions},
                 .panel = Group{"Supplier's Invoice", Form{
                                                          {"Invoice Date", Shown(Tran.FinalisedDate)},
                                                          {"Invoice No", Shown(Tran.JobNo)},
                                                          {"Finalised By", Shown(Derived::FinalisedStaff)},
                                                      }}});
        // Given the same grid and totals as in the editor, so that costs are guarded alike in both
        // windows.
        GuardCosts(company_, gOrder, pTotals);
    }

private:
    // Each handler calls Chosen() inside its lambda; taken once here, the key would stay that of
    // the first order shown.
    void AddFunctions() {
        using namespace Windows;
        AddFunction(
            "pmPrintStockLabels", "Print Stock Labels", [this] { office_.Open(StockLabels, Chosen().Key()); },
            StockLabels.name);
        AddFunction("pmEMailPuchaseOrder", "EMail Puchase Order",
                    [this] { EmailToSupplier(Chosen(), Prints::PurchaseOrder); });
        AddFunction("pmSavePurchaseOrderAsPDF", "Save Purchase Order As PDF",
                    [this] { SaveAsPDF(Chosen(), Prints::PurchaseOrder); });
        AddFunction(
            "pmTransactionDocuments", "Transaction Documents", [this] { ShowImages(Chosen()); }, DocumentImages.name);
    }

    // With no order asked for, the window starts at the first row of the table.
    void OpenWithoutDocument() override { tTran.First(); }

    Button bPrint{"bPrint", "&Print", [this] { Print(Chosen(), Prints::PurchaseOrder); }};
};

}  // namespace

void RegisterPurchaseViewer(WindowRegistry& registry) {
    registry.Add<PurchaseViewer>(Windows::FinalPurchaseOrder);
}

}  // namespace kovra
