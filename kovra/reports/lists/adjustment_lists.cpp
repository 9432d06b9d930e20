// The finalised adjustments of customers' and suppliers' ledgers, grouped by adjustment code.

#include "kovra/common/lookups/list_fields.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/reports/lists/list_families.h"

namespace kovra {
namespace {

using namespace report;

// What one list differs in from the other.
struct AdjustmentList {
    const char* window;
    QString caption;
    QString name;
    // The TranType that a row must have to be listed.
    const char* kind;
    QString codes;  // the name of the dataset of adjustment codes
    QString codeHeading;
    std::vector<report::TableColumn> columns;
    // Settles which looked-up fields are added, whether the branch and account type filters are
    // offered, and which labels the footers carry.
    bool customers;
};

constexpr Derived::Text kCustomer{"Customer"};

// Reads the rows from Tran under the panel's conditions and the list's kind, then adds the
// looked-up fields that the columns name and ties the codes to them.
void Adjustments(const AdjustmentList& list, ReportData& data) {
    Company& company = data.company;
    // An adjustment keeps its code in StaffId: by that index they come grouped by code.
    Dataset& adjustments = data.Table("Adjustments", Tran.iStaff, data.Where() << Equals("TranType", list.kind));
    if (list.customers) {
        AddLookupField(company, adjustments, kCustomer, Tran.DebCredId, Debtors.Company);
        AddLookupField(company, adjustments, Derived::Branch, Tran.BranchId, Branch.Name);
        // The table has no column of the customer's type, so each row asks its customer.
        if (const QString type = data.filters["eAcctType"].GetValue().AsString(); type != "1") {
            // The value "1" is All Customers in Declare, so that choice sets no row filter. The
            // type is copied into the handler because the variable ends with this if, while the
            // handler goes on being called as rows are read.
            adjustments.SetOnFilterRecord([&company, &adjustments, type] {
                return company.Lookup(Debtors.AccountType, {adjustments.Get(Tran.DebCredId)}) == type;
            });
            adjustments.SetFiltered(true);
        }
    } else {
        AddTranFields(company, adjustments, Creditors.Company);
    }
    // Ties the codes to the adjustments through StaffId, which lets the design print the
    // description of the current row's code. The condition leaves out codes of other types.
    data.Detail(list.codes, Codes, adjustments, Tran.StaffId, {Equals("CodeType", CodeKind::Adjustment)});
}

// ListDesign lays out the whole report, and the loop below then replaces the texts of the group
// footers and the summary, leaving the other bands as they were made.
Design AdjustmentsDesign(const AdjustmentList& list) {
    const QString code = "[" + list.codes + ".Description]";
    Design design = ListDesign({
        .title = list.caption,
        .subtitle = "[eFDate]  to  [eTDate]",
        .dataset = "Adjustments",
        .groups = {{.by = "StaffId", .heading = list.codeHeading + code}},
        .columns = list.columns,
        .totalLabel = list.customers ? "" : "Report Totals",
    });
    // Each group and the report end with how many adjustments they hold and their total.
    std::vector<Band>& bands = design.pages.front().bands;
    const Style strong = look::Aligned(look::kStrong, Align::Right);
    for (Band& band : bands) {
        if (band.kind != BandKind::GroupFooter && band.kind != BandKind::Summary)
            continue;
        const double top = band.kind == BandKind::Summary ? 3.2 : 1;
        // Only texts are removed, so items of other kinds that ListDesign put in the band stay.
        // Without this the new texts would print over the old ones.
        std::erase_if(band.items, [](const Item& item) { return item.kind == ItemKind::Text; });
        if (band.kind == BandKind::GroupFooter && !list.customers)
            band.items.push_back(look::Text({0, top, 60, look::kRowHeight}, code, look::kStrong));
        if (band.kind == BandKind::Summary && !list.customers)
            band.items.push_back(look::Text({0, top, 60, look::kRowHeight}, "Report Totals", look::kStrong));
        // The label takes 0 to 60, the count 60 to 120 and the total 120 to 190, so the three
        // share one row without overlapping.
        band.items.push_back(look::Text({60, top, 60, look::kRowHeight}, "No. of Adjustments : [Count()]", strong));
        band.items.push_back(look::Text({120, top, 70, look::kRowHeight}, "Total : [Sum(TranTotal)|Money]", strong));
    }
    return design;
}

// The lambdas hold copies of the list, because the one passed in is a local of AdjustmentReports
// and is gone by the time a window runs them.
ReportDefinition Declare(const AdjustmentList& list) {
    std::vector<Filter> filters{Filters::DateRange{"TranDate"},
                                Filters::Lookup{"eAdjCode", "Adjustment Code", Lists::AdjustmentCodes, "StaffId"}};
    if (list.customers) {
        filters.push_back(Filters::Branch("BranchId"));
        // The empty column leaves this choice without a condition of its own; Adjustments reads
        // its value and filters the rows itself.
        filters.push_back(
            Filters::Combo{"eAcctType", "Account Type", AccountTypes(), {}, Choice("All Customers", "1")});
    }
    return {
        .window = list.window,
        .caption = list.caption,
        .name = list.name,
        .filters = filters,
        .focus = "eFrom",
        .rows = [list](ReportData& data) { Adjustments(list, data); },
        .variables = {{"eFDate", "eFrom"}, {"eTDate", "eTo"}},
        .design = [list] { return AdjustmentsDesign(list); },
    };
}

}  // namespace

Reports AdjustmentReports() {
    // The name in codes is also written out in the "Adjustment Codes.Description" column, so the
    // two have to change together.
    const AdjustmentList customers{
        .window = "frDAdjustments",
        .caption = "Customer Adjustments Report",
        // The stock adjustments report keeps its designs under this name too.
        .name = "Debtor Adjustments Report",
        .kind = TranKind::FinalCustomerAdjustment,
        .codes = "Adjustment Codes",
        .codeHeading = "Adjustment Code : ",
        .columns = {TextColumn("Transaction", "TranNo", 20), TextColumn("Customer", "Customer", 34),
                    DateColumn("Date", "TranDate"), TextColumn("Comments", "ExtraInfo"),
                    TextColumn("Branch", "Branch", 26), TextColumn("Adj. Code", "Adjustment Codes.Description", 22),
                    MoneyColumn("GST", "TaxTotal", 18).Summed(), MoneyColumn("Amount", "TranTotal", 22).Summed()},
        .customers = true,
    };
    // The Adjustment column reads the field Staff because StaffId holds the adjustment code here.
    const AdjustmentList suppliers{
        .window = "frCAdjustments",
        .caption = "Supplier Adjustments Report",
        .kind = TranKind::FinalSupplierAdjustment,
        .codes = "Adj Descriptions",
        .codeHeading = "Adjustment Type : ",
        .columns = {TextColumn("Tran No", "TranNo", 20), DateColumn("Date", "TranDate"),
                    TextColumn("Supplier", "Company", 40), TextColumn("Comments", "ExtraInfo"),
                    TextColumn("Adjustment", "Staff", 28), MoneyColumn("GST", "TaxTotal", 18).Summed(),
                    MoneyColumn("Amount", "TranTotal", 22).Summed()},
        .customers = false,
    };
    return {Declare(customers), Declare(suppliers)};
}

}  // namespace kovra
