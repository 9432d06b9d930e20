/*
 * Describes two families of tables whose keys grow level by level. A colour selection is TranNo
 * and TranType; its rooms add CSLocId, the products in a room add LineNo, and scans hang on the
 * selection by ImageNo. A project is ProjectID; its parts add PartNo, sections SectionNo and items
 * LineNo, while variations take ProjectID and VariationNo. A child repeats the full key of its
 * parent, so a change to a parent's key has to be carried into the rows beneath it. Labour rates
 * and summary types have keys of their own, outside both families.
 */
#pragma once

#include "kovra/schema/table_schema.h"

namespace kovra {

// Colour selections: the products chosen for a building site.
struct CSelTable : TableSchema {
    constexpr CSelTable()
        : TableSchema({.name = "CSel", .description = "Colour Selection Table", .version = 3, .blobBlockSize = 128}) {}

    // A plain number, not an AutoInc, so the code that adds a selection has to supply it. It is
    // unique only together with TranType.
    Integer TranNo{this, "TranNo"};
    // Part of the key, and its first letter changes with the state: LCS is live, FCS finalised,
    // DCS deleted. If selection 1042 goes from LCS to FCS, its rooms, products and scans must
    // change TranType with it, or they no longer match the header.
    UpperText TranType{this, "TranType", 3};
    Integer DebCredId{this, "DebCredId", "0"};
    Integer ClientId{this, "ClientId", "0"};
    DateOnly TranDate{this, "TranDate"};
    DateOnly RequiredDate{this, "RequiredDate"};
    Integer StaffId{this, "StaffId", "0"};
    Integer BranchId{this, "BranchId", "0"};
    DateOnly FinalisedDate{this, "FinalisedDate"};
    Text ExtraInfo{this, "ExtraInfo", 100};
    Text LotAddress{this, "LotAddress", 100};
    Memo Notes{this, "Notes"};
    Text Reference{this, "Reference", 30};
    Text MoreInfo{this, "MoreInfo", 100};
    Integer LoyaltyId{this, "LoyaltyId", "0"};
    Integer JobId{this, "JobId", "0"};
    Integer SupervisorId{this, "SupervisorId", "0"};

    Index primary{this, "", {TranNo, TranType}, kFull};
    Index iDebCredTranNo{this, "iDebCredTranNo", {DebCredId, TranNo}, kTrailing};
    // iFinDate below has the same two columns the other way round: this one lists one DebCredId by
    // finalised date, that one lists a span of dates across all of them.
    Index iDebCredFinDate{this, "iDebCredFinDate", {DebCredId, FinalisedDate}, kTrailing};
    Index iTranDate{this, "iTranDate", {TranDate, DebCredId}, kTrailing};
    Index iFinDate{this, "iFinDate", {FinalisedDate, DebCredId}, kTrailing};
    Index iTTDebCred{this, "iTTDebCred", {TranType, DebCredId, TranNo}, kTrailing};
    Index iTranType{this, "iTranType", {TranType, TranNo}, kTrailing};
    Index iDebCredId{this, "iDebCredId", {DebCredId}, kTrailing};
    Index iClientId{this, "iClientId", {ClientId}, kTrailing};
    Index iTType{this, "iTType", {TranType}, kTrailing};
    Index iBranchId{this, "iBranchId", {BranchId}, kTrailing};
    Index iStaffId{this, "iStaffId", {StaffId}, kTrailing};
    Index iLotAddress{this, "iLotAddress", {LotAddress}, kTrailing | kAnyCase};
    Index iReference{this, "iReference", {Reference}, kTrailing | kAnyCase};
    Index iLoyaltyId{this, "iLoyaltyId", {LoyaltyId}, kTrailing | kAnyCase};
    Index iJobId{this, "iJobId", {JobId}};
};
inline constexpr CSelTable CSel;

// The rooms of a colour selection.
struct CSelLocTable : TableSchema {
    constexpr CSelLocTable()
        : TableSchema({.name = "CSelLoc",
                       .description = "Colour Selection Location Table",
                       .version = 3,
                       .blobBlockSize = 64}) {}

    Integer TranNo{this, "TranNo", "0"};
    UpperText TranType{this, "TranType", 3};
    Integer CSLocId{this, "CSLocId", "0"};
    UpperText LayDirection{this, "LayDirection", 1};
    Memo Notes{this, "Notes"};

    // As the primary key it admits a CSLocId only once per selection; the same CSLocId may occur
    // again under another TranNo or TranType.
    Index primary{this, "", {TranNo, TranType, CSLocId}, kTrailing};
    Index iCSLocId{this, "iCSLocId", {CSLocId}, kTrailing};
    Index iTranType{this, "iTranType", {TranType}, kTrailing};
};
inline constexpr CSelLocTable CSelLoc;

// The products chosen for a room.
struct CSelLocDetailTable : TableSchema {
    constexpr CSelLocDetailTable()
        : TableSchema({.name = "CSelLocDetail",
                       .description = "Colour Selection Location Table",
                       .version = 3,
                       .blobBlockSize = 64}) {}

    Integer TranNo{this, "TranNo", "0"};
    UpperText TranType{this, "TranType", 3};
    Integer CSLocId{this, "CSLocId", "0"};
    // Counts within one room, not within the selection: (1042, LCS, 1, 1) and (1042, LCS, 2, 1)
    // are two different lines. A line moved to another room needs a LineNo that is free there.
    Integer LineNo{this, "LineNo", "0"};
    Integer RoomLocationId{this, "RoomLocationId", "0"};
    Integer StockId{this, "StockId", "0"};
    Memo Description{this, "Description"};
    Integer ManCodeId{this, "ManCodeId", "0"};
    // Four amounts are stored, not one and a rate. Nothing in these columns derives one from
    // another, so code that changes an Ex price has to write its Inc partner as well.
    Currency BuildersPriceEx{this, "BuildersPriceEx", "0"};
    Currency BuildersPriceInc{this, "BuildersPriceInc", "0"};
    Currency ClientPriceEx{this, "ClientPriceEx", "0"};
    Currency ClientPriceInc{this, "ClientPriceInc", "0"};
    // The grout is held in the row of the product it goes with. A search through iStock finds a
    // product only in StockId; to find every use, look at this column too, which none of the
    // indexes below covers.
    Integer GroutStockId{this, "GroutStockId", "0"};
    Memo GroutDescription{this, "GroutDescription"};
    Integer GroutManCodeId{this, "GroutManCodeId", "0"};

    Index primary{this, "", {TranNo, TranType, CSLocId, LineNo}, kTrailing};
    Index iLocCode{this, "iLocCode", {CSLocId, LineNo}, kTrailing};
    Index iTranType{this, "iTranType", {TranType}, kTrailing};
    Index iStock{this, "iStock", {StockId, TranNo, TranType, CSLocId}, kTrailing};
    Index iManCode{this, "iManCode", {StockId}, kTrailing};
    // Begins with the selection, so it answers whether a product occurs in one selection, in
    // whichever room; iStock begins with the product and finds the selections that use it.
    Index iTranStock{this, "iTranStock", {TranNo, TranType, StockId}, kTrailing};
    Index iRoomLocation{this, "iRoomLocation", {RoomLocationId}, kAnyCase};
    Index iManCodeId{this, "iManCodeId", {ManCodeId}};
    Index iGrManCodeId{this, "iGrManCodeId", {GroutManCodeId}};
};
inline constexpr CSelLocDetailTable CSelLocDetail;

// Scans attached to a colour selection.
struct CSelImagesTable : TableSchema {
    constexpr CSelImagesTable() : TableSchema({.name = "CSelImages", .description = "Colour Selection Images"}) {}

    Integer TranNo{this, "TranNo", "0"};
    UpperText TranType{this, "TranType", 3};
    // Numbered within one selection; the code that adds a scan has to choose a number not yet
    // taken there.
    Integer ImageNo{this, "ImageNo", "0"};
    Graphic ImgScan{this, "ImgScan"};

    Index primary{this, "", {TranNo, TranType, ImageNo}};
};
inline constexpr CSelImagesTable CSelImages;

// Projects, planned in parts, sections and items.
struct PmsProjectsTable : TableSchema {
    constexpr PmsProjectsTable()
        : TableSchema({.name = "pmsProjects", .description = "Project Header Table", .version = 4}) {}

    // A text key of size 20 that the parts, sections, items and variations repeat at the same
    // size. A change of size here has to be made in all five tables, or longer values will not fit
    // the children.
    UpperText ProjectID{this, "ProjectID", 20};
    UpperText Status{this, "Status", 1};
    Integer DebtorId{this, "DebtorId", "0"};
    Text Description{this, "Description", 120};
    Memo Notes{this, "Notes"};
    DateOnly StartDate{this, "StartDate"};
    DateOnly CompletedDate{this, "CompletedDate"};
    // The totals are columns of their own, not sums taken on reading, so they hold only while code
    // that changes an item also writes them anew.
    Currency TotalCost{this, "TotalCost", "0"};
    Currency TotalCharge{this, "TotalCharge", "0"};
    Currency TotalGST{this, "TotalGST", "0"};
    Boolean LockProjectParts{this, "LockProjectParts", "False"};
    Text Referal{this, "Referal", 120};
    Text Address1{this, "Address1", 60};
    Text Address2{this, "Address2", 60};
    Text Town{this, "Town", 30};
    Text PostCode{this, "PostCode", 10};
    Integer StaffId{this, "StaffId", "0"};
    Integer BranchId{this, "BranchId", "0"};
    Currency TaxTotal{this, "TaxTotal", "0"};
    Currency TranTotal{this, "TranTotal", "0"};
    Integer ClientId{this, "ClientId", "0"};

    Index primary{this, "", {ProjectID}, kTrailing};
    Index iStatus{this, "iStatus", {Status}};
    Index iDescription{this, "iDescription", {Description}, kTrailing | kAnyCase};
    Index iStartDate{this, "iStartDate", {StartDate}};
    Index iCompletedDate{this, "iCompletedDate", {CompletedDate}};
    Index iDebtorId{this, "iDebtorId", {DebtorId}};
    Index iStaff{this, "iStaff", {StaffId}};
    Index iBranch{this, "iBranch", {BranchId}};
    Index iClientId{this, "iClientId", {ClientId}};
};
inline constexpr PmsProjectsTable pmsProjects;

// The parts (units) of a project.
struct PmsProjectPartsTable : TableSchema {
    constexpr PmsProjectPartsTable()
        : TableSchema({.name = "pmsProjectParts", .description = "Project Parts Table (ie Units)", .version = 4}) {}

    UpperText ProjectID{this, "ProjectID", 20};
    Integer PartNo{this, "PartNo", "0"};
    Text Description{this, "Description", 120};
    Memo Notes{this, "Notes"};
    // A letter, unlike the Boolean columns LockProjectParts and Converted, so it is compared with
    // "Y" and not with true.
    UpperText MainPart{this, "MainPart", 1, "", "Y = Yes, N = No"};

    Index primary{this, "", {ProjectID, PartNo}};
    Index iDescription{this, "iDescription", {Description}, kTrailing | kAnyCase};
    Index iMainPart{this, "iMainPart", {MainPart}};
};
inline constexpr PmsProjectPartsTable pmsProjectParts;

// The sections (rooms) of a part.
struct PmsProjectSectionsTable : TableSchema {
    constexpr PmsProjectSectionsTable()
        : TableSchema(
              {.name = "pmsProjectSections", .description = "Project Sections Table (ie Rooms)", .version = 4}) {}

    UpperText ProjectID{this, "ProjectID", 20};
    Integer PartNo{this, "PartNo", "0"};
    Integer SectionNo{this, "SectionNo", "0"};
    Text SectionName{this, "SectionName", 30};
    Text Description{this, "Description", 120};
    Memo Notes{this, "Notes"};
    // One letter for how this section is summarised. The SummaryType of an item has the same name
    // but size 3 and holds a code from pmsSummaryTypes; the two cannot be compared or joined.
    UpperText SummaryType{this, "SummaryType", 1, "N", "N=none, E=expanded summary, C=collapsed summary"};
    Text SummaryDescription{this, "SummaryDescription", 255};
    Integer SummaryGroup{this, "SummaryGroup", "0"};
    Boolean Converted{this, "Converted", "False"};
    // A sort position apart from SectionNo, which the items repeat as part of their key. Sections
    // 1, 2 and 3 with orders 1, 3 and 2 are read through iSectionOrder as 1, 3, 2, and no item row
    // has to change. A section left at the default 0 comes before them.
    Integer SectionOrder{this, "SectionOrder", "0"};

    Index primary{this, "", {ProjectID, PartNo, SectionNo}};
    Index iDescription{this, "iDescription", {Description}, kTrailing | kAnyCase};
    Index iSectionName{this, "iSectionName", {SectionName}, kTrailing | kAnyCase};
    Index iSummaryType{this, "iSummaryType", {SummaryType}, kTrailing};
    Index iSummaryGroup{this, "iSummaryGroup", {SummaryGroup}};
    Index iConverted{this, "iConverted", {Converted}};
    Index iSectionOrder{this, "iSectionOrder", {ProjectID, PartNo, SectionOrder}};
};
inline constexpr PmsProjectSectionsTable pmsProjectSections;

// The items of a section.
struct PmsProjectDetailsTable : TableSchema {
    constexpr PmsProjectDetailsTable()
        : TableSchema(
              {.name = "pmsProjectDetails", .description = "Project Details Table (ie All Items)", .version = 4}) {}

    UpperText ProjectID{this, "ProjectID", 20};
    Integer PartNo{this, "PartNo", "0"};
    Integer SectionNo{this, "SectionNo", "0"};
    Integer LineNo{this, "LineNo", "0"};
    Integer ItemID{this, "ItemID", "0"};
    UpperText ItemType{this, "ItemType", 1, "S"};
    Memo Description{this, "Description"};
    Currency EstCost{this, "EstCost", "0"};
    Currency ActCost{this, "ActCost", "0"};
    Currency Price{this, "Price", "0"};
    Currency PriceInc{this, "PriceInc", "0"};
    Currency Gst{this, "Gst", "0"};
    Float Qty{this, "Qty", "0"};
    Float QtySupp{this, "QtySupp", "0"};
    Float DefQty{this, "DefQty", "0"};
    Float DefQtySupp{this, "DefQtySupp", "0"};
    Integer InvoiceNo{this, "InvoiceNo", "0"};
    UpperText SummaryType{this, "SummaryType", 3};
    UpperText Unit{this, "Unit", 1};
    Float Discount{this, "Discount", "0"};
    // Identifies a variation only together with ProjectID, as each project numbers its own. A
    // search through iVariationNo for 2 returns the items of variation 2 in every project, so
    // filter by ProjectID as well.
    Integer VariationNo{this, "VariationNo", "0"};
    UpperText Shade{this, "Shade", 10};
    Currency LinePrice{this, "LinePrice", "0"};
    Currency LinePriceInc{this, "LinePriceInc", "0"};
    Currency LineTax{this, "LineTax", "0"};

    Index primary{this, "", {ProjectID, PartNo, SectionNo, LineNo}};
    Index iItemID{this, "iItemID", {ItemID, ProjectID, PartNo, SectionNo}, kTrailing};
    Index iSummaryType{this, "iSummaryType", {SummaryType}, kTrailing};
    Index iVariationNo{this, "iVariationNo", {VariationNo}};
    Index iStockId{this, "iStockId", {ItemID}};
};
inline constexpr PmsProjectDetailsTable pmsProjectDetails;

// The variations of a project.
struct PmsProjectVariationsTable : TableSchema {
    constexpr PmsProjectVariationsTable()
        : TableSchema({.name = "pmsProjectVariations", .description = "Project Variation Table", .version = 4}) {}

    UpperText ProjectID{this, "ProjectID", 20};
    Integer VariationNo{this, "VariationNo", "0"};
    DateOnly VarDate{this, "VarDate"};
    Text Description{this, "Description", 120};
    Boolean DefaultV{this, "DefaultV", "False"};

    Index primary{this, "", {ProjectID, VariationNo}, kTrailing};
    Index iVarDate{this, "iVarDate", {VarDate}};
    Index iDescription{this, "iDescription", {Description}, kTrailing | kAnyCase};
};
inline constexpr PmsProjectVariationsTable pmsProjectVariations;

// What labour costs and is charged at.
struct PmsLabourRatesTable : TableSchema {
    constexpr PmsLabourRatesTable()
        : TableSchema({.name = "pmsLabourRates", .description = "Project Labour Rates", .version = 4}) {}

    AutoInc LabourRateId{this, "LabourRateId"};
    Text Description{this, "Description", 200};
    // The items have EstCost and Price columns of their own, so a new rate here leaves the amounts
    // already stored in pmsProjectDetails as they are.
    Currency EstCost{this, "EstCost", "0"};
    Currency Price{this, "Price", "0"};
    Text RateUnit{this, "RateUnit", 10};
    UpperText strLabourCode{this, "strLabourCode", 20};

    Index primary{this, "", {LabourRateId}};
    Index iDescription{this, "iDescription", {Description}, kTrailing | kAnyCase};
    Index iRateUnit{this, "iRateUnit", {RateUnit}, kTrailing};
};
inline constexpr PmsLabourRatesTable pmsLabourRates;

// The headings under which a project's items are summed.
struct PmsSummaryTypesTable : TableSchema {
    constexpr PmsSummaryTypesTable() : TableSchema({.name = "pmsSummaryTypes"}) {}

    // The code itself is the key and the items store it, so renaming one means updating those
    // items too; iSummaryType in pmsProjectDetails finds them.
    UpperText SummaryType{this, "SummaryType", 3};
    Text Description{this, "Description", 120};

    Index primary{this, "", {SummaryType}, kTrailing};
    Index iDescription{this, "iDescription", {Description}, kTrailing | kAnyCase};
};
inline constexpr PmsSummaryTypesTable pmsSummaryTypes;

}  // namespace kovra
