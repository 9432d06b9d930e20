/*
 * Holds the table that drives the code lists and the code dialogs: one entry for each kind, with
 * its window names, captions, list columns, inputs and the columns elsewhere that refer to it. The
 * list windows are registered by walking CodeKinds, while a dialog finds its entry with
 * FindCodeKind. Texts may contain "%1" and have to pass through Worded before they are shown. A
 * new kind that needs nothing special takes just another entry here; the list and dialog classes
 * test for particular kinds only where they behave differently.
 */
#include "kovra/shell/lists/code_kinds.h"

#include "kovra/procs/settings.h"
#include "kovra/schema/tables.h"
#include "platform/forms/editors/number_edit.h"

namespace kovra {
namespace {

using Input = CodeKindDef::Input;
using ListColumn = CodeKindDef::ListColumn;

// Has no caption of its own, which the list passes on as no caption at all, not as an empty one.
// Kinds that want other words, such as "Supervisor Name", write out the column themselves.
constexpr ListColumn kDescription{Codes.Description};
// The caption is needed because strCode is shared: for staff the same column is listed as "Display
// Name".
constexpr ListColumn kShortCode{Codes.strCode, "Short Code"};
// Showing this column does not hide inactive codes. That takes a showAllSection at the end of the
// entry, which item types, supervisors and locations have. Manufacturers, for example, list active
// and inactive codes together.
constexpr ListColumn kActive{Codes.Active};
// Loyalty accounts and supervisors keep their contact number in LamTopLabel. The same column holds
// the abbreviation of a currency and the laminate top label of a location, so a change to its type
// or length touches all of these kinds.
constexpr ListColumn kContactNo{Codes.LamTopLabel, "Contact No"};

// Makes the input for the description, which each kind requires; the message comes first because
// it differs for each kind, while the label can mostly stay as it is. Passing "Name" as the second
// argument, as staff does, changes the label only: the value still goes to Codes.Description, by
// which the lists search.
constexpr Input Description(const char* required, const char* label = "Description") {
    return {label, Codes.Description, required};
}
// The upperCase flag makes the dialog use UpperBox. Stock groups write out their Short Code input
// without the flag, and staff reuse the column for a display name, so both get a plain Box.
constexpr Input kShortCodeBox{.label = "Short Code", .column = Codes.strCode, .upperCase = true};
// Nothing here asks for a check box: the dialog picks one because the column is Boolean, and puts
// the label on the box itself.
constexpr Input kIsActive{"Is Active", Codes.Active};
// The third value is the message that makes the input required. Both kinds that use this constant
// therefore insist on a contact number, whereas their email input, which has no message, may stay
// empty.
constexpr Input kContactNoBox{"Contact No", Codes.LamTopLabel, "A contact number must be entered."};

// clang-format off
const CodeKindDef kKinds[] = {
    {CodeKind::Manufacturer, "fManCodes", "Manufacturers List", "fManCodesMnt", "Manufacturer Maintenance",
     "manufacturer",
     {kDescription, kShortCode, kActive},
     {Description("A manufacturer description must be entered."), kShortCodeBox, kIsActive},
     {{Stock.ManCodeId, "This manufacturer code is in use and cannot be deleted."}}},

    {CodeKind::ItemType, "fTypeCode", "Item Type List", "fTypeCodeMnt", "Item Type Maintenance", "item type",
     {kDescription, kShortCode, kActive},
     {Description("An item type description must be entered."), kShortCodeBox, kIsActive,
      {.label = "Account Code (sales)", .column = Codes.AccountID, .list = &Lists::CurrentAccounts},
      {.label = "Account Code (purchases)", .column = Codes.AccountID2, .list = &Lists::DirectCostAccounts}},
     {{Stock.TypeCodeId, "This item type is in use and cannot be deleted."}},
     "fTypeCodes"},

    {CodeKind::StockGroup, "fStockCodes", "Stock Groups List", "fStockCodesMnt", "Stock Code Maintenance", "stock code",
     {kDescription, kShortCode, kActive},
     {Description("A stock code description must be entered."), {"Short Code", Codes.strCode}, kIsActive,
      {.label = "Account Code", .column = Codes.AccountID, .list = &Lists::CurrentAccounts}},
     {{Stock.StockCodeId, "This stock code is in use and cannot be deleted."}}},

    {CodeKind::Pei, "fPeiCode", "%1 List", "fPeiCodeMnt", "%1 Maintenance", "%1",
     {kDescription, kShortCode},
     {Description("A %1 description must be entered."), kShortCodeBox},
     {{Stock.PeiCodeId, "This %1 is in use and cannot be deleted."}}},

    {CodeKind::Tax, "fTaxCodes", "Tax Code List", "fTaxCodesMnt", "Tax Code Maintenance", "tax code",
     {kDescription, {Codes.Amount, nullptr, "##0.00 %"}},
     {Description("A tax code description must be entered."),
      {.label = "Amount", .column = Codes.Amount, .format = kTwoDecimals}},
     {{Stock.TaxId, "This tax code is in use and cannot be deleted."}}},

    {CodeKind::SlipRating, "fRCode", "Slip Rating List", "fRCodeMnt", "Slip Rating Maintenance", "slip rating",
     {kDescription, kShortCode},
     {Description("A slip rating description must be entered."), kShortCodeBox},
     {{Stock.RRatingId, "This slip rating is in use and cannot be deleted."}}},

    {CodeKind::Variance, "fVCode", "Variation Guide Code List", "fVCodeMnt", "Variance Guide Code Maintenance",
     "variance code",
     {kDescription},
     {Description("A variance code description must be entered.")},
     {{Stock.VarianceId, "This variance code is in use and cannot be deleted."}}},

    {CodeKind::CustomerGroup, "fDebtorCodes", "Customer Group List", "fDebtorCodesMnt", "Customer Group Maintenance",
     "customer group",
     {{Codes.Description, "Customer Group"}},
     {Description("A customer group description must be entered."), kIsActive,
      {.label = "Account Id", .column = Codes.AccountID, .list = &Lists::AccountCodes}},
     {{Debtors.DebtorCodeId, "This customer group is in use and cannot be deleted."}}},

    {CodeKind::Staff, "fStaffCodes", "Staff List", "fStaffCodesMnt", "Staff Maintenance", "staff",
     {kDescription, {Codes.strCode, "Display Name"}, kActive},
     {Description("A staff name must be entered.", "Name"), {"Display Name", Codes.strCode}, {"Active", Codes.Active},
      {.label = "Branch", .column = Codes.BayId, .required = "A branch for this staff must be chosen.",
       .list = &Lists::Branches}},
     {{Tran.StaffId, "This staff is in use and cannot be deleted."}}},

    {CodeKind::Adjustment, "fAdjCodes", "Adjustment Code List", "fAdjCodesMnt", "Adjustment Code Maintenance",
     "adjustment code",
     {kDescription, kActive},
     {Description("An adjustment code description must be entered."), kIsActive},
     {{Tran.StaffId, "This adjustment code is in use and cannot be deleted."}}},

    {CodeKind::PaymentType, "fPayCodes", "Payment Type List", "fPayCodesMnt", "Payment Type Maintenance", "payment type",
     {kDescription, kActive},
     {Description("A payment type description must be entered."), kIsActive},
     {{Tran.ReceiptTypeId, "This payment code is in use and cannot be deleted."}}},

    {CodeKind::Vehicle, "fVehicleCode", "Vehicle Code List", "fVehicleCodeMnt", "Vehicle Code Maintenance", "vehicle",
     {kDescription},
     {Description("A vehicle description must be entered.")},
     {{Delivery.VehicleId, "This vehicle is in use and cannot be deleted."}}},

    {CodeKind::Problem, "fProbCostCode", "Problem Costing Code List", "fProbCostCodeMnt",
     "Problem Costing Code Maintenance", "problem costing code",
     {kDescription},
     {Description("A problem costing code description must be entered.")},
     {{TranDetail.LocCodeId, "This problem costing code is in use and cannot be deleted."}}},

    {CodeKind::Currency, "fCurrCodes", "Currency Code List", "fCurrCodesMnt", "Currency Code Maintenance", "currency",
     {{Codes.Description, "Currency"}, {Codes.Amount, "Rate", "##0.0000 %"}},
     {Description("A currency description must be entered."),
      {.label = "Rate", .column = Codes.Amount, .format = kFourDecimals},
      {"Abbreviation", Codes.LamTopLabel, "A currency abbreviation must be entered.", true}}},

    {CodeKind::Loyalty, "fLoyaltyCode", "Loyalty Accounts Code List", "fLoyaltyCodeMnt", "Loyalty Account Maintenance",
     "loyalty account",
     {{Codes.Description, "Loyalty Account Name"}, kContactNo},
     {Description("A loyalty account name must be entered.", "Loyalty Name"), kContactNoBox,
      {"Contact Name", Codes.LA_Contact}, {"Regist Date", Codes.LA_DateOfReg}, {"Email", Codes.LA_Email},
      {"Facebook", Codes.LA_Facebook}, {"Instagram", Codes.LA_Instagram}, {"Website", Codes.LA_Website}},
     {{Tran.LoyaltyId, "This loyalty account is in use and cannot be deleted."}}},

    {CodeKind::Supervisor, "fSupervisor", "Supervisors List", "fSupervisorMnt", "Supervisor Maintenance", "supervisor",
     {{Codes.Description, "Supervisor Name"}, kContactNo, kActive},
     {Description("A supervisor name must be entered.", "Supervisor Name"), kContactNoBox, {"Email", Codes.LA_Email},
      kIsActive},
     {{Tran.SupervisorId, "This supervisor is in use and cannot be deleted."}},
     "fSupervisor"},

    {CodeKind::AccountCode, "fAccountCodes", "Account Codes List", "fAccountCodesMnt", "Account Code Maintenance",
     "account code",
     {kDescription},
     {Description("An account code description must be entered.")},
     {{Stock.AccountCode, "This account code is in use and cannot be deleted. (Stock)"},
      {Creditors.AccountCode, "This account code is in use and cannot be deleted. (Suppliers)"},
      {Debtors.AccountCode, "This account code is in use and cannot be deleted. (Customers)"}}},

    {CodeKind::Warehouse, "fWHouseCode", "Warehouse Code List", "fWHouseCodeMnt", "Warehouse Code Maintenance",
     "warehouse",
     {{Codes.Description, "Warehouse"}},
     {Description("A warehouse description must be entered.")},
     {{ShadesLoc.WarehouseId, "This warehouse is in use and cannot be deleted."}}},

    {CodeKind::Bay, nullptr, nullptr, "fBayMnt", "Warehouse Bay Code Maintenance", nullptr,
     {},
     {Description("A warehouse bay description must be entered.", "Warehouse Bay"),
      {.label = "Warehouse", .column = Codes.WarehouseId, .required = "A warehouse must be chosen.",
       .list = &Lists::Warehouses}}},

    {CodeKind::WarehouseLocation, "fWHouseLocCode", "Warehouse Location Code List", "fWHouseLocCodeMnt",
     "Warehouse Location Code Maintenance", "warehouse location",
     {{Codes.Description, "Location"}},
     {Description("A warehouse location description must be entered.", "Location")},
     {{ShadesLoc.LocationId, "This warehouse location is in use and cannot be deleted."}}},

    {CodeKind::Location, "fLocCode", "Location Code List", "fLocMnt", "Location Code Maintenance", "location",
     {kDescription},
     {Description("A location description must be entered."), {"Location Is Active", Codes.Active},
      {"Use This Location For Estimates, Orders etc", Codes.UseLocOrders}},
     {{TranDetail.LocCodeId, "This location is in use on a transaction and cannot be deleted."}},
     "fLocCode"},

    {CodeKind::RoomLocation, "fRoomLocationCode", "Colour Selection Location List", "fRoomLocationCodeMnt",
     "Colour Selection Room Location Code Maintenance", "location code",
     {{Codes.Amount, "Order", "0"}, {Codes.Description, "Room Location"}},
     {Description("A location description must be entered.")},
     {{CSelLocDetail.RoomLocationId, "This room location is in use and cannot be deleted."}}},
};
// clang-format on

}  // namespace

// The span refers to the static table itself, so callers may keep references to its entries for as
// long as the program runs, as the registered list windows do. The entries contain vectors, which
// are filled during static initialisation; do not call this from the initialiser of a global in
// another source file, where the table may not be built yet. The order of the entries is the order
// in which the lists are registered.
std::span<const CodeKindDef> CodeKinds() {
    return kKinds;
}

// Compares the text of the kind, not the pointer, and returns the first match, so two entries must
// not share a kind. An unknown kind is a programming error and throws instead of returning null,
// which lets callers bind the result to a reference without a check. Kinds without a list, such as
// bays, are found too, since they still have a dialog.
const CodeKindDef& FindCodeKind(const QString& kind) {
    const auto found = std::ranges::find_if(kKinds, [&](const CodeKindDef& def) { return kind == def.kind; });
    if (found == std::end(kKinds))
        throw std::logic_error("Codes of kind " + kind.toStdString() + " have no dialog");
    return *found;
}

// The caption is fetched only when the text has a "%1", because QString::arg warns about a text
// without a marker. If the caption were "Grade", "%1 Maintenance" would become "Grade
// Maintenance", and a text such as "Staff List" comes back as it is.
QString Worded(Company& company, const char* text) {
    QString worded(text);
    return worded.contains("%1") ? worded.arg(GetPeiCaption(company)) : worded;
}

}  // namespace kovra
