#pragma once

// The windows that one feature folder opens in another.

#include "kovra/common/window_registry.h"
#include "kovra/procs/lookups.h"
#include "kovra/schema/kinds.h"
#include "platform/dataset/value.h"

namespace kovra {

// Which row a record dialog edits. It gives back the id of the row.
struct RecordArgs {
    Value id;      // null, or one that no row has, for a new row
    QString text;  // the name that a new row starts with
};
using RecordKey = DialogKey<RecordArgs, int>;

struct CodeArgs {
    QString kind;  // a CodeKind
    RecordArgs record;
};

// A search that gives the id of the chosen row.
using SearchKey = DialogKey<Nothing, int>;

// The document that an editor or viewer opens on; without one, an editor starts a new document.
using DocumentKey = ChildKey<std::optional<TranKey>>;

struct DocumentSearchArgs {
    QString searchType;           // a TranKind, or one of the groups "EOI", "DCALL", "POD", "STR", "LFPO" and "POC"
    bool suspendedOnly = false;   // of orders
    bool unreceivedOnly = false;  // leaves out purchase orders that have been finalised in part
};
using DocumentSearchKey = DialogKey<DocumentSearchArgs, TranKey>;

// Whose saved delivery addresses to choose from.
struct AddressOwner {
    QString type;  // DelAddress.DAType
    int accountId = 0;
};

struct AllocateArgs {
    TranKey document;  // its kind decides the caption, and which documents are offered
    int accountId = 0;
    double value = 0;  // the document's total
};

struct DocumentImagesArgs {
    TranKey document;
    QString accountName;
    bool canEdit = true;
};

struct ItemUsageArgs {
    int stockId = 0;  // when given, the customer and the item cannot be changed
    int accountId = 0;
    std::optional<Date> from;
    // With it, the invoices from `from` to `to` by their invoice date, and the choices stay open to change.
    std::optional<Date> to;
};

struct PalletLabelArgs {
    int branchId = 0;
    Addressee addressee;
    QString delivery;
};

struct LocationSearchArgs {
    int warehouseId = -1;  // to start the filter with
    int bayId = -1;        // to keep to
};

struct StockSearchArgs {
    bool textItems = false;  // offers the Text Item and Hold Item buttons
    int manCodeId = -1;      // -1 leaves the manufacturer filter as it was, 0 clears it
    bool lockManCode = false;
};

struct FoundStock {
    int stockId = 0;    // kTextItem for a text line
    int manCodeId = 0;  // of a text line, its kind
};

namespace Windows {

// Lists
inline constexpr DialogKey<CodeArgs, int> CodeRecord{"fCodesMnt"};
inline constexpr RecordKey BranchRecord{"fBranchMnt"};
inline constexpr RecordKey ClientRecord{"fClientMnt"};
inline constexpr DialogKey<LocationSearchArgs, int> WarehouseLocationSearch{"fSearchLocation"};
inline constexpr SearchKey BaySearch{"fSearchBay"};
inline constexpr SearchKey LocationCodeSearch{"fSearchLocCode"};
inline constexpr SearchKey ProblemCodeSearch{"fSearchProbCode"};

// Takes the kind of message: "emInvoice".
inline constexpr DialogKey<QString> MailBodyDesigner{"fHtmlDesigner"};

// Sales
inline constexpr DocumentKey Order{"fOrder"};
inline constexpr DocumentKey Estimate{"fEstimate"};
inline constexpr DocumentKey Invoice{"fInvoice"};
inline constexpr DocumentKey DeletedOrders{"fDelOrders"};
inline constexpr DocumentKey DeletedCredits{"fDelCredits"};
inline constexpr DocumentKey DeletedEstimates{"fDeleteEst"};
inline constexpr DocumentKey DeletedPortalOrders{"fDelPortalOrders"};
inline constexpr DocumentKey PortalOrders{"fWebPortalOrders"};
// The main window's count of web portal orders, run at once.
inline constexpr DialogKey<> PortalOrderCheck{"afVQMain.timerWebPortalTimer"};
inline constexpr DocumentSearchKey DocumentSearch{"fSearchDebTran"};
inline constexpr DocumentSearchKey InvoiceSearch{"fSearchInvoices"};
inline constexpr DialogKey<AddressOwner, QString> AddressSearch{"fSearchAddress"};
inline constexpr DialogKey<Nothing, QString> TextTemplateSearch{"fSearchTextTemplate"};

// What is done with the document that an editor or viewer shows
inline constexpr DialogKey<DocumentImagesArgs> DocumentImages{"fTranImages"};
inline constexpr DialogKey<TranKey> DeliveryBooking{"fDebDelivery"};
inline constexpr DialogKey<TranKey> OrderReceipt{"fDPaymentsOrd"};
inline constexpr DialogKey<AllocateArgs> CustomerAllocation{"fDebAlloc"};
inline constexpr DialogKey<TranKey> Allocations{"fTranAllocations"};
inline constexpr DialogKey<TranKey> Refund{"fRefundCheq"};
inline constexpr DialogKey<TranKey> CreditFromDocument{"fDCreditCreate"};
inline constexpr DialogKey<TranKey> PurchaseFromDocument{"fPurchaseCreate"};
inline constexpr DialogKey<PalletLabelArgs> PalletLabels{"fPalletLabels"};
inline constexpr DialogKey<TranKey> DeletedOrderPrint{"frDelOrders.PrintOrder"};
inline constexpr DialogKey<TranKey> TransferPrint{"frStockTransferML.PrintOrder"};
inline constexpr DialogKey<TranKey> ShadeValues{"fShadeValues"};
inline constexpr DocumentKey StockLabels{"frStockLabels"};
inline constexpr ChildKey<ItemUsageArgs> ItemUsage{"feItemUsage"};

// Stock
inline constexpr RecordKey StockRecord{"fStockMnt"};
inline constexpr ChildKey<int> StockInfo{"fStockInfo"};  // takes the stock id
inline constexpr DialogKey<StockSearchArgs, FoundStock> StockSearch{"fSearchStock"};
inline constexpr DialogKey<int, QString> ShadeSearch{"fSearchShade"};  // takes the stock id
inline constexpr DialogKey<int> ShadeLocations{"feShadeLocation"};     // takes the stock id

// Customers
inline constexpr RecordKey CustomerRecord{"fDebtorsMnt"};
inline constexpr DocumentKey CustomerCredit{"fDCredit"};
inline constexpr DocumentKey FinalCustomerCredit{"fDCreditFin"};
inline constexpr DialogKey<std::optional<TranKey>, int> ReceiptRecord{"fDPaymentsMnt"};
inline constexpr SearchKey CustomerSearch{"fSearchDebtor"};
inline constexpr SearchKey ClientSearch{"fSearchClient"};

// Suppliers
inline constexpr RecordKey SupplierRecord{"fCreditorsMnt"};
inline constexpr SearchKey SupplierSearch{"fSearchCreditor"};
inline constexpr DocumentKey PurchaseOrder{"fPurchOrder"};
inline constexpr DocumentKey FinalPurchaseOrder{"fPurchOrderFin"};
inline constexpr DocumentKey FinalSupplierCredit{"fCCreditFin"};
inline constexpr DocumentSearchKey SupplierDocumentSearch{"fSearchCredTran"};

// Projects
inline constexpr DocumentKey ColourSelection{"fColourSel"};
inline constexpr DocumentKey FinalColourSelection{"fColourSelFin"};

}  // namespace Windows
}  // namespace kovra
