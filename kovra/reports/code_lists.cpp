/*
 * Defines the printed lists of the code tables and of the branches. The code lists differ only in
 * wording, kind and an optional column, so CodeListReports describes each in a CodeList and
 * CodeListReport turns that into a definition. The branch report has its own layout and is written
 * out by hand. The definitions hold functions that fetch rows and build the design when a report
 * is run.
 */
#include "kovra/reports/declarations.h"

namespace kovra {
namespace {

using namespace report;

// Describes one code list. Name and title fall back on the caption, which must stay declared
// before them because members are initialised in order. The customer groups, for example, give a
// name of their own but print the caption as title. Entries that name the members must also keep
// to this order.
struct CodeList {
    const char* window;
    const char* section = "";
    const char* caption;
    const char* name = caption;
    const char* title = caption;
    const char* dataset;
    const char* kind;
    const char* heading;
    // A second column, printed after the description.
    std::optional<report::TableColumn> extra;
    const char* inactive = nullptr;  // the caption of the tick without which only active codes are listed
};

// Both functions take their own copy of the list, since the array it comes from is gone once
// CodeListReports returns.
ReportDefinition CodeListReport(const CodeList& list) {
    ReportDefinition report{
        .window = list.window,
        .caption = list.caption,
        .name = list.name,
        .section = list.section,
        .rows =
            [list](ReportData& data) {
                // All kinds share the Codes table, so CodeType picks out the ones for this list;
                // the index puts them in order of description.
                data.Table(list.dataset, Codes.iDescription, data.Where() << Equals("CodeType", list.kind));
            },
        .design =
            [list] {
                std::vector columns{TextColumn(list.heading, "Description")};
                if (list.extra)
                    columns.push_back(*list.extra);
                return ListDesign({.title = list.title, .dataset = list.dataset, .columns = columns});
            },
    };
    // The condition applies while the box is not ticked. A list without this caption has no such
    // filter and shows inactive codes as well.
    if (list.inactive)
        report.filters = {Filters::Tick("cbInActive", list.inactive).Unless("Active = True")};
    return report;
}

// Prints a block 27 high for each branch, with a rule at 26 to part it from the next.
Design BranchDesign() {
    constexpr double kWidth = 190;
    constexpr double kLabelWidth = 20;
    Band block{.height = 27, .dataset = "Branch"};
    const auto add = [&](double left, int line, double width, const QString& label, const QString& value) {
        const double top = 2 + line * 5.5;
        block.items.push_back(look::Text({left, top, kLabelWidth, look::kRowHeight}, label, look::kQuiet));
        block.items.push_back(look::Text({left + kLabelWidth, top, width, look::kRowHeight}, value,
                                         line == 0 ? look::kStrong : look::kBody));
    };
    add(0, 0, 120, "Branch", "[Name]");
    add(0, 1, 120, "A.B.N.", "[Abn]");
    add(0, 2, 170, "Address", "[Add1] [Add2]");
    // The phone value ends at 20 + 45 = 65, which leaves a gap of 5 before the fax label at 70.
    add(0, 3, 45, "Phone", "[Phone]");
    add(70, 3, 45, "Fax", "[Fax]");
    // The branch name ends at 20 + 120 = 140, so this corner is free. The words appear for the
    // main branch only, while the box beside them is drawn for every branch.
    block.items.push_back(look::Text({150, 2, 30, look::kRowHeight}, "[Main ? 'Main Branch' : '']",
                                     look::Aligned(look::kBody, Align::Right)));
    block.items.push_back(look::Tick({180, 2, 10, look::kRowHeight}, "Main"));
    block.items.push_back(look::Rule(0, 26, kWidth));
    return {.pages = {{.bands = {TitleHeader("Branch Report", {}, kWidth), block, look::PrintedAtFooter(kWidth)}}}};
}

}  // namespace

Reports CodeListReports() {
    // Shared by the lists that show whether a code is active.
    const report::TableColumn active = CheckColumn("Active", "Active");
    const CodeList lists[] = {
        {.window = "frAdjCodes",
         .caption = "Adjustment Codes Report",
         .dataset = "Adjustment Codes",
         .kind = CodeKind::Adjustment,
         .heading = "Adjustment Description",
         .extra = active},
        {.window = "frDebtorCodes",
         .caption = "Customer Groups Report",
         .name = "Debtor Codes Report",
         .dataset = "Customer Codes",
         .kind = CodeKind::CustomerGroup,
         .heading = "Customer Group"},
        {.window = "frLocCode",
         .section = "frLocCodes",
         .caption = "Location Codes Report",
         .title = "Location List Report",
         .dataset = "Location Codes",
         .kind = CodeKind::Location,
         .heading = "Location Description"},
        {.window = "frManCodes",
         .caption = "Manufacturers Report",
         .name = "Manufacturer Codes Report",
         .title = "Manufacturer List Report",
         .dataset = "Manufacturer Codes",
         .kind = CodeKind::Manufacturer,
         .heading = "Manufacturer Description",
         .inactive = "Include In-Active Manufacturers"},
        {.window = "frStaffCodes",
         .caption = "Staff List Report",
         .name = "Staff Codes Report",
         .dataset = "Staff Codes",
         .kind = CodeKind::Staff,
         .heading = "Staff Name",
         .extra = active,
         .inactive = "Include In-Active Staff Members"},
        {.window = "frStockCodes",
         .caption = "Stock Groups Report",
         .name = "Stock Codes Report",
         .dataset = "Stock Codes",
         .kind = CodeKind::StockGroup,
         .heading = "Stock Group",
         .extra = active},
        {.window = "frTaxCodes",
         .caption = "Tax Codes Report",
         .dataset = "Tax Codes",
         .kind = CodeKind::Tax,
         .heading = "Tax Description",
         .extra = QuantityColumn("Tax Rate", "Amount").Formatted("#,##0.00 %")},
        {.window = "frTypeCode",
         .caption = "Item Types Report",
         .name = "Type Codes Report",
         .dataset = "Type Codes",
         .kind = CodeKind::ItemType,
         .heading = "Item Type Description"},
    };
    Reports reports{{
        .window = "frBranch",
        .caption = "Branch Report",
        .rows = [](ReportData& data) { data.Table("Branch", Branch.iName); },
        .design = BranchDesign,
    }};
    // Appends one definition for each entry, in the order of the array and after the branch
    // report.
    std::ranges::transform(lists, std::back_inserter(reports), CodeListReport);
    return reports;
}

}  // namespace kovra
