/*
 * Describes the code lists, the branches, the stored reports and the log of sent mail as
 * compile-time objects. Each struct hands its name and options to the TableSchema base, which is
 * complete before the columns are built; columns and indexes are then built in the order they are
 * declared, each with a pointer to the table it belongs to. Indexes name columns of the same
 * struct, so they have to stay below them. Rows of Codes mean different things according to
 * CodeType, and several of its columns change meaning with it.
 */
#pragma once

#include "kovra/schema/table_schema.h"

namespace kovra {

// Every code list. CodeType says which; CodeId is unique across all of them.
struct CodesTable : TableSchema {
    constexpr CodesTable() : TableSchema({.name = "Codes", .description = "Codes Table", .version = 3}) {}

    AutoInc CodeId{this, "CodeId"};
    // Size 3 leaves room for the one or two letters of every value in CodeKind. Compare the whole
    // value: "L" is a location, but "LT" is loyalty.
    UpperText CodeType{this, "CodeType", 3};
    Text Description{this, "Description", 50};
    // Read it only together with CodeType: for "X" it is a tax rate, for "CR" an exchange rate and
    // for "RL" a position, so sorting or summing it over several lists gives nonsense.
    Float Amount{this, "Amount", "0"};  // tax rate, exchange rate, or place in the list of room locations
    Float Retail{this, "Retail", "0"};
    Float Wholesale{this, "Wholesale", "0"};
    Float Price1{this, "Price1", "0"};  // of a location, the average metres
    Float Price2{this, "Price2", "0"};  // of a location, the average pieces
    Float Price3{this, "Price3", "0"};
    Float Price4{this, "Price4", "0"};
    Boolean UseLocOrders{this, "UseLocOrders", "True"};
    Boolean UseLocColourSel{this, "UseLocColourSel", "True"};
    Boolean LWall{this, "LWall", "False"};
    Boolean LDecor1{this, "LDecor1", "False"};
    Boolean LDecor2{this, "LDecor2", "False"};
    Boolean LListello1{this, "LListello1", "False"};
    Boolean LListello2{this, "LListello2", "False"};
    Boolean LSkirting{this, "LSkirting", "False"};
    Boolean LFloor{this, "LFloor", "False"};
    Boolean LSoapHolder1{this, "LSoapHolder1", "False"};
    Boolean LSoapHolder2{this, "LSoapHolder2", "False"};
    Boolean LTaps1{this, "LTaps1", "False"};
    Boolean LTaps2{this, "LTaps2", "False"};
    Boolean LBath{this, "LBath", "False"};
    Boolean LBasin{this, "LBasin", "False"};
    Boolean LLamTop{this, "LLamTop", "False"};
    Boolean LLamFacing{this, "LLamFacing", "False"};
    Text LamTopLabel{this, "LamTopLabel", 25};  // price type letters, currency abbreviation or contact number
    Text LamFacingLabel{this, "LamFacingLabel", 25};
    Boolean LPrintGrid{this, "LPrintGrid", "False"};
    Integer WarehouseId{this, "WarehouseId"};
    // The same number can stand for a bay in one row and for a branch in a staff row (type "F"),
    // so a search on this column has to look at CodeType too.
    Integer BayId{this, "BayId"};  // of a staff member, the branch
    Boolean Active{this, "Active", "True"};
    DateOnly LA_DateOfReg{this, "LA_DateOfReg", "", "CURRENT_DATE"};
    Text LA_Contact{this, "LA_Contact", 64};
    DateOnly LA_DOB{this, "LA_DOB"};
    Text LA_Email{this, "LA_Email", 128};
    Text LA_Facebook{this, "LA_Facebook", 128};
    Text LA_Instagram{this, "LA_Instagram", 128};
    Text LA_Website{this, "LA_Website", 128};
    Text AccountID{this, "AccountID", 128};
    Text AccountID2{this, "AccountID2", 128};
    Integer CountryId{this, "CountryId", "0"};
    Text strCode{this, "strCode", 10};

    Index primary{this, "", {CodeId}};
    Index iDescription{this, "iDescription", {Description}, kTrailing | kAnyCase};
    Index iCodeType{this, "iCodeType", {CodeType, CodeId}, kTrailing};
    Index iUseLocOrders{this, "iUseLocOrders", {UseLocOrders}};
    Index iUseLocColourSel{this, "iUseLocColourSel", {UseLocColourSel}};
    Index iWarehouse{this, "iWarehouse", {WarehouseId, BayId, CodeId}, kTrailing};
    // BayId comes second in iWarehouse, so that index does not serve a search on BayId alone; this
    // one does.
    Index iBay{this, "iBay", {BayId, CodeId}, kTrailing};
    Index iAmount{this, "iAmount", {Amount}};
    Index iTypeDesc{this, "iTypeDesc", {CodeType, Description}, kTrailing | kAnyCase};
    Index iCountryId{this, "iCountryId", {CountryId}};
    // CodeType comes first because LamTopLabel holds letters, an abbreviation or a contact number
    // depending on the list; a match counts only within one list.
    Index iTypeLamTop{this, "iTypeLamTop", {CodeType, LamTopLabel}, kTrailing};
    Index iLamTopLabel{this, "iLamTopLabel", {CodeType, LamTopLabel}, kTrailing};
    Index istrCode{this, "istrCode", {strCode}, kTrailing};
};
// inline gives the whole program one Codes object, so the address of a column is the same in every
// source file.
inline constexpr CodesTable Codes;

// The branches of the company.
struct BranchTable : TableSchema {
    constexpr BranchTable() : TableSchema({.name = "Branch", .description = "Branch Table", .version = 3}) {}

    AutoInc BranchId{this, "BranchId"};
    Boolean Main{this, "Main", "False"};
    Text Name{this, "Name", 40};
    Text Add1{this, "Add1", 40};
    Text Add2{this, "Add2", 40};
    Text Phone{this, "Phone", 20};
    Text Fax{this, "Fax", 20};
    Text Abn{this, "Abn", 15};
    Text Logo{this, "Logo", 240};
    Text BankDetails1{this, "BankDetails1", 200};
    Text BankDetails2{this, "BankDetails2", 200};
    Graphic BranchLogo{this, "BranchLogo"};
    UpperText strBranch{this, "strBranch", 2};
    Text BranchEmail{this, "BranchEmail", 128};

    Index primary{this, "", {BranchId}, kFull};
    Index iName{this, "iName", {Name}, kTrailing | kAnyCase};
    Index istrBranch{this, "istrBranch", {strBranch}, kTrailing};
};
inline constexpr BranchTable Branch;

// Stored report designs, in a tree of folders.
struct FReportsTable : TableSchema {
    constexpr FReportsTable() : TableSchema({.name = "FReports", .description = "FReports", .version = 3}) {}

    AutoInc RepID{this, "RepID"};
    Text Name{this, "Name", 60};
    // Refers to RepID in this same table. Example: folder 7 has ItemType 0, and a report inside it
    // has ItemType 1 and ParentID 7. Deleting a folder therefore concerns the rows below it too.
    Integer ParentID{this, "ParentID"};  // the folder that holds the row
    Integer ItemType{this, "ItemType", "0", "0 = Folder, 1 = Report"};
    Memo SQL{this, "SQL"};
    Blob Report{this, "Report"};
    Text Description{this, "Description", 80};

    Index primary{this, "", {RepID}};
    Index iName{this, "iName", {Name}, kTrailing};
    Index iParent{this, "iParent", {ParentID, Name}};
    Index iItemType{this, "iItemType", {ItemType}};
    Index iDescription{this, "iDescription", {Description}, kTrailing | kAnyCase};
};
inline constexpr FReportsTable FReports;

// The log of e-mails sent.
struct SentMailTable : TableSchema {
    constexpr SentMailTable() : TableSchema({.name = "SentMail"}) {}

    AutoInc SentId{this, "SentId"};
    Text FromName{this, "FromName", 60};
    Timestamp SendDateTime{this, "SendDateTime"};
    Text ToName{this, "ToName", 60};
    Text ToAddress{this, "ToAddress", 250};
    Text Subject{this, "Subject", 250};
    Text Details{this, "Details", 60};
    Memo Body{this, "Body"};
    Text CCList{this, "CCList", 250};
    Text BCCList{this, "BCCList", 250};

    Index primary{this, "", {SentId}};
    Index iFromName{this, "iFromName", {FromName, SendDateTime}, kTrailing | kAnyCase};
    Index iToName{this, "iToName", {ToName, SendDateTime}, kTrailing | kAnyCase};
    // The two indexes above sort by time only within one name; a list of all mail by date needs
    // this one.
    Index iSentDate{this, "iSentDate", {SendDateTime}};
};
inline constexpr SentMailTable SentMail;

}  // namespace kovra
