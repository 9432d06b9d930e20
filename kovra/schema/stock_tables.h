/*
 * Describes the tables for stock: the items, the shades in which each is held, where the goods
 * lie, and the history of movements, sales, costs, counts and problems. StockId ties them
 * together, and most tables that deal with actual goods add Shade to it. Quantities are kept at
 * several levels, per shade, per location and as a running ledger balance, and the schema does not
 * keep these in step; the code that writes a movement has to. Within a struct the columns come
 * before the indexes because the indexes refer to them.
 */
#pragma once

#include "kovra/schema/table_schema.h"

namespace kovra {

// The items. Every price is kept without and with tax.
struct StockTable : TableSchema {
    // pieceFields lists column names inside a string, separated by semicolons. The compiler cannot
    // check it, so renaming Description or SuppPartNo means changing this text too.
    constexpr StockTable()
        : TableSchema(
              {.name = "Stock", .description = "Stock Table", .version = 3, .pieceFields = "Description;SuppPartNo"}) {}

    // The database numbers the items. The StockId columns of the other tables are plain integers
    // that have to be given this number.
    AutoInc StockId{this, "StockId"};
    Integer ManCodeId{this, "ManCodeId", "0"};
    Integer TypeCodeId{this, "TypeCodeId", "0"};
    Text Description{this, "Description", 60};
    Integer StockCodeId{this, "StockCodeId", "0"};
    SmallInt QtyInBox{this, "QtyInBox", "0"};
    Float BoxWeight{this, "BoxWeight", "0"};
    SmallInt BoxesPerPallet{this, "BoxesPerPallet", "0"};
    // The unit the conversion factors below refer to. Changing it without changing them gives
    // every converted quantity the wrong size.
    UpperText Unit{this, "Unit", 1, "M"};
    // For a unit that covers 1.5 square metres and holds 6 pieces, MConv is 1.5 and PConv is 6, so
    // 4 units make 6 square metres or 24 pieces. A new row has 0 in the factors, so converting
    // back by division needs a check for zero first.
    Float MConv{this, "MConv", "0"};  // square metres in one Unit
    Float PConv{this, "PConv", "0"};  // pieces in one Unit
    Float BConv{this, "BConv", "0"};
    Float LConv{this, "LConv", "0"};
    Integer MinLevel{this, "MinLevel", "0"};
    Integer MaxLevel{this, "MaxLevel", "0"};
    Currency LandCost{this, "LandCost", "0"};
    // From here to SalePrice each price has a partner below whose name ends in Inc. LandCost has
    // none, so it exists in one form only.
    Currency CostPrice{this, "CostPrice", "0"};
    Currency RetailPrice{this, "RetailPrice", "0"};
    Currency WholesalePrice{this, "WholesalePrice", "0"};
    Currency Price1{this, "Price1", "0"};
    Currency Price2{this, "Price2", "0"};
    Currency Price3{this, "Price3", "0"};
    Currency Price4{this, "Price4", "0"};
    Currency SalePrice{this, "SalePrice", "0"};
    // Kept apart from SalePrice, so a sale price can stay in the row while the sale is off. Test
    // the flag before using the price.
    Boolean OnSale{this, "OnSale", "False"};
    Float MaxDiscount{this, "MaxDiscount", "0"};
    Integer PeiCodeId{this, "PeiCodeId", "0"};
    Text MeasureUnit{this, "MeasureUnit", 15};
    Float Measure1{this, "Measure1", "0"};
    Float Measure2{this, "Measure2", "0"};
    Float Measure3{this, "Measure3", "0"};
    Integer TaxId{this, "TaxId", "0"};
    Text SuppPartNo{this, "SuppPartNo", 25};
    Memo Remarks{this, "Remarks"};
    DateOnly DateCreated{this, "DateCreated"};
    DateOnly DateDiscontinued{this, "DateDiscontinued"};
    SmallInt LeadTime{this, "LeadTime", "0"};
    Boolean Hide{this, "Hide", "False"};
    Boolean Unavailable{this, "Unavailable", "False"};
    Text BarCode{this, "BarCode", 30};
    Boolean NonStockItem{this, "NonStockItem", "False"};
    Boolean Archive{this, "Archive", "False"};
    // The prices with tax. At a rate of 10 percent a RetailPrice of 50.00 goes with a
    // RetailPriceInc of 55.00. Both are stored, so a change to one price, or to the tax of the
    // item, has to rewrite its partner or the two will disagree.
    Currency CostPriceInc{this, "CostPriceInc", "0"};
    Currency RetailPriceInc{this, "RetailPriceInc", "0"};
    Currency WholesalePriceInc{this, "WholesalePriceInc", "0"};
    Currency Price1Inc{this, "Price1Inc", "0"};
    Currency Price2Inc{this, "Price2Inc", "0"};
    Currency Price3Inc{this, "Price3Inc", "0"};
    Currency Price4Inc{this, "Price4Inc", "0"};
    Currency SalePriceInc{this, "SalePriceInc", "0"};
    Integer RRatingId{this, "RRatingId", "0"};
    Boolean NettItem{this, "NettItem", "False"};
    Float HoldMaxDiscount{this, "HoldMaxDiscount", "0"};
    Graphic Picture{this, "Picture"};
    // A new item counts as S. The column is one character wide, so a new type needs an unused
    // single letter.
    UpperText SummaryType{this, "SummaryType", 1, "S", "A=Adhesive, G=Grout, S=Stock Item, L=Labour"};
    Integer VarianceId{this, "VarianceId", "0"};
    UpperText Faces{this, "Faces", 10};
    UpperText AccountCode{this, "AccountCode", 10};
    Boolean cbFullBoxOnly{this, "cbFullBoxOnly", "False"};
    Text SubDescription{this, "SubDescription", 60};
    Text GroutColour{this, "GroutColour", 25};
    // An amount in the currency named by OverseasCurrencyId, so it cannot be added to or compared
    // with CostPrice before conversion. It has no Inc partner.
    Currency OverseasCostPrice{this, "OverseasCostPrice", "0"};
    Integer OverseasCurrencyId{this, "OverseasCurrencyId", "0"};
    // Text codes stored beside the integer ids ManCodeId, StockCodeId and TypeCodeId. The schema
    // does not link the two forms, so changing an id leaves these texts as they were.
    UpperText strManCode{this, "strManCode", 5};
    UpperText strItemCode{this, "strItemCode", 10};
    UpperText strTypeCode{this, "strTypeCode", 2};
    Boolean WPOShowCustomBackOrderMsg{this, "WPOShowCustomBackOrderMsg", "False"};
    Boolean WPOHideQty{this, "WPOHideQty", "False"};
    Boolean WPOHideItem{this, "WPOHideItem", "False"};
    // Not the same as AccountCode above, which is a text of its own. Only AccountCode has an index
    // here, so a search by this id has none to help it.
    Integer AcctCodeId{this, "AcctCodeId", "0"};  // its account code, a code of kind "AC"

    Index primary{this, "", {StockId}};
    Index iSuppPartNo{this, "iSuppPartNo", {SuppPartNo}, kTrailing | kAnyCase};
    Index iDescription{this, "iDescription", {Description}, kTrailing | kAnyCase};
    // A composite index helps a search that gives its leading columns: TypeCodeId alone, or
    // TypeCodeId with ManCodeId. A search by ManCodeId alone is served by iManDesc or
    // iManSuppPart, where it comes first.
    Index iType{this, "iType", {TypeCodeId, ManCodeId}, kTrailing};
    Index iTax{this, "iTax", {TaxId}, kTrailing};
    Index iStockCode{this, "iStockCode", {StockCodeId}, kTrailing};
    Index iHide{this, "iHide", {Hide}, kTrailing};
    Index iUnavailable{this, "iUnavailable", {Unavailable}, kTrailing};
    // Without kUnique, so the schema lets two items carry the same bar code. A lookup by scan has
    // to be ready for more than one match, and for the items that have none.
    Index iBarCode{this, "iBarCode", {BarCode}, kTrailing};
    Index iArchive{this, "iArchive", {Archive}};
    Index iNettItem{this, "iNettItem", {NettItem}};
    // Gives the items of one ManCodeId in order of description, so a list for it needs no separate
    // sort.
    Index iManDesc{this, "iManDesc", {ManCodeId, Description}, kTrailing | kAnyCase};
    Index iSummaryType{this, "iSummaryType", {SummaryType}, kTrailing};
    Index iFaces{this, "iFaces", {Faces}, kTrailing};
    Index iAccountCode{this, "iAccountCode", {AccountCode}, kTrailing};
    Index iSubDescription{this, "iSubDescription", {SubDescription}, kTrailing | kAnyCase};
    Index iManSuppPart{this, "iManSuppPart", {ManCodeId, SuppPartNo}, kTrailing | kAnyCase};
};
inline constexpr StockTable Stock;

// The batches in which an item is held.
struct ShadesTable : TableSchema {
    constexpr ShadesTable() : TableSchema({.name = "Shades", .description = "Stock Shades Table", .version = 3}) {}

    Integer StockId{this, "StockId", "0"};
    UpperText Shade{this, "Shade", 10};
    // InStock leaves out what is reserved, so the goods physically held are InStock plus OnHold.
    // Reserving 5 of 30 free units moves them across: InStock falls to 25, OnHold rises by 5 and
    // the sum stays the same. OnOrder has not arrived and belongs in neither.
    Float InStock{this, "InStock", "0"};  // free to sell
    Float OnHold{this, "OnHold", "0"};    // reserved by open orders
    Float OnOrder{this, "OnOrder", "0"};  // on open purchase orders
    Text BinLoc1{this, "BinLoc1", 20};
    Text BinLoc2{this, "BinLoc2", 20};
    Text BinLoc3{this, "BinLoc3", 20};
    Text BinLoc4{this, "BinLoc4", 20};
    Text BinLoc5{this, "BinLoc5", 20};
    Text BinLoc6{this, "BinLoc6", 20};
    Boolean Archive{this, "Archive", "False"};
    // The packing columns repeat those of Stock because one batch may be packed differently from
    // another. Choose deliberately which of the two a calculation reads.
    SmallInt QtyInBox{this, "QtyInBox", "0"};
    Float BoxWeight{this, "BoxWeight", "0"};
    SmallInt BoxesPerPallet{this, "BoxesPerPallet", "0"};
    Currency CostPrice{this, "CostPrice", "0"};
    Text Container{this, "Container", 25};
    Graphic Picture{this, "Picture"};
    Currency CostPriceInc{this, "CostPriceInc", "0"};
    // The schema does not limit this to one shade for an item. Code that marks a new current shade
    // has to clear the old one itself.
    Boolean CurrentShade{this, "CurrentShade", "False"};

    // An item has one row for each shade, so goods that arrive in a known shade add to its row,
    // and only a new shade needs an insert.
    Index primary{this, "", {StockId, Shade}, kFull};
    // The key columns in reverse, for searches that know the shade but not the item.
    Index ShadeInd{this, "ShadeInd", {Shade, StockId}, kFull};
    Index iArchive{this, "iArchive", {Archive}};
    Index iContainer{this, "iContainer", {Container}, kTrailing | kAnyCase};
};
inline constexpr ShadesTable Shades;

// Where the goods of a shade lie.
struct ShadesLocTable : TableSchema {
    constexpr ShadesLocTable()
        : TableSchema({.name = "ShadesLoc", .description = "Stock Shades Table", .version = 3}) {}

    Integer StockId{this, "StockId", "0"};
    UpperText Shade{this, "Shade", 10};
    Integer WarehouseId{this, "WarehouseId", "0"};
    Integer BayId{this, "BayId", "0"};
    Integer LocationId{this, "LocationId", "0"};
    // Counts differently from the column of the same name in Shades. With 30 free and 12 reserved
    // there, fully located goods add up to 42 here, so compare this total with InStock plus
    // OnHold, not with InStock alone.
    Float InStock{this, "InStock", "0"};  // free and reserved together

    // All five columns identify a place, so one shade can lie in several locations. Moving goods
    // between two places changes two rows, and the total has to come out the same.
    Index primary{this, "", {StockId, Shade, WarehouseId, BayId, LocationId}, kTrailing};
    Index ShadeInd{this, "ShadeInd", {Shade, StockId}, kTrailing};
    // Serves a warehouse, or a warehouse and bay. A search that starts from the bay cannot use it
    // well, which is why iBay and iLocation begin further down the same list.
    Index iWarehouse{this, "iWarehouse", {WarehouseId, BayId, LocationId}, kTrailing};
    Index iBay{this, "iBay", {BayId, LocationId}, kTrailing};
    Index iLocation{this, "iLocation", {LocationId}, kTrailing};
    Index iBayField{this, "iBayField", {BayId}, kTrailing};
    Index iStockId{this, "iStockId", {StockId}, kTrailing};
    Index iProdLocation{this, "iProdLocation", {StockId, Shade, LocationId}, kTrailing};
};
inline constexpr ShadesLocTable ShadesLoc;

// Every movement of a shade, with the quantity held after it.
struct StockLedgerTable : TableSchema {
    constexpr StockLedgerTable() : TableSchema({.name = "StockLedger", .description = "Stock Ledger", .version = 3}) {}

    Integer StockId{this, "StockId", "0"};
    UpperText Shade{this, "Shade", 10};
    DateOnly MoveDate{this, "MoveDate"};
    TimeOnly MoveTime{this, "MoveTime"};
    Text TransType{this, "TransType", 15};
    Text Comment{this, "Comment", 40};
    Float Qty{this, "Qty", "0"};
    // A running figure: after a balance of 50, a movement that takes out 8 stores 42. Adding,
    // changing or removing a row in the past makes the later balances of that shade wrong until
    // they are worked out again.
    Float Balance{this, "Balance", "0"};
    Integer SLRef{this, "SLRef", "0"};
    Integer BranchId{this, "BranchId", "0"};

    // Within an item and shade the rows run in time order, so the last one has the latest balance.
    // Two movements of one shade cannot share both date and time, so a writer that posts several
    // at once has to give them different times.
    Index primary{this, "", {StockId, Shade, MoveDate, MoveTime}, kFull};
    // The same columns with the time first, for reading the movements of a period across items.
    Index iDate{this, "iDate", {MoveDate, MoveTime, StockId, Shade}, kTrailing};
    Index iDateOnly{this, "iDateOnly", {MoveDate}};
    Index iTransType{this, "iTransType", {TransType}, kTrailing};
    Index iBranch{this, "iBranch", {BranchId}, kTrailing};
};
inline constexpr StockLedgerTable StockLedger;

// Sales of an item by month.
struct StockSalesTable : TableSchema {
    // Names no version, unlike most tables in this group, so whatever TableSchema uses by default
    // applies.
    constexpr StockSalesTable() : TableSchema({.name = "StockSales", .description = "Stock Sales By Month"}) {}

    Integer StockId{this, "StockId", "0"};
    Integer Year{this, "Year", "0"};
    Integer Month{this, "Month", "0"};
    Currency Sales{this, "Sales", "0"};
    Currency Cost{this, "Cost", "0"};
    Float SalesUnit{this, "SalesUnit", "0"};
    Float CostUnit{this, "CostUnit", "0"};

    // Year comes before Month so that key order is time order: December of one year is followed by
    // January of the next. With Month first, the Januaries of different years would stand
    // together.
    Index primary{this, "", {StockId, Year, Month}, kTrailing};
    Index iYear{this, "iYear", {Year}};
    Index iMonth{this, "iMonth", {Month}};
    // Finds one month across the items. Month alone, as in iMonth, would mix the same month of
    // different years.
    Index iYearMonth{this, "iYearMonth", {Year, Month}};
    Index iStockId{this, "iStockId", {StockId}, kTrailing};
};
inline constexpr StockSalesTable StockSales;

// Stock adjustments as they were entered.
struct StockAdjustTable : TableSchema {
    constexpr StockAdjustTable()
        : TableSchema({.name = "StockAdjust", .description = "Stock Adjustments", .version = 3}) {}

    AutoInc StockAdjustId{this, "StockAdjustId"};
    Integer StockId{this, "StockId", "0"};
    UpperText Shade{this, "Shade", 10};
    DateOnly AdjDate{this, "AdjDate"};
    TimeOnly AdjTime{this, "AdjTime"};
    Integer AdjCodeId{this, "AdjCodeId", "0"};
    // Plain Text, while Unit in Stock and StockTakeBay is UpperText, so a comparison should not
    // assume the same case.
    Text Unit{this, "Unit", 1};
    Float Qty{this, "Qty", "0"};
    Float DefQty{this, "DefQty", "0"};
    Text Comments{this, "Comments", 100};
    AutoInc SLRef{this, "SLRef"};
    Integer WHLocationId{this, "WHLocationId", "0"};
    Integer StaffId{this, "StaffId", "0"};
    Integer ManCodeId{this, "ManCodeId", "0"};

    Index primary{this, "", {StockAdjustId}};
    // The row has its own number as key, so the rule that one shade has at most one adjustment at
    // a given date and time rests on kUnique here. A second entry with the same time is refused.
    Index iStockShadeDT{this, "iStockShadeDT", {StockId, Shade, AdjDate, AdjTime}, kTrailing | kUnique};
    Index iDate{this, "iDate", {AdjDate, AdjTime, StockId, Shade}, kTrailing};
    Index iAdjCode{this, "iAdjCode", {AdjCodeId}, kTrailing};
    Index iWHLocation{this, "iWHLocation", {WHLocationId}, kTrailing};
    Index iStaff{this, "iStaff", {StaffId}};
    Index iSLRef{this, "iSLRef", {SLRef}};
    Index iManCodeId{this, "iManCodeId", {ManCodeId}};
};
inline constexpr StockAdjustTable StockAdjust;

// What a shade was bought for, one row a day.
struct StockCostHistoryTable : TableSchema {
    constexpr StockCostHistoryTable()
        : TableSchema({.name = "StockCostHistory", .description = "Stock Purchase History", .version = 3}) {}

    Integer StockId{this, "StockId", "0"};
    UpperText Shade{this, "Shade", 10};
    DateOnly MoveDate{this, "MoveDate"};
    Text Comment{this, "Comment", 40};
    Integer OverseasCurrencyId{this, "OverseasCurrencyId", "0"};
    Currency OverseasCostPrice{this, "OverseasCostPrice", "0"};
    Currency CostPrice{this, "CostPrice", "0"};

    // The date is part of the key, so a second purchase of the shade on the same day has to update
    // the existing row; another insert would collide.
    Index primary{this, "", {StockId, Shade, MoveDate}, kFull};
    Index iDate{this, "iDate", {MoveDate, StockId, Shade}, kTrailing};
    Index iDateOnly{this, "iDateOnly", {MoveDate}};
};
inline constexpr StockCostHistoryTable StockCostHistory;

// Texts that follow an item onto a document.
struct StockMessageTable : TableSchema {
    constexpr StockMessageTable() : TableSchema({.name = "StockMessage", .description = "Stock Sales By Month"}) {}

    Integer StockId{this, "StockId", "0"};
    Integer LineNo{this, "LineNo", "0"};
    Memo StockMessage{this, "StockMessage"};

    // LineNo tells apart the texts of one item and gives them their order, so an item can have
    // several. A new text needs a number the item does not use yet.
    Index primary{this, "", {StockId, LineNo}, kTrailing};
    Index iManCode{this, "iManCode", {StockId}, kTrailing};
    Index iLineNo{this, "iLineNo", {LineNo}};
};
inline constexpr StockMessageTable StockMessage;

// Items to offer with an item.
struct StockSuggestionsTable : TableSchema {
    constexpr StockSuggestionsTable()
        : TableSchema({.name = "StockSuggestions", .description = "Stock Suggestions Table", .version = 3}) {}

    Integer StockId{this, "StockId", "0"};
    Integer StockIdZ{this, "StockIdZ", "0"};  // the suggested item

    // The pair has a direction: a row with StockId 5 and StockIdZ 9 offers 9 with 5, and offering
    // 5 with 9 takes a second row. The key keeps a pair from being entered twice.
    Index primary{this, "", {StockId, StockIdZ}};
    // Finds the items that suggest a given item, which is what has to be searched before that item
    // can be removed.
    Index iStockIdZ{this, "iStockIdZ", {StockIdZ}};
};
inline constexpr StockSuggestionsTable StockSuggestions;

// The counts of a stock take by bay.
struct StockTakeBayTable : TableSchema {
    constexpr StockTakeBayTable()
        : TableSchema({.name = "StockTakeBay", .description = "Stock Take By Bay Table", .version = 3}) {}

    // A plain integer shared by the rows of one stock take, so the code that starts a take has to
    // supply it.
    Integer StockTakeBayId{this, "StockTakeBayId", "0"};
    Integer StockId{this, "StockId", "0"};
    UpperText Shade{this, "Shade", 10};
    Integer WarehouseId{this, "WarehouseId", "0"};
    Integer BayId{this, "BayId", "0"};
    Integer LocationId{this, "LocationId", "0"};
    Integer ManCodeId{this, "ManCodeId", "0"};
    Float InStock{this, "InStock", "0"};
    // The difference to post is NewCount less InStock: 20 on record and 17 counted gives -3. A new
    // row holds 0, which looks the same as a count that found nothing, so NewCount alone cannot
    // show whether the place was counted.
    Float NewCount{this, "NewCount", "0"};
    DateOnly DateCounted{this, "DateCounted"};
    UpperText Unit{this, "Unit", 1};
    Text BarCode{this, "BarCode", 30};
    Integer fltManCodeId{this, "fltManCodeId", "0"};
    Integer fltStockCodeId{this, "fltStockCodeId", "0"};
    Boolean fltUpdateDate{this, "fltUpdateDate", "False"};
    Float OnHoldAmt{this, "OnHoldAmt", "0"};

    // The place columns of ShadesLoc with the stock take in front, so a place is counted once in
    // each take and different takes do not collide.
    Index primary{this, "", {StockTakeBayId, StockId, Shade, WarehouseId, BayId, LocationId}, kTrailing};
    Index ShadeInd{this, "ShadeInd", {Shade, StockId}, kTrailing};
    Index iWarehouse{this, "iWarehouse", {WarehouseId, BayId, LocationId}, kTrailing};
    Index iBay{this, "iBay", {BayId, LocationId}, kTrailing};
    Index iLocation{this, "iLocation", {LocationId}, kTrailing};
    Index iTheBays{this, "iTheBays", {StockTakeBayId, BayId}, kTrailing};
    // Matches the key of ShadesLoc column for column, so a count can be set beside the stock of
    // the same place. It does not include the stock take, so a search may also return rows of
    // other takes.
    Index iStockItem{this, "iStockItem", {StockId, Shade, WarehouseId, BayId, LocationId}, kTrailing};
    Index iBarCode{this, "iBarCode", {BarCode}, kTrailing};
    Index iLocManCode{this, "iLocManCode", {LocationId, ManCodeId, StockId, Shade}, kTrailing};
    Index iLocStockShade{this, "iLocStockShade", {LocationId, StockId, Shade}};
};
inline constexpr StockTakeBayTable StockTakeBay;

// Costs of problems, recorded against a shade.
struct ProblemCostingTable : TableSchema {
    constexpr ProblemCostingTable()
        : TableSchema({.name = "ProblemCosting", .description = "Stock Adjustments", .version = 3}) {}

    // Not an AutoInc column, so the number has to be supplied on insert. SysNexts has the counter
    // NextProbCostingNo for it, which holds the last number used: from 7, the next row gets 8.
    Integer ProbCostingNo{this, "ProbCostingNo", "0"};
    Integer StockId{this, "StockId", "0"};
    UpperText Shade{this, "Shade", 10};
    DateOnly ProbDate{this, "ProbDate"};
    Integer ProbCodeId{this, "ProbCodeId", "0"};
    // A text of up to 20 characters despite its ending, unlike the integer ids around it, so it
    // cannot be joined to a numeric key.
    UpperText ProbGroupId{this, "ProbGroupId", 20};
    Currency ProbCost{this, "ProbCost", "0"};
    Text Description{this, "Description", 240};
    Memo Notes{this, "Notes"};
    Integer StaffId{this, "StaffId", "0"};

    Index primary{this, "", {ProbCostingNo}, kTrailing};
    Index iDate{this, "iDate", {ProbDate}, kTrailing};
    Index iProbCode{this, "iProbCode", {ProbCodeId}, kTrailing};
    Index iStaff{this, "iStaff", {StaffId}, kTrailing};
    // Finds the problems of an item, or of one shade of it. It is not unique, so a shade can have
    // several rows, and its cost is the sum of their ProbCost.
    Index iProduct{this, "iProduct", {StockId, Shade}, kTrailing};
    Index iProbGroupId{this, "iProbGroupId", {ProbGroupId}, kTrailing};
    Index iDescription{this, "iDescription", {Description}, kTrailing | kAnyCase};
};
inline constexpr ProblemCostingTable ProblemCosting;

}  // namespace kovra
