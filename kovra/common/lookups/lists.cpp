/*
 * Defines the lists as constant data and turns one definition into a live table that a lookup box
 * can read. A definition only names an index, a key, the shown columns and a filter;
 * MakeLookupList opens the table, builds the filter from the definition and adds what plain data
 * cannot express, such as the names of price types. The table keeps using the company after the
 * call, so the company must outlive every list made from it.
 */
#include "kovra/common/lookups/lists.h"

#include "kovra/procs/company/datasets.h"
#include "kovra/procs/conditions.h"
#include "kovra/procs/settings.h"
#include "kovra/schema/tables.h"

namespace kovra {
namespace {

// The column that Lists::PriceTypes shows. It is calculated in MakeLookupList, so the name here
// and the one in that definition must stay the same.
constexpr Column<QString> PriceTypeDesc{"Desc"};
constexpr char kActive[] = "Active = True";

// Leaves record and search null: a new code is then asked for through the common code dialog with
// this kind, and the box's button has no search to open.
constexpr ListDef CodeList(const char* kind, const char* noun = nullptr, const Right* right = nullptr,
                           const char* filter = "") {
    return {Codes.iTypeDesc, Codes.CodeId, "Description", kind, filter, noun, right};
}

// The null code kind keeps a CodeType condition out of the filter, as these rows do not come from
// Codes.
constexpr ListDef AccountList(const char* filter) {
    return {AcctChartOfAccounts.primary, AcctChartOfAccounts.AccountID, "Code;Description", nullptr, filter};
}

// What the company calls a price type; empty for a user price that it does not use.
QString PriceTypeName(Company& company, const Dataset& code) {
    // For a user price the last letter is the number of the label: "P2" gives PriceLabel(company,
    // 2). Any other letters give the description stored with the code.
    const QString letters = code.Get(Codes.LamTopLabel);
    const bool userPrice = IsOneOf(letters, {"P1", "P2", "P3", "P4"});
    return userPrice ? PriceLabel(company, letters.back().digitValue()) : code.Get(Codes.Description);
}

// The table is a base so that it is there before the list, and until after it.
struct TableList : CompanyTable, LookupList {
    TableList(Company& company, const ListDef& list)
        : CompanyTable(company, list.order), LookupList(static_cast<Dataset&>(*this), list.key, list.shown) {}
};

}  // namespace

namespace Lists {

const ListDef AdjustmentCodes = CodeList(CodeKind::Adjustment, "adjustment item", &Rights.AdjustmentCodes, kActive);
const ListDef ItemTypes = CodeList(CodeKind::ItemType, "item type", &Rights.ItemTypes, kActive);
const ListDef PaymentTypes = CodeList(CodeKind::PaymentType, "payment type", &Rights.PaymentTypes, kActive);
const ListDef Staff = CodeList(CodeKind::Staff, "staff member", &Rights.Staff, kActive);
const ListDef StockGroups = CodeList(CodeKind::StockGroup, "stock group", &Rights.StockGroups, kActive);
const ListDef Supervisors = CodeList(CodeKind::Supervisor, "supervisor", &Rights.Manufacturers, kActive);

// From here on there is no condition on Active, so inactive codes are offered as well.
const ListDef AccountCodes = CodeList(CodeKind::AccountCode, "account code", &Rights.AccountCodes);
const ListDef Bays = CodeList(CodeKind::Bay, "warehouse bay", &Rights.WarehouseLocations);
const ListDef Countries = CodeList(CodeKind::Country);
const ListDef Currencies = CodeList(CodeKind::Currency, "currency", &Rights.Currencies);
const ListDef CustomerGroups = CodeList(CodeKind::CustomerGroup, "customer group", &Rights.CustomerGroups);
const ListDef LocationCodes = CodeList(CodeKind::Location, "location", &Rights.LocationCodes, "UseLocOrders = True");
const ListDef LoyaltyAccounts = CodeList(CodeKind::Loyalty, "loyalty account", &Rights.Manufacturers);
const ListDef Manufacturers = CodeList(CodeKind::Manufacturer, "manufacturer", &Rights.Manufacturers);
const ListDef PeiCodes = CodeList(CodeKind::Pei, "pei code", &Rights.PeiCodes);
const ListDef ProblemCodes = CodeList(CodeKind::Problem, "problem costing code", &Rights.ProblemCostingCodes);
const ListDef SlipRatings = CodeList(CodeKind::SlipRating, "slip rating", &Rights.SlipRatings);
const ListDef TaxCodes = CodeList(CodeKind::Tax, "tax item", &Rights.TaxCodes);
const ListDef VarianceGuides = CodeList(CodeKind::Variance, "variance guide", &Rights.VarianceGuides);
const ListDef Vehicles = CodeList(CodeKind::Vehicle, "vehicle", &Rights.Vehicles);
const ListDef WarehouseLocations =
    CodeList(CodeKind::WarehouseLocation, "warehouse location", &Rights.WarehouseLocations);
const ListDef Warehouses = CodeList(CodeKind::Warehouse, "warehouse", &Rights.Warehouses);

// Written out in full because CodeList always sorts by iTypeDesc, and this list runs by iAmount.
const ListDef RoomLocations{Codes.iAmount,   Codes.CodeId,         "Description", CodeKind::RoomLocation, "",
                            "room location", &Rights.RoomLocations};
const ListDef PriceTypes{Codes.iTypeDesc, Codes.LamTopLabel, "Desc", CodeKind::PriceType};

// With a record dialog of its own, a new row is asked for there and not through the common code
// dialog. The noun and the right serve the question that comes before it.
const ListDef Branches{.order = Branch.iName,
                       .key = Branch.BranchId,
                       .shown = "Name",
                       .noun = "branch",
                       .addRight = &Rights.Branches,
                       .record = &Windows::BranchRecord};
// The qualification is needed: inside Lists the plain name Clients already means the definition
// being declared, not the table.
const ListDef Clients{.order = kovra::Clients.iCompany,
                      .key = kovra::Clients.ClientId,
                      .shown = "Company",
                      .noun = "client",
                      .addRight = &Rights.NewClient,
                      .record = &Windows::ClientRecord,
                      .search = &Windows::ClientSearch};
const ListDef Customers{.order = Debtors.iCompany,
                        .key = Debtors.DebtorId,
                        .shown = "Company",
                        .noun = "customer",
                        .addRight = &Rights.Customers,
                        .record = &Windows::CustomerRecord,
                        .search = &Windows::CustomerSearch};
const ListDef Suppliers{.order = Creditors.iCompany,
                        .key = Creditors.CreditorId,
                        .shown = "Company",
                        .noun = "supplier",
                        .addRight = &Rights.Suppliers,
                        .record = &Windows::SupplierRecord,
                        .search = &Windows::SupplierSearch};
// The description comes first because the box shows the first column; the id appears only in the
// drop-down.
const ListDef StockItems{Stock.iDescription, Stock.StockId, "Description;StockId"};
const ListDef TextTemplates{TextItemTemplates.iDescription, TextItemTemplates.TextItemId, "Description"};
const ListDef LabourRates{pmsLabourRates.primary, pmsLabourRates.LabourRateId, "Description"};
const ListDef DeliveryAddresses{DelAddress.iDelAddress, DelAddress.DAddressId, "DAddress"};
const ListDef Jobs{Job.primary, Job.JobId, "Description"};

// An empty filter and no code kind leave no condition at all, so this list shows every account.
const ListDef ChartOfAccounts = AccountList("");
const ListDef CurrentAccounts = AccountList("AcctType = 'CURRENT'");
const ListDef DirectCostAccounts = AccountList("AcctType = 'DIRECTCOSTS'");
const ListDef ExpenseAccounts = AccountList("AcctType = 'EXPENSE'");
const ListDef AccountingContacts{AcctContacts.primary, AcctContacts.ContactID, "Name"};

}  // namespace Lists

std::shared_ptr<LookupList> MakeLookupList(Company& company, const ListDef& list) {
    const auto made = std::make_shared<TableList>(company, list);
    // The callbacks below hold this reference and not the shared pointer. A copy of the pointer
    // inside the table would make the list own itself, and it would never be freed.
    CompanyTable& table = *made;
    // Staff, for example, gets two conditions, its CodeType and Active = True; Branches gets none.
    Conditions conditions;
    if (list.codeKind)
        conditions << Equals("CodeType", list.codeKind);
    if (*list.filter)
        conditions << list.filter;
    table.SetFilter(FilterText(conditions));

    // Compared by address, so only this very definition gets the calculated names; a copy of it
    // would not.
    if (&list == &Lists::PriceTypes) {
        table.AddCalculated(PriceTypeDesc, [&] { return PriceTypeName(company, table); });
        // Hides the user prices that the company has not named, by the same function that fills
        // the column, so a shown row always has a text.
        table.SetOnFilterRecord([&] { return !PriceTypeName(company, table).isEmpty(); });
    } else if (const TableIndex& primary = list.order.Table(); primary.Key().front()->Key() == list.key.Key()) {
        // By the primary key, and past the filter, so that an old document still shows a code that is no longer active.
        made->textOfKey = [&company, &primary, shown = FieldNames(list.shown).front()](const Value& key) {
            const Records row = company.Find(primary, {key});
            return row ? row.Data().FieldByName(shown).AsString() : QString();
        };
    }
    // Price types have a code kind, so their filter is switched on here too.
    table.SetFiltered(!conditions.isEmpty());
    return made;
}

}  // namespace kovra
