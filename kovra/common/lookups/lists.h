#pragma once

#include <memory>

#include "kovra/common/window_keys.h"
#include "kovra/procs/company.h"
#include "platform/forms/editors/lookup_list.h"

namespace kovra {

// One of the lists that lookup boxes and grid columns offer.
struct ListDef {
    const TableIndex& order;
    AnyColumn key;
    const char* shown;  // the columns of the drop-down, "Code;Description"; the box shows the first
    const char* codeKind = nullptr;
    const char* filter = "";

    // For "This <noun> does not exist. Add it now ?". A code is added through the dialog of its kind.
    const char* noun = nullptr;
    const Right* addRight = nullptr;
    const RecordKey* record = nullptr;

    const SearchKey* search = nullptr;  // what the box's button opens in place of the list
};

namespace Lists {

// Codes. Of the first six only the active ones are offered.
extern const ListDef AdjustmentCodes, ItemTypes, PaymentTypes, Staff, StockGroups, Supervisors;
extern const ListDef AccountCodes, Bays, Countries, Currencies, CustomerGroups, LoyaltyAccounts, Manufacturers,
    PeiCodes, ProblemCodes, RoomLocations, SlipRatings, TaxCodes, VarianceGuides, Vehicles, WarehouseLocations,
    Warehouses;
extern const ListDef LocationCodes;  // those that are used on documents
extern const ListDef PriceTypes;     // keyed by their letters; a user price only when the company has named it

// Master lists
extern const ListDef Branches, Clients, Customers, Suppliers, StockItems, TextTemplates, LabourRates, DeliveryAddresses,
    Jobs;

// Of the accounting service
extern const ListDef ChartOfAccounts, CurrentAccounts, DirectCostAccounts, ExpenseAccounts, AccountingContacts;

}  // namespace Lists

// A list with a table of its own. Windows share theirs through Office::List.
std::shared_ptr<LookupList> MakeLookupList(Company& company, const ListDef& list);

}  // namespace kovra
