#include "kovra/procs/documents/tran_kinds.h"

#include <utility>

#include "kovra/schema/kinds.h"

namespace kovra {

using namespace TranKind;

QString ExpandedType(const QString& kind) {
    static constexpr std::pair<const char*, const char*> kNames[] = {
        {Estimate, "Estimate"},
        {PortalOrder, "Web Portal Order"},
        {Order, "Order"},
        {Invoice, "Invoice"},
        {CustomerCredit, "Customer Credit"},
        {FinalCustomerCredit, "Customer Credit: Fin"},
        {CustomerAdjustment, "Customer Adj."},
        {FinalCustomerAdjustment, "Customer Adj.: Fin"},
        {Receipt, "Customer Receipt"},
        {FinalReceipt, "Customer Receipt: Fin"},
        {PurchaseOrder, "Purch Order"},
        {FinalPurchaseOrder, "Purch Order: Fin"},
        {SupplierCredit, "Supplier Credit"},
        {FinalSupplierCredit, "Supplier Credit: Fin"},
        {SupplierAdjustment, "Supplier Adj."},
        {FinalSupplierAdjustment, "Supplier Adj.: Fin"},
        {SupplierPayment, "Supplier Payment"},
        {FinalSupplierPayment, "Supplier Payment: Fin"},
        {DeletedEstimate, "Estimate: Del"},
        {DeletedOrder, "Order: Del"},
        {DeletedCustomerCredit, "Customer Credit: Del"},
        {DeletedCustomerAdjustment, "Customer Adj.: Del"},
        {DeletedReceipt, "Customer Payment: Del"},
        {DeletedPurchaseOrder, "Purchase Order: Del"},
        {DeletedSupplierCredit, "Supplier Credit: Del"},
        {DeletedSupplierAdjustment, "Supplier Adj.: Del"},
        {DeletedSupplierPayment, "Supplier Payment: Del"},
        {CompleteTransfer, "Transfer Complete"},
        {MultipleTransfer, "Transfer Multiple"},
        {StockTransfer, "Stock Transfer"},
        {FinalStockTransfer, "Stock Transfer: Fin"},
        {ColourSelection, "Colour Selection"},
        {FinalColourSelection, "Colour Selection: Fin"},
        {ProblemCosting, "Problem Costing"},
        {FinalProblemCosting, "Problem Costing: Fin"},
        {DeletedProblemCosting, "Problem Costing: Del"},
    };
    for (const auto& [letters, name] : kNames) {
        if (kind == letters)
            return name;
    }
    return "Unknown Type";
}

bool IsPurchaseOrder(const QString& kind) {
    return IsOneOf(kind, {PurchaseOrder, FinalPurchaseOrder, DeletedPurchaseOrder});
}

bool IsCredit(const QString& kind) {
    return IsOneOf(kind, {CustomerCredit, FinalCustomerCredit, DeletedCustomerCredit, SupplierCredit,
                          FinalSupplierCredit, DeletedSupplierCredit});
}

}  // namespace kovra
