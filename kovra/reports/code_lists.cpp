#include "kovra/reports/declarations.h"

namespace kovra {
namespace {

using namespace report;

struct CodeList {
    const char* window;
    const char* caption;
    const char* name;
    const char* dataset;
    const char* kind;
    const char* heading;
    std::optional<report::TableColumn> extra;
    const char* title = caption;
    const char* section = "";
    const char* inactive = nullptr;  // the caption of the tick without which only active codes are listed
};

ReportDefinition CodeListReport(const CodeList& list) {
    ReportDefinition report{
        .window = list.window,
        .caption = list.caption,
        .name = list.name,
        .section = list.section,
        .rows =
            [list](ReportData& data) {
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
    if (list.inactive)
        report.filters = {Filters::Tick{.name = "cbInActive", .caption = list.inactive, .unless = "Active = True"}};
    return report;
}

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
    add(0, 3, 45, "Phone", "[Phone]");
    add(70, 3, 45, "Fax", "[Fax]");
    block.items.push_back(look::Text({150, 2, 30, look::kRowHeight}, "[Main ? 'Main Branch' : '']",
                                     look::Aligned(look::kBody, Align::Right)));
    block.items.push_back(look::Tick({180, 2, 10, look::kRowHeight}, "Main"));
    block.items.push_back(look::Rule(0, 26, kWidth));
    return {.pages = {{.bands = {TitleHeader("Branch Report", {}, kWidth), block, look::PrintedAtFooter(kWidth)}}}};
}

}  // namespace

Reports CodeListReports() {
    const report::TableColumn active = CheckColumn("Active", "Active");
    const CodeList lists[] = {
        {"frAdjCodes", "Adjustment Codes Report", "Adjustment Codes Report", "Adjustment Codes", CodeKind::Adjustment,
         "Adjustment Description", active},
        {"frDebtorCodes", "Customer Groups Report", "Debtor Codes Report", "Customer Codes", CodeKind::CustomerGroup,
         "Customer Group"},
        {"frLocCode", "Location Codes Report", "Location Codes Report", "Location Codes", CodeKind::Location,
         "Location Description", std::nullopt, "Location List Report", "frLocCodes"},
        {"frManCodes", "Manufacturers Report", "Manufacturer Codes Report", "Manufacturer Codes",
         CodeKind::Manufacturer, "Manufacturer Description", std::nullopt, "Manufacturer List Report", "",
         "Include In-Active Manufacturers"},
        {"frStaffCodes", "Staff List Report", "Staff Codes Report", "Staff Codes", CodeKind::Staff, "Staff Name",
         active, "Staff List Report", "", "Include In-Active Staff Members"},
        {"frStockCodes", "Stock Groups Report", "Stock Codes Report", "Stock Codes", CodeKind::StockGroup,
         "Stock Group", active},
        {"frTaxCodes", "Tax Codes Report", "Tax Codes Report", "Tax Codes", CodeKind::Tax, "Tax Description",
         QuantityColumn("Tax Rate", "Amount").Formatted("#,##0.00 %")},
        {"frTypeCode", "Item Types Report", "Type Codes Report", "Type Codes", CodeKind::ItemType,
         "Item Type Description"},
    };
    Reports reports{{
        .window = "frBranch",
        .caption = "Branch Report",
        .rows = [](ReportData& data) { data.Table("Branch", Branch.iName); },
        .design = BranchDesign,
    }};
    std::ranges::transform(lists, std::back_inserter(reports), CodeListReport);
    return reports;
}

}  // namespace kovra
