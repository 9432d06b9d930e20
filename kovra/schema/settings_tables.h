/*
 * Describes the company-wide tables that hold one row each: settings, number counters, name and
 * address, and automatic printing. Each struct hands its table name to TableSchema, then builds
 * its columns, then the index that refers to them, so an index has to stay below the columns it
 * names. Defaults are written as text, even for numbers and flags. The Next... columns of
 * SystemTable supply starting values for SysNextsTable, which carries the numbering on from there.
 * No rows are read or written here; the constexpr objects only describe the tables to the code
 * that uses them.
 */
#pragma once

#include "kovra/schema/table_schema.h"

namespace kovra {

// The company's settings, in one row. Its Next... columns only seed SysNexts.
struct SystemTable : TableSchema {
    // The base is built before any member, so the TableSchema part already exists when the columns
    // below pass this to their constructors. The names in braces are designated initializers,
    // which C++ accepts only in the order the argument type declares them.
    constexpr SystemTable() : TableSchema({.name = "System", .description = "System Table", .version = 3}) {}

    // The supplier ledger has its own pair, CredCurrMonth and CredCurrYear, so the two ledgers can
    // stand in different months, say customers in July and suppliers still in June. The default 0
    // is no calendar month, so a new row has no usable period until it is filled in.
    SmallInt CurrMonth{this, "CurrMonth", "0"};  // the customer ledger's month
    SmallInt CurrYear{this, "CurrYear", "0"};
    Boolean cbHideStock{this, "cbHideStock", "False"};
    Boolean cbAutoIncOrders{this, "cbAutoIncOrders", "True"};
    Boolean cbRoundMoney{this, "cbRoundMoney", "True"};
    Boolean cbUsePickSlips{this, "cbUsePickSlips", "True"};
    Boolean cbUseInstSlips{this, "cbUseInstSlips", "True"};
    Boolean cbEnforcePay{this, "cbEnforcePay", "True"};
    Boolean cbUseAvePricing{this, "cbUseAvePricing", "True"};
    Boolean cbAvePricingWithOnHold{this, "cbAvePricingWithOnHold", "False"};
    Boolean cbAllowPayOnOrders{this, "cbAllowPayOnOrders", "True"};
    Boolean cbTrackShades{this, "cbTrackShades", "False"};
    Boolean cbAmalPickSlip{this, "cbAmalPickSlip", "True"};
    Float GSTDelivery{this, "GSTDelivery", "0"};
    Float GSTHandling{this, "GSTHandling", "0"};
    Float GSTText{this, "GSTText", "0"};
    Float GSTDiscount{this, "GSTDiscount", "0"};
    Float GSTAdjust{this, "GSTAdjust", "0"};
    SmallInt CopiesEst{this, "CopiesEst", "1"};
    SmallInt CopiesOrd{this, "CopiesOrd", "1"};
    SmallInt CopiesInv{this, "CopiesInv", "1"};
    SmallInt CopiesPick{this, "CopiesPick", "1"};
    SmallInt CopiesInst{this, "CopiesInst", "1"};
    SmallInt CopiesDCred{this, "CopiesDCred", "1"};
    SmallInt CopiesPO{this, "CopiesPO", "1"};
    SmallInt CopiesCCred{this, "CopiesCCred", "1"};
    // The seeds differ in their defaults: this one starts at 0, while NextPurchaseNo to
    // NextCAdjustNo name none. Code that copies them into SysNexts has to expect a value that was
    // not set.
    Integer NextInvoiceNo{this, "NextInvoiceNo", "0"};
    Integer NextPurchaseNo{this, "NextPurchaseNo"};
    Integer NextDCreditNo{this, "NextDCreditNo"};
    Integer NextCCreditNo{this, "NextCCreditNo"};
    Integer NextDReceiptNo{this, "NextDReceiptNo"};
    Integer NextCReceiptNo{this, "NextCReceiptNo"};
    Integer NextDAdjustNo{this, "NextDAdjustNo"};
    Integer NextCAdjustNo{this, "NextCAdjustNo"};
    // Starts at 1 because it seeds a counter that holds the next reference to issue, not the last
    // one issued.
    Integer NextSLRef{this, "NextSLRef", "1"};
    Float HandlingFee{this, "HandlingFee", "0"};
    Float TextMarkup{this, "TextMarkup", "0"};
    // Ten characters, the same width as the Shade columns of the stock tables. Widen them
    // together, or a longer code will fit in one place and not in the other.
    Text DefaultShade{this, "DefaultShade", 10, "NA"};
    Boolean WholeDisc{this, "WholeDisc", "True"};
    // The label and discount flag repeat for Price1 to Price4, as do the soPrice flags below. A
    // fifth price would need its own set here as well as its two price columns in Stock.
    Text Price1Label{this, "Price1Label", 20};
    Boolean Price1Disc{this, "Price1Disc", "True"};
    Text Price2Label{this, "Price2Label", 20};
    Boolean Price2Disc{this, "Price2Disc", "True"};
    Text Price3Label{this, "Price3Label", 20};
    Boolean Price3Disc{this, "Price3Disc", "True"};
    Text Price4Label{this, "Price4Label", 20};
    Boolean Price4Disc{this, "Price4Disc", "True"};
    Integer OPAdjCodeId{this, "OPAdjCodeId", "0", "Over payment adjustment code"};
    Text JobFieldName{this, "JobFieldName", 30};
    Boolean soCost{this, "soCost", "False"};
    Boolean soRetail{this, "soRetail", "False"};
    Boolean soWholesale{this, "soWholesale", "False"};
    Boolean soPrice1{this, "soPrice1", "False"};
    Boolean soPrice2{this, "soPrice2", "False"};
    Boolean soPrice3{this, "soPrice3", "False"};
    Boolean soPrice4{this, "soPrice4", "False"};
    Boolean WebUpdate{this, "WebUpdate", "False"};
    Boolean DataUpdate{this, "DataUpdate", "False"};
    // Neither web date names a default, so a reader has to cope with a row in which no update or
    // check has been recorded.
    DateOnly LastWebUpdate{this, "LastWebUpdate"};
    DateOnly LastWebCheck{this, "LastWebCheck"};
    Boolean cbAutoIncPurchaseOrders{this, "cbAutoIncPurchaseOrders", "True"};
    Boolean cbCheckDebtorOrderNo{this, "cbCheckDebtorOrderNo", "False"};
    Integer NextBatchNo{this, "NextBatchNo", "0"};
    Integer DefaultTaxId{this, "DefaultTaxId", "0"};
    Boolean SupportRePrint{this, "SupportRePrint", "False"};
    Integer NextColourSelNo{this, "NextColourSelNo"};
    Boolean UseWarehouse{this, "UseWarehouse", "False"};
    Boolean UseTaken{this, "UseTaken", "False"};
    Integer DefaultWarehouseId{this, "DefaultWarehouseId", "0"};
    Boolean UseShadesAsWarehouse{this, "UseShadesAsWarehouse", "False"};
    Text ShadeCaption{this, "ShadeCaption", 10};
    Boolean CopiesAffectPrintButtons{this, "CopiesAffectPrintButtons", "False"};
    Integer NextStockTransferNo{this, "NextStockTransferNo", "0"};
    // Six pairs follow, each a field and its label with the same number. Keep the numbers matched
    // when adding one.
    Text InfoField1{this, "InfoField1", 30};
    Text InfoLabel1{this, "InfoLabel1", 30};
    Text InfoField2{this, "InfoField2", 30};
    Text InfoLabel2{this, "InfoLabel2", 30};
    Text InfoField3{this, "InfoField3", 30};
    Text InfoLabel3{this, "InfoLabel3", 30};
    Text InfoField4{this, "InfoField4", 30};
    Text InfoLabel4{this, "InfoLabel4", 30};
    Text InfoField5{this, "InfoField5", 30};
    Text InfoLabel5{this, "InfoLabel5", 30};
    Text InfoField6{this, "InfoField6", 30};
    Text InfoLabel6{this, "InfoLabel6", 30};
    SmallInt CopiesDPay{this, "CopiesDPay", "1"};
    SmallInt CopiesCPay{this, "CopiesCPay", "1"};
    Integer NextCashSaleNo{this, "NextCashSaleNo", "0"};
    // Not one of the seeds: SysNexts has no column of this name, so the value kept here is not
    // superseded by a counter there.
    Integer CashSaleBatchNo{this, "CashSaleBatchNo", "1"};
    Integer SampleLocationId{this, "SampleLocationId", "0"};
    Boolean cbAmalTransfers{this, "cbAmalTransfers", "False"};
    // Both codes are four characters, which is the full width, so a longer code would need a wider
    // column.
    UpperText DatabaseType{this, "DatabaseType", 4, "LIVE", "LIVE = Live data, ARCH = Archive Data"};
    Text LiveDataPath{this, "LiveDataPath", 250};
    Text ArchiveDataPath{this, "ArchiveDataPath", 250};
    Boolean ArchiveShadePieces{this, "ArchiveShadePieces", "False"};
    Boolean SystemIsIncGST{this, "SystemIsIncGST", "False"};
    DateOnly InfoSplashDate{this, "InfoSplashDate"};
    Text PeiCaption{this, "PeiCaption", 20, "Pei Code"};
    // A plain flag, as is AutoOpenPricing, although the AutoOpen... columns for documents further
    // down are integers with three settings. Do not read the two kinds alike.
    Boolean AutoOpenQtyRounding{this, "AutoOpenQtyRounding", "False"};
    Boolean StaffCompulsory{this, "StaffCompulsory", "False"};
    Boolean AutoOpenPricing{this, "AutoOpenPricing", "False"};
    SmallInt CopiesPODocket{this, "CopiesPODocket", "1"};
    Boolean LockOrderDate{this, "LockOrderDate", "False"};
    Boolean ShowLineDisc{this, "ShowLineDisc", "False"};
    SmallInt CopiesColSel{this, "CopiesColSel", "1"};
    UpperText BranchDefaultsFrom{this, "BranchDefaultsFrom", 1, "D"};
    Boolean ShowTranDiscount{this, "ShowTranDiscount", "True"};
    Boolean TransfersToLedger{this, "TransfersToLedger", "False"};
    Integer TranPrintSetting{this, "TranPrintSetting", "0", "0 = No Dialog, 1 = Always Show Dialog, 2 = User Dialogs"};
    // One flag for the whole company. It cannot say which stock take is under way; the rows of
    // StockTakeBay carry that number.
    Boolean StockTakeStarted{this, "StockTakeStarted", "False"};
    Boolean DefDebSalesRep{this, "DefDebSalesRep", "False"};
    // Offers much the same choices as AvePriceMode but in letters: A here is average and L is last
    // in, where AvePriceMode uses 1 and 2. They are separate columns, so changing one leaves the
    // other as it was, and their codes cannot be exchanged.
    UpperText CostPriceUpdate{this, "CostPriceUpdate", 1, "N", "N=None, A=Average Price, L=Last In Cost"};
    Boolean EnforceDebtorCreditLimit{this, "EnforceDebtorCreditLimit", "False"};
    SmallInt CredCurrMonth{this, "CredCurrMonth", "0"};  // the supplier ledger's month
    SmallInt CredCurrYear{this, "CredCurrYear", "0"};
    Boolean AlterDPayDate{this, "AlterDPayDate", "False"};
    Boolean AlterDAdjDate{this, "AlterDAdjDate", "False"};
    Integer MaxDiscountMode{this, "MaxDiscountMode", "1"};
    Integer AvePriceMode{this, "AvePriceMode", "0", "0 = None, 1 = Ave Pricing, 2 = Last In"};
    Float GSTLabour{this, "GSTLabour", "0"};
    Memo StatementEmailBody{this, "StatementEmailBody"};
    Boolean DefaultDelAddress{this, "DefaultDelAddress", "False"};
    Integer NextCogNo{this, "NextCogNo", "0"};
    Integer NextCogLink{this, "NextCogLink", "0"};
    Boolean cbGstExemptWarning{this, "cbGstExemptWarning", "False"};
    Boolean cbDebugTranBalanceBefore{this, "cbDebugTranBalanceBefore", "False"};
    Boolean cbDebugTBBAllowContinue{this, "cbDebugTBBAllowContinue", "False",
                                    "Debug transaction balance before allow continue"};
    Boolean cbDebugTranBalanceAfter{this, "cbDebugTranBalanceAfter", "False"};
    // The six document columns from here to AutoOpenCCredit share one set of codes and start at 0,
    // so a new company opens none of them by itself. A value tested as a mere true or false would
    // merge 1, which asks first, with 2, which does not.
    Integer AutoOpenEstimate{this, "AutoOpenEstimate", "0", "0=No, 1=Ask, 2=Always"};
    Integer AutoOpenOrder{this, "AutoOpenOrder", "0", "0=No, 1=Ask, 2=Always"};
    Integer AutoOpenInvoice{this, "AutoOpenInvoice", "0", "0=No, 1=Ask, 2=Always"};
    Integer AutoOpenDCredit{this, "AutoOpenDCredit", "0", "0=No, 1=Ask, 2=Always"};
    Integer AutoOpenPurchase{this, "AutoOpenPurchase", "0", "0=No, 1=Ask, 2=Always"};
    Integer AutoOpenCCredit{this, "AutoOpenCCredit", "0", "0=No, 1=Ask, 2=Always"};
    Boolean AllowTaxExemption{this, "AllowTaxExemption", "True"};
    Integer NextProbCostingNo{this, "NextProbCostingNo"};
    Integer CompanyBackground{this, "CompanyBackground", "0"};
    Boolean DemoCompany{this, "DemoCompany", "False"};
    Boolean cbColSelRoomsToText{this, "cbColSelRoomsToText", "True"};
    Boolean cbColSelRoomNotesToText{this, "cbColSelRoomNotesToText", "True"};
    Integer HoldStockId{this, "HoldStockId", "0"};
    Boolean cbClientDetailsOptional{this, "cbClientDetailsOptional", "True"};
    Text ColSelMoreInfoLabel{this, "ColSelMoreInfoLabel", 30};
    // Three fixed slots, not a list: a fourth shade would need a new column. They have the width
    // of a Shade column so that any code fits.
    UpperText NoArchShade1{this, "NoArchShade1", 10};
    UpperText NoArchShade2{this, "NoArchShade2", 10};
    UpperText NoArchShade3{this, "NoArchShade3", 10};
    Boolean PdfUseEmbeddedFonts{this, "PdfUseEmbeddedFonts", "False"};
    Boolean CostIsIncGST{this, "CostIsIncGST", "False"};
    // Uses the same codes as the AutoOpen... columns but starts at 2, so a new row finalises
    // without asking, where those start at no.
    Integer PurchBackOrderFinalise{this, "PurchBackOrderFinalise", "2", "0=No, 1=Ask, 2=Always"};
    Boolean RePrintPickSlip{this, "RePrintPickSlip", "False"};
    Boolean RePrintInst{this, "RePrintInst", "False"};
    Boolean RePrintOrder{this, "RePrintOrder", "False"};
    Boolean RePrintInvoice{this, "RePrintInvoice", "False"};
    Boolean RePrintDCredit{this, "RePrintDCredit", "False"};
    Boolean cbUseSubDescription{this, "cbUseSubDescription", "False"};
    Boolean StockIsIncGST{this, "StockIsIncGST", "False"};
    Boolean cbNoFinDefaultShade{this, "cbNoFinDefaultShade", "False"};
    // The first two parts start with bracketed names and the third with no default, so a name
    // built from them has to allow for an empty part.
    Text ExtFileName1{this, "ExtFileName1", 30, "[TranType]"};
    Text ExtFilename2{this, "ExtFilename2", 30, "[TranNo]"};
    Text ExtFilename3{this, "ExtFilename3", 30};
    Text Accounting{this, "Accounting", 15};
    Text CostAcctId{this, "CostAcctId", 128};
    Text SaleAcctId{this, "SaleAcctId", 128};
    Text SupplierAcctId{this, "SupplierAcctId", 128};
    // This id and WPOBranchId name no default, unlike DefaultTaxId or DefaultWarehouseId, which
    // start at 0. A reader should not count on finding 0 when nothing was chosen.
    Integer WPOStaffId{this, "WPOStaffId"};
    Integer WPOBranchId{this, "WPOBranchId"};
    Boolean WPORoundUpBoxP{this, "WPORoundUpBoxP", "False"};
    Boolean WPORoundUpBoxM{this, "WPORoundUpBoxM", "False"};
    Integer WPOPriceDisplay{this, "WPOPriceDisplay", "0"};
    Boolean WPOHideDiscontinuedOption{this, "WPOHideDiscontinuedOption", "False"};
    Boolean WPOChooseUnit{this, "WPOChooseUnit", "False"};
    // The company-wide switch, with its text in WPOCustomMsg. Stock has a flag of its own for each
    // item, WPOShowCustomBackOrderMsg, so a change to this feature touches both tables.
    Boolean WPOCustomBackOrderMsg{this, "WPOCustomBackOrderMsg", "False"};
    Memo WPOCustomMsg{this, "WPOCustomMsg"};
    Boolean WPONegQtyAsZero{this, "WPONegQtyAsZero", "False"};
    Text WPOCredSubject{this, "WPOCredSubject", 128};
    Boolean WPOSendEmail{this, "WPOSendEmail", "True"};

    // The key is made of settings, not of an identity. Moving the ledger to another month changes
    // the key of the row, so a key value read earlier may no longer find it. Nor does the key
    // itself stop a second row with a different month.
    Index primary{this, "", {CurrMonth, CurrYear}};
};
inline constexpr SystemTable System;

// The counters, in one row. Each holds the last number issued.
struct SysNextsTable : TableSchema {
    // To issue a number from a counter that holds the last one, add 1, use the result and store
    // it: from 41 the next document gets 42 and the row then holds 42. Two users who both read 41
    // before either stores would issue 42 twice, so reading and storing belong in one protected
    // step.
    constexpr SysNextsTable()
        : TableSchema({.name = "SysNexts", .description = "System Next Transaction Numbers Table", .version = 3}) {}

    // Because the series is shared, gaps within one kind of document are normal: an estimate may
    // take 101, an order 102 and the next estimate 103.
    Integer NextInvoiceNo{this, "NextInvoiceNo", "0"};  // shared by estimates, orders and invoices
    Integer NextPurchaseNo{this, "NextPurchaseNo", "0"};
    Integer NextDCreditNo{this, "NextDCreditNo", "0"};
    Integer NextCCreditNo{this, "NextCCreditNo", "0"};
    Integer NextDReceiptNo{this, "NextDReceiptNo", "0"};
    Integer NextCReceiptNo{this, "NextCReceiptNo", "0"};
    Integer NextDAdjustNo{this, "NextDAdjustNo", "0"};
    Integer NextCAdjustNo{this, "NextCAdjustNo", "0"};
    // Use the value first and then store one more: from 1, the first movement gets 1 and the row
    // then holds 2. Treating it like the other counters would skip a reference.
    Integer NextSLRef{this, "NextSLRef", "1"};  // unlike the others, the next to issue
    Integer NextBatchNo{this, "NextBatchNo", "0"};
    Integer NextColourSelNo{this, "NextColourSelNo", "0"};
    Integer NextStockTransferNo{this, "NextStockTransferNo", "0"};
    Integer NextCashSaleNo{this, "NextCashSaleNo", "0"};
    Integer NextCogNo{this, "NextCogNo", "0"};
    Integer NextCogLink{this, "NextCogLink", "0"};
    Integer NextProbCostingNo{this, "NextProbCostingNo", "0"};
    // This counter and NextJobId have no column of the same name in System, so there is no seed
    // there to copy for them.
    Integer NextDelAddNo{this, "NextDelAddNo", "0"};
    Integer NextJobId{this, "NextJobId", "0"};

    // The key value changes whenever an invoice number is issued. Find the row as the only one in
    // the table, not by a key remembered from before.
    Index primary{this, "", {NextInvoiceNo}};
};
inline constexpr SysNextsTable SysNexts;

// The company's name and address, in one row.
struct RegistTable : TableSchema {
    constexpr RegistTable()
        : TableSchema({.name = "Regist", .description = "Registration - Company Details", .version = 3}) {}

    Text Name{this, "Name", 35};
    Text Address1{this, "Address1", 35};
    Text Address2{this, "Address2", 35};
    Text Town{this, "Town", 30};
    // Text, like the phone columns, so that leading zeros and spaces survive: 0800 would become
    // 800 in a number.
    Text PCode{this, "PCode", 10};
    Text Phone{this, "Phone", 15};
    Text Fax{this, "Fax", 15};
    Text Mobile{this, "Mobile", 15};
    Text ABN{this, "ABN", 20};

    // Renaming the company changes the key of its row, so a key held from before the change no
    // longer matches.
    Index primary{this, "", {Name}};
};
inline constexpr RegistTable Regist;

// What prints by itself on converting and finalising, in one row.
struct PrintControlTable : TableSchema {
    constexpr PrintControlTable()
        : TableSchema({.name = "PrintControl", .description = "Print Control", .version = 3}) {}

    // Each flag stands alone: turning EstOR off leaves EstPS as it was. They all start as True, so
    // a new row prints everything until someone switches a flag off.
    Boolean EstPS{this, "EstPS", "True"};
    Boolean EstOR{this, "EstOR", "True"};
    Boolean OrdPS{this, "OrdPS", "True"};
    Boolean OrdINV{this, "OrdINV", "True"};
    Boolean OrdIS{this, "OrdIS", "True"};
    Boolean DCred{this, "DCred", "True"};
    Boolean CCred{this, "CCred", "True"};
    Boolean DAdj{this, "DAdj", "True"};
    Boolean CAdj{this, "CAdj", "True"};
    Boolean DPay{this, "DPay", "True"};
    Boolean CPay{this, "CPay", "True"};
    Boolean PO{this, "PO", "True"};

    // A Boolean key has only two values, which is enough for a single row. Switching EstPS changes
    // the key.
    Index primary{this, "", {EstPS}};
};
inline constexpr PrintControlTable PrintControl;

}  // namespace kovra
