// The colour selections by salesperson, each with its rooms and their lines.

#include "kovra/common/lookups/list_fields.h"
#include "kovra/common/reports/report_window.h"
#include "kovra/procs/derived_fields.h"
#include "kovra/procs/stock/units.h"
#include "platform/core/clock.h"
#include "platform/report/builders/look.h"

namespace kovra {
namespace {

using namespace report;
using Filters::Tick;
using look::Text;

// Lists colour selections under their salesperson, with the rooms of each and the product lines of
// each room. Registration hands the report window the filter boxes, a function that fills the
// tables and a function that lays out the page. The filling side links three tables from header to
// room to line, and the page walks them in the same nesting. The two sides meet only in strings: a
// dataset or field named in a bracketed text of the design must exist under that very name in the
// filled tables.
constexpr double kWidth = 190;
constexpr Derived::Text Status{"Status"};
constexpr Derived::Text Customer{"Customer"};
constexpr Derived::Text Client{"Client"};
constexpr Derived::Text LocCodeDesc{"LocCodeDesc"};
constexpr Derived::Text LocationDesc{"LocationDesc"};
constexpr Derived::Text ItemSize{"ItemSize"};

// A kind other than these three gives a null string, so the Status column stays blank.
QString StatusOf(const QString& kind) {
    if (kind == TranKind::ColourSelection)
        return "Live";
    if (kind == TranKind::FinalColourSelection)
        return "Finalised";
    if (kind == TranKind::DeletedColourSelection)
        return "Deleted";
    return {};
}

void Rows(ReportData& data) {
    Company& company = data.company;
    // Kept as Value, since a null date has to stay recognisable until the bounds are built: with
    // only eTo filled, the range runs from Date() to that day, both ends included.
    const Value from = data.filters["eFrom"].GetValue();
    const Value to = data.filters["eTo"].GetValue();
    // Empty dates stand for the start of the records and for today, which the range's own condition does not know.
    Conditions where = data.Where();
    where << Compared("TranDate", ">=", from.IsNull() ? Value(Date()) : from)
          << Compared("TranDate", "<=", to.IsNull() ? Value(Today()) : to);
    // Read in staff order because the Salesperson band opens a new group whenever ColSel.Staff
    // changes; rows in another order would split one salesperson over several groups.
    Dataset& selections = data.Table("ColSel", CSel.iStaffId, where);
    selections.AddCalculated(Status, [&selections] { return StatusOf(selections.Get(CSel.TranType)); });
    AddLookupField(company, selections, Derived::Company, CSel.DebCredId, Debtors.Company);
    AddLookupField(company, selections, Customer, CSel.DebCredId, Debtors.Company);
    AddLookupField(company, selections, Client, CSel.ClientId, Clients.Company);
    AddLookupField(company, selections, Derived::Branch, CSel.BranchId, Branch.Name);
    AddLookupField(company, selections, Derived::Staff, CSel.StaffId, Codes.Description);
    // The table has no column of the customer's type, so each row asks its customer.
    if (const QString type = data.filters["eAcctType"].GetValue().AsString(); type != "1") {
        // Set only for a real account type, as "1" is the value of the All Customers choice. The
        // type is captured by value because it ends with this block, while the filter can run
        // later, as rows are read; the company and the table are references that outlive it.
        selections.SetOnFilterRecord([&company, &selections, type] {
            return company.Lookup(Debtors.AccountType, {selections.Get(CSel.DebCredId)}) == type;
        });
        selections.SetFiltered(true);
    }
    // Linked by number and kind together, so that a live selection 17 does not pick up the rooms
    // of a deleted selection 17.
    Dataset& rooms = data.Detail("ColSelLocation", CSelLoc, selections, {CSel.TranNo, CSel.TranType});
    AddLookupField(company, rooms, LocCodeDesc, CSelLoc.CSLocId, Codes.Description);
    // The room id joins the link, or each room would list the lines of the whole selection.
    Dataset& lines =
        data.Detail("ColSelDetail", CSelLocDetail, rooms, {CSelLoc.TranNo, CSelLoc.TranType, CSelLoc.CSLocId});
    lines.AddCalculated(ItemSize,
                        [&company, &lines] { return ProductSizeFromStock(company, lines.Get(CSelLocDetail.StockId)); });
    AddLookupField(company, lines, LocationDesc, CSelLocDetail.RoomLocationId, Codes.Description);
}

Design ColourSelectionReportDesign() {
    // The four headings fill the width exactly, 90 + 30 + 30 + 40 = 190, and the master band
    // repeats their left edges and widths, so a column has to be moved in both.
    Band header{.kind = BandKind::PageHeader, .name = "PageHeader", .height = 17};
    header.items = {Text({0, 0, kWidth, 8}, "Colour Selection Report", look::Aligned(look::kTitle, Align::Centre)),
                    Text({0, 11, 90, 5}, "Customer", look::kColumnHeading),
                    Text({90, 11, 30, 5}, "Transaction #", look::kColumnHeading),
                    Text({120, 11, 30, 5}, "Status", look::kColumnHeading),
                    Text({150, 11, 40, 5}, "Branch", look::kColumnHeading),
                    look::Rule(0, 16.5, kWidth)};
    Band group{.kind = BandKind::GroupHeader, .name = "Salesperson", .height = 7, .groupBy = "ColSel.Staff"};
    group.items = {Text({0, 1, kWidth, 5}, "Salesperson : [ColSel.Staff]", look::kGroupHeading)};
    Band master{.kind = BandKind::Master, .name = "ColSel", .height = 5.5, .dataset = "ColSel"};
    master.items = {look::Paragraph({0, 0.5, 90, 5}, "[ColSel.Customer]", look::kStrong),
                    Text({90, 0.5, 30, 5}, "[ColSel.TranNo]", look::kStrong),
                    Text({120, 0.5, 30, 5}, "[ColSel.Status]"), Text({150, 0.5, 40, 5}, "[ColSel.Branch]")};
    Band room{.kind = BandKind::Detail, .name = "ColSelLocation", .height = 5, .dataset = "ColSelLocation"};
    room.items = {Text({8, 0, 100, 5}, "[ColSelLocation.LocCodeDesc]", look::kCaption)};
    Band line{.kind = BandKind::SubDetail, .name = "ColSelDetail", .height = 5, .dataset = "ColSelDetail"};
    // The last column ends at 150 + 40 = 190, like the header's; left edges of 8 for the room and
    // 12 for the line show the nesting.
    line.items = {Text({12, 0, 30, 5}, "[ColSelDetail.LocationDesc]", look::kQuiet),
                  Text({42, 0, 18, 5}, "[ColSelDetail.StockId]"),
                  look::Paragraph({60, 0, 65, 5}, "[ColSelDetail.Description]"),
                  Text({126, 0, 24, 5}, "[ColSelDetail.ItemSize]"),
                  look::Paragraph({150, 0, 40, 5}, "[ColSelDetail.GroutDescription]")};
    Band gap{.kind = BandKind::DetailFooter, .name = "RoomGap", .height = 2};
    Band summary{.kind = BandKind::Summary, .name = "Summary", .height = 9};
    summary.items = {look::Rule(0, 1, kWidth),
                     Text({0, 2.5, kWidth, 5}, "Colour Selection Count : [Count()]", look::kStrong)};

    Page page;
    page.bands = {header, group, master, room, line, gap, summary, look::PrintedAtFooter(kWidth)};
    return {.pages = {page}};
}

}  // namespace

void RegisterSelectionReport(WindowRegistry& registry) {
    // Rows looks filters up by name, as eFrom, eTo and eAcctType. The account type is bound to no
    // column, unlike StaffId and BranchId, so Rows applies that choice itself. At first live and
    // finalised selections are ticked and deleted ones are not.
    AddReports(
        registry,
        {{
            .window = "frColSelList",
            .caption = "Colour Selection Report",
            .filters = {Filters::DateRange{}, Filters::Lookup{"eStaff", "Salesperson", Lists::Staff, "StaffId"},
                        Filters::Branch("BranchId"),
                        Filters::Combo{"eAcctType", "Account Type", AccountTypes(), {}, Choice("All Customers", "1")},
                        Filters::Titled(
                            "Include",
                            {Filters::Kinds{
                                .ticks = {Tick("cbOpen", "Open Colour Selections")
                                              .Checked()
                                              .When(Equals("TranType", TranKind::ColourSelection)),
                                          Tick("cbFinalised", "Finalised Colour Selections")
                                              .Checked()
                                              .When(Equals("TranType", TranKind::FinalColourSelection)),
                                          Tick("cbDeleted", "Deleted Colour Selections")
                                              .When(Equals("TranType", TranKind::DeletedColourSelection))}}})},
            .focus = "eFrom",
            .rows = Rows,
            .design = ColourSelectionReportDesign,
        }});
}

}  // namespace kovra
