#pragma once

#include "kovra/schema/table_schema.h"

namespace kovra {

// One row for each document of any kind. TranNo and TranType together identify it.
struct TranTable : TableSchema {
    constexpr TranTable()
        : TableSchema({.name = "Tran",
                       .description = "Transaction Table",
                       .version = 3,
                       .blobBlockSize = 128,
                       .pieceFields = "JobNo;OrderNo;Reference"}) {}

    Integer TranNo{this, "TranNo"};
    UpperText TranType{this, "TranType", 3};
    Integer DebCredId{this, "DebCredId", "0"};  // the customer or supplier; of a transfer, the from-location
    Integer ClientId{this, "ClientId", "0"};    // of a transfer, the to-location
    DateOnly TranDate{this, "TranDate"};
    Integer StaffId{this, "StaffId", "0"};  // of an adjustment, the adjustment code
    DateOnly RequiredDate{this, "RequiredDate"};
    Currency DeliveryCharge{this, "DeliveryCharge", "0"};  // of a credit, the handling charge
    Text DeliveryAddress{this, "DeliveryAddress", 100};
    Text OrderNo{this, "OrderNo", 30};
    Integer BranchId{this, "BranchId", "0"};
    Boolean TaxExempt{this, "TaxExempt", "False"};
    Currency Payment{this, "Payment", "0"};
    Currency Discount{this, "Discount", "0"};
    DateOnly FinalisedDate{this, "FinalisedDate"};
    Text JobNo{this, "JobNo", 100};  // of a purchase order, the supplier's invoice number
    Text ExtraInfo{this, "ExtraInfo", 100};
    Currency TaxTotal{this, "TaxTotal", "0"};
    Currency TranTotal{this, "TranTotal", "0"};
    Memo InstallationMemo{this, "InstallationMemo"};
    Integer ParentTran{this, "ParentTran", "0"};  // the order that this is a back order of
    Integer ChildTran{this, "ChildTran", "0"};    // the back order, or a payment's discount credit
    Integer LedgerRef{this, "LedgerRef", "0"};
    Boolean FullyPaid{this, "FullyPaid", "False"};
    Integer AllocNo{this, "AllocNo", "0"};  // of a purchase order, the side that is posted already
    Boolean Sample{this, "Sample", "False"};
    Boolean Suspended{this, "Suspended", "False"};
    Float HandFee{this, "HandFee", "0"};  // per cent
    Integer OldTranNo{this, "OldTranNo", "0"};
    Integer BatchNo{this, "BatchNo", "0"};
    Boolean PickSlipPrinted{this, "PickSlipPrinted", "False"};
    Boolean InstSlipPrinted{this, "InstSlipPrinted", "False"};
    Boolean OrderPrinted{this, "OrderPrinted", "False"};
    Boolean InvPrinted{this, "InvPrinted", "False"};
    Boolean IsRefund{this, "IsRefund", "False"};
    Integer ColourSelectionNo{this, "ColourSelectionNo", "0"};
    Text ContainerNo{this, "ContainerNo", 25};
    Float LineDiscount{this, "LineDiscount", "0"};  // per cent, over all lines
    UpperText ProjectID{this, "ProjectID", 20};
    Text Reference{this, "Reference", 60};
    Integer FinalisedStaffId{this, "FinalisedStaffId", "0"};  // a staff code, or the code of a user name
    Memo ClientNotes{this, "ClientNotes"};
    Integer LoyaltyId{this, "LoyaltyId", "0"};
    Float TotalAdj{this, "TotalAdj", "0"};
    Float GstAdj{this, "GstAdj", "0"};
    Integer JobId{this, "JobId", "0"};
    Boolean PickingSlipNoPrint{this, "PickingSlipNoPrint", "False"};
    Boolean InstSlipNoPrint{this, "InstSlipNoPrint", "False"};
    Boolean OrderNoPrint{this, "OrderNoPrint", "False"};
    Boolean EstimateNoPrint{this, "EstimateNoPrint", "False"};
    Boolean InvoiceNoPrint{this, "InvoiceNoPrint", "False"};
    Integer SupervisorId{this, "SupervisorId", "0"};
    UpperText ReqExpDateIndicator{this, "ReqExpDateIndicator", 2};
    UpperText CreditCard{this, "CreditCard", 5};
    Float CCRate{this, "CCRate", "0"};
    Currency CCFee{this, "CCFee", "0"};
    Boolean AcctExported{this, "AcctExported", "False"};
    Text SaleAcctId{this, "SaleAcctId", 128};
    Text PurchAcctId{this, "PurchAcctId", 128};
    Integer ReceiptTypeId{this, "ReceiptTypeId", "0"};
    Integer POConfirmed{this, "POConfirmed", "0", "0=Not, 1=In Transit, 2=Confirmed"};

    Index primary{this, "", {TranNo, TranType}, kFull};
    Index iDebCredTranNo{this, "iDebCredTranNo", {DebCredId, TranNo}, kTrailing};
    Index iPaid{this, "iPaid", {DebCredId, FullyPaid}, kTrailing};
    Index iDebCredFinDate{this, "iDebCredFinDate", {DebCredId, FinalisedDate}, kTrailing};
    Index iTranDate{this, "iTranDate", {TranDate, DebCredId}, kTrailing};
    Index iFinDate{this, "iFinDate", {FinalisedDate, DebCredId}, kTrailing};
    Index iAllocNo{this, "iAllocNo", {AllocNo}, kTrailing};
    Index iTTDebCred{this, "iTTDebCred", {TranType, DebCredId, TranNo}, kTrailing};
    Index iTranType{this, "iTranType", {TranType, TranNo}, kTrailing};
    Index iDebCred{this, "iDebCred", {DebCredId}, kTrailing};
    Index iClientId{this, "iClientId", {ClientId}, kTrailing};
    Index iFullyPaid{this, "iFullyPaid", {FullyPaid}};
    Index iTType{this, "iTType", {TranType}, kTrailing};
    Index iOldTranNo{this, "iOldTranNo", {OldTranNo}};
    Index iBranch{this, "iBranch", {BranchId}, kTrailing};
    Index iStaff{this, "iStaff", {StaffId}, kTrailing};
    Index iDebtorOrderNo{this, "iDebtorOrderNo", {DebCredId, OrderNo}, kTrailing | kAnyCase};
    Index iBatchNo{this, "iBatchNo", {BatchNo}};
    Index iSample{this, "iSample", {Sample}};
    Index iOrderNo{this, "iOrderNo", {OrderNo}, kTrailing | kAnyCase};
    Index iIsRefund{this, "iIsRefund", {IsRefund}};
    Index iColSelNo{this, "iColSelNo", {ColourSelectionNo}};
    Index iDebCredTranDate{this, "iDebCredTranDate", {DebCredId, TranDate}, kTrailing};
    Index iContainerNo{this, "iContainerNo", {ContainerNo}, kTrailing | kAnyCase};
    Index iChildTran{this, "iChildTran", {ChildTran}};
    Index iJobNo{this, "iJobNo", {JobNo}, kTrailing | kAnyCase};
    Index iProjectID{this, "iProjectID", {ProjectID}, kTrailing};
    Index iReference{this, "iReference", {Reference}, kTrailing | kAnyCase};
    Index iDeliveryAddress{this, "iDeliveryAddress", {DeliveryAddress}, kTrailing | kAnyCase};
    Index iExtraInfo{this, "iExtraInfo", {ExtraInfo}, kTrailing | kAnyCase};
    Index iAcctExported{this, "iAcctExported", {AcctExported}};
};
inline constexpr TranTable Tran;

// The lines of the documents.
struct TranDetailTable : TableSchema {
    constexpr TranDetailTable()
        : TableSchema(
              {.name = "TranDetail", .description = "Transaction Detail Table", .version = 3, .blobBlockSize = 64}) {}

    Integer TranNo{this, "TranNo", "0"};
    UpperText TranType{this, "TranType", 3};
    Integer LineNo{this, "LineNo", "0"};
    Integer StockId{this, "StockId", "0"};  // kTextItem on a text line
    UpperText Shade{this, "Shade", 10};
    Memo Description{this, "Description"};
    Integer ManCodeId{this, "ManCodeId", "0"};  // on a text line, its sub-kind
    Integer LocCodeId{this, "LocCodeId", "0"};  // the room or area; on a problem costing, the problem code
    UpperText Unit{this, "Unit", 1};
    Float Qty{this, "Qty", "0"};  // in Unit
    Float QtySupp{this, "QtySupp", "0"};
    Currency Price{this, "Price", "0"};  // for one of the item's own units
    Currency PriceInc{this, "PriceInc", "0"};
    Currency LinePrice{this, "LinePrice", "0"};
    Currency LineTax{this, "LineTax", "0"};
    Float DefQty{this, "DefQty", "0"};  // in the item's own unit: what is priced and moved
    Float DefQtySupp{this, "DefQtySupp", "0"};
    Integer WarehouseId{this, "WarehouseId", "0"};
    Boolean Taken{this, "Taken", "False"};
    UpperText ToShade{this, "ToShade", 10};
    Integer WHLocationId{this, "WHLocationId", "0"};
    Integer WHLocationIdTo{this, "WHLocationIdTo", "0"};
    Currency LinePriceInc{this, "LinePriceInc", "0"};
    Float Discount{this, "Discount", "0"};  // per cent
    Currency CostPriceEx{this, "CostPriceEx", "0"};
    Currency CostPriceInc{this, "CostPriceInc", "0"};
    Integer CogNo{this, "CogNo", "0"};
    Integer CogLink{this, "CogLink", "0"};
    Currency RetailPriceEx{this, "RetailPriceEx", "0"};
    Currency RetailPriceInc{this, "RetailPriceInc", "0"};
    Boolean IsTextTemplate{this, "IsTextTemplate", "False"};
    SmallInt QtyInBox{this, "QtyInBox", "0"};
    Float BoxWeight{this, "BoxWeight", "0"};
    SmallInt BoxesPerPallet{this, "BoxesPerPallet", "0"};
    Currency CostPrice{this, "CostPrice", "0"};
    Integer OverseasCurrencyId{this, "OverseasCurrencyId", "0"};
    Currency OverseasCostPrice{this, "OverseasCostPrice", "0"};
    Text Container{this, "Container", 25};

    Index primary{this, "", {TranNo, TranType, LineNo}, kFull};
    Index iStock{this, "iStock", {StockId, Shade, TranNo, TranType}, kTrailing};
    Index iStockId{this, "iStockId", {StockId}, kTrailing};
    Index iShade{this, "iShade", {Shade}, kTrailing};
    Index iTranType{this, "iTranType", {TranType}, kTrailing};
    Index iTranStock{this, "iTranStock", {TranNo, TranType, StockId, Shade}, kTrailing};
    Index iCogLink{this, "iCogLink", {CogLink}};
    Index iCogNo{this, "iCogNo", {CogNo}};
    Index iCogNoLink{this, "iCogNoLink", {CogNo, CogLink}};
    Index iCogNoStockId{this, "iCogNoStockId", {CogNo, StockId}, kTrailing};
    Index iManCodeId{this, "iManCodeId", {ManCodeId}};
    Index iManTran{this, "iManTran", {ManCodeId, TranNo, TranType}};
    Index iCogNoManCodeId{this, "iCogNoManCodeId", {CogNo, ManCodeId}};
};
inline constexpr TranDetailTable TranDetail;

// Scans and PDF files attached to a document.
struct TranImagesTable : TableSchema {
    constexpr TranImagesTable() : TableSchema({.name = "TranImages", .description = "Transaction Images"}) {}

    Integer TranNo{this, "TranNo", "0"};
    UpperText TranType{this, "TranType", 3};
    Integer ImageNo{this, "ImageNo", "0"};
    Graphic ImgScan{this, "ImgScan"};
    Blob Document{this, "Document"};

    Index primary{this, "", {TranNo, TranType, ImageNo}};
};
inline constexpr TranImagesTable TranImages;

// How much of one document settles another.
struct AllocationTable : TableSchema {
    constexpr AllocationTable()
        : TableSchema({.name = "Allocation", .description = "Transaction Allocations", .version = 3}) {}

    Integer TranNo{this, "TranNo", "0"};  // the document that pays
    UpperText TranType{this, "TranType", 3};
    Integer ATranNo{this, "ATranNo", "0"};  // the document that is paid
    UpperText ATranType{this, "ATranType", 3};
    Currency Amount{this, "Amount", "0"};
    Boolean Hide{this, "Hide", "False"};
    Text UserInfo{this, "UserInfo", 30};
    Timestamp CreateDateTime{this, "CreateDateTime"};
    Timestamp DateTimeStamp{this, "DateTimeStamp", "CURRENT_TIMESTAMP"};

    Index primary{this, "", {TranNo, TranType, ATranNo, ATranType}};
    Index iATranNo{this, "iATranNo", {ATranNo, ATranType, TranNo, TranType}};
    Index iHide{this, "iHide", {Hide}};
};
inline constexpr AllocationTable Allocation;

// An invoice on a delivery run. A run is a date and a vehicle.
struct DeliveryTable : TableSchema {
    constexpr DeliveryTable()
        : TableSchema({.name = "Delivery", .description = "Invoice Delivery Table", .version = 3}) {}

    DateOnly DelDate{this, "DelDate"};
    Integer VehicleId{this, "VehicleId", "0"};
    Integer DelNo{this, "DelNo", "0"};
    Integer TranNo{this, "TranNo"};
    Integer DebtorId{this, "DebtorId", "0"};
    Text Phone{this, "Phone", 25};
    Text DelAddress{this, "DelAddress", 100};
    Text Boxes{this, "Boxes", 15};
    Memo Comments{this, "Comments"};

    Index primary{this, "", {DelDate, VehicleId, DelNo}, kFull};
    Index iDebDate{this, "iDebDate", {DebtorId, DelDate}, kFull};
    Index iTranNo{this, "iTranNo", {TranNo}, kFull};
    Index iVDD{this, "iVDD", {VehicleId, DelDate, DelNo}, kFull};
};
inline constexpr DeliveryTable Delivery;

// Saved delivery addresses.
struct DelAddressTable : TableSchema {
    constexpr DelAddressTable() : TableSchema({.name = "DelAddress"}) {}

    Integer DAddressId{this, "DAddressId"};
    UpperText DAType{this, "DAType", 1, "", "D=Debtor, C=Creditor, S=Stock"};
    Integer DebCredId{this, "DebCredId", "0"};
    Text DAddress{this, "DAddress", 100};
    Boolean Active{this, "Active", "True"};

    Index primary{this, "", {DAddressId}};
    Index iDebCred{this, "iDebCred", {DebCredId, DAType}, kTrailing | kAnyCase};
    Index iDAType{this, "iDAType", {DAType, DebCredId}, kTrailing | kAnyCase};
    Index iDelAddress{this, "iDelAddress", {DAddress}, kTrailing | kAnyCase};
};
inline constexpr DelAddressTable DelAddress;

// A job groups the documents of one piece of work.
struct JobTable : TableSchema {
    constexpr JobTable() : TableSchema({.name = "Job"}) {}

    Integer JobId{this, "JobId", "0"};
    Text Description{this, "Description", 60};
    Memo Notes{this, "Notes"};
    DateOnly Commenced{this, "Commenced"};
    UpperText Status{this, "Status", 1, "N", "N = New in progress, C = Complete"};

    Index primary{this, "", {JobId}};
    Index iDescription{this, "iDescription", {Description}, kTrailing | kAnyCase};
    Index iCommenced{this, "iCommenced", {Commenced}};
    Index iStatus{this, "iStatus", {Status}};
};
inline constexpr JobTable Job;

// The documents of a job.
struct JobDetailsTable : TableSchema {
    constexpr JobDetailsTable() : TableSchema({.name = "JobDetails"}) {}

    Integer JobId{this, "JobId"};
    Integer TranNo{this, "TranNo"};
    UpperText TranType{this, "TranType", 3};
    Memo Notes{this, "Notes"};

    Index primary{this, "", {JobId, TranNo, TranType}};
    Index iJobByTranType{this, "iJobByTranType", {JobId, TranType, TranNo}};
};
inline constexpr JobDetailsTable JobDetails;

// Ready-made texts for text lines.
struct TextItemTemplatesTable : TableSchema {
    constexpr TextItemTemplatesTable()
        : TableSchema({.name = "TextItemTemplates", .description = "Text Item Templates", .version = 3}) {}

    AutoInc TextItemId{this, "TextItemId"};
    Text Description{this, "Description", 50};
    Memo TextItem{this, "TextItem"};

    Index primary{this, "", {TextItemId}};
    Index iDescription{this, "iDescription", {Description}, kTrailing | kAnyCase};
};
inline constexpr TextItemTemplatesTable TextItemTemplates;

}  // namespace kovra
