/*
 * Turns a List into a design of one page by adding bands in a fixed order: title with column
 * headings, group headers from the outermost in, the rows with their detail if there is one, group
 * footers from the innermost out, then the grand total and the page footer. Headings, rows and
 * totals come from one Table and so line up; the detail has a Table of its own. Where rowsIf does
 * not hold, the rows and group headings give way to one summary line per group.
 */
#include "platform/report/builders/list_design.h"

namespace platform::report {
namespace {

using look::kRowHeight;

Band GroupHeader(const List& list, const ListGroup& group, bool outermost, double width) {
    const Style style = outermost ? look::kGroupHeading : look::kStrong;
    return {.kind = BandKind::GroupHeader,
            .height = 8.5,
            .groupBy = group.by,
            .outline = group.heading,
            .printIf = list.rowsIf,
            .newPage = group.newPage,
            .repeatOnNewPage = true,
            .items = {look::Text({0, 2, width, 5.5}, group.heading, style), look::Rule(0, 7.5, width)}};
}

void AddGroupFooter(Page& page, const List& list, const ListGroup& group, const Table& table, double width) {
    // Added even with no totals to show, at height 0, so that each group header has its footer.
    Band footer{.kind = BandKind::GroupFooter, .height = 0, .printIf = list.rowsIf};
    if (group.totals && table.HasTotals()) {
        footer.height = kRowHeight + 2;
        footer.items.push_back(look::Rule(0, 0.5, width));
        table.AddTotals(footer, 1, group.totalLabel);
    }
    page.bands.push_back(footer);
    if (list.rowsIf.isEmpty())
        return;

    // Prints just when the rows do not. The brackets make the negation cover the whole condition:
    // A && B becomes !(A && B).
    Band summary{.kind = BandKind::Child, .height = kRowHeight + 0.5, .printIf = "!(" + list.rowsIf + ')'};
    table.AddTotals(summary, 0.5, group.summaryLabel.isEmpty() ? group.heading : group.summaryLabel);
    // AddTotals adds the label last, so this moves the label to the left and leaves the totals
    // aligned as their columns are.
    summary.items.back().style.align = Align::Left;
    for (Item& item : summary.items)
        item.style.bold = false;
    page.bands.push_back(summary);
}

void AddDetail(Page& page, const List& list, double width) {
    const ListDetail& detail = list.detail;
    const Table table(detail.columns, detail.indent, width);
    QStringList conditions;
    // Each condition gets its own brackets before they are joined: A with B || C gives (A) && (B
    // || C). With neither set the result is empty.
    for (const QString& condition : {list.rowsIf, detail.printIf}) {
        if (!condition.isEmpty())
            conditions << '(' + condition + ')';
    }
    const QString printIf = conditions.join(" && ");

    if (std::ranges::any_of(detail.columns, [](const TableColumn& column) { return !column.heading.isEmpty(); })) {
        Band header{.kind = BandKind::DetailHeader, .printIf = printIf, .repeatOnNewPage = true};
        // The empty colour is invalid, which leaves out the tinted strip.
        header.height = table.AddHeadings(header, 0, look::kCaption, {});
        page.bands.push_back(header);
    }
    Band rows{
        .kind = BandKind::Detail, .name = "DetailData1", .height = 4.5, .dataset = detail.dataset, .printIf = printIf};
    table.AddCells(rows, 0, look::kQuiet);
    // AddCells makes cells of the usual row height, so they are cut to the height of this band.
    for (Item& item : rows.items)
        item.box.setHeight(rows.height);
    page.bands.push_back(rows);
    page.bands.push_back(
        {.kind = BandKind::DetailFooter, .height = 2, .printIf = printIf, .items = {look::Rule(0, 1, width)}});
}

}  // namespace

// The height returned is where the next content can start: 10, and one row more with a subtitle.
Band TitleHeader(const QString& title, const QString& subtitle, double width) {
    Band header{.kind = BandKind::PageHeader, .height = 10};
    header.items.push_back(look::Text({0, 0, width, 8}, title, look::Aligned(look::kTitle, Align::Centre)));
    if (!subtitle.isEmpty()) {
        const Style style = look::Aligned(look::Sized(look::kQuiet, 9), Align::Centre);
        header.items.push_back(look::Paragraph({0, 8, width, kRowHeight}, subtitle, style));
        header.height += kRowHeight;
    }
    return header;
}

Design ListDesign(const List& list) {
    Page page{.paper = {.landscape = list.landscape}};
    const double width = page.paper.PrintArea().width();
    const Table table(list.columns, 0, width);

    Band header = TitleHeader(list.title, list.subtitle, width);
    // Headings begin where the title ends, and their bottom plus a small gap becomes the band's
    // new height.
    header.height = table.AddHeadings(header, header.height) + 1;
    page.bands.push_back(header);

    for (const ListGroup& group : list.groups)
        page.bands.push_back(GroupHeader(list, group, &group == &list.groups.front(), width));

    // The detail's dataset decides whether there is a detail at all. Rows without detail records
    // still print unless the detail is required.
    const bool hasDetail = !list.detail.dataset.isEmpty();
    Band rows{.name = "MasterData1",
              .height = kRowHeight,
              .dataset = list.dataset,
              .printIf = list.rowsIf,
              .keepTogether = hasDetail,
              .printIfDetailEmpty = hasDetail && !list.detail.required};
    table.AddCells(rows);
    page.bands.push_back(rows);
    if (hasDetail)
        AddDetail(page, list, width);

    // Footers run backwards to nest within the headers: groups by country and city give headers
    // country, city and footers city, country.
    for (auto group = list.groups.rbegin(); group != list.groups.rend(); ++group)
        AddGroupFooter(page, list, *group, table, width);

    if (table.HasTotals()) {
        // Carries no rowsIf, so the grand total prints in the summary form too. The panel is the
        // first item, behind the totals.
        Band summary{.kind = BandKind::Summary, .height = 10, .items = {look::Panel({0, 2, width, 7})}};
        table.AddTotals(summary, 3.2, list.totalLabel);
        page.bands.push_back(summary);
    }
    page.bands.push_back(look::PrintedAtFooter(width));
    return {.pages = {page}};
}

}  // namespace platform::report
