/*
 * Lays out the customer statement as bands: a heading for the page, a row for each ledger entry,
 * and a closing block with balances and a payment slip. StatementDesign joins what the helpers
 * build and hands the same Table to the headings and the cells, so that the columns line up. Text
 * in square brackets is worked out while the report runs, from the Statements and DebtorBalance
 * datasets and the variables that StatementRows sets, so a name changed there must change here
 * too.
 */
#include "kovra/reports/accounts/statement_design.h"

#include "platform/report/builders/columns.h"
#include "platform/report/builders/document_blocks.h"

namespace kovra {
namespace {

using namespace platform::report;

constexpr double kWidth = 190;
const QString kMonth = "Statements for : [LDate|mmmm yyyy]";

Band Heading(const Table& table) {
    Band band{.kind = BandKind::PageHeader};
    AddLetterhead(band, {0, 0, 120, 29}, "[Name]",
                  {"[Branch_Abn]", "[Add1]", "[Add2]",
                   "[Join('    ', Branch_Phone && 'Phone ' + Branch_Phone, Branch_Fax && 'Fax ' + Branch_Fax)]"});
    band.items.push_back(
        look::Text({120, 0, 70, 9}, "STATEMENT", look::Aligned(look::Sized(look::kTitle, 17), Align::Right)));
    AddFacts(band, {130, 10, 60, 10}, 24, {{"Debtor ID", "[DebtorId]"}, {"Date", "[Today]"}});

    // The postal address is used as a whole when PostAdd1 is filled, otherwise the street address;
    // the two are not mixed. The doubled backslash leaves the escape for the expression to read,
    // while the single one after Company is already a line break.
    Item address =
        look::Paragraph({15, 36, 110, 20},
                        "[Company]\n[PostAdd1 ? Join('\\n', PostAdd1, PostAdd2, Join('  ', PostTown, PostPCode))"
                        " : Join('\\n', Address1, Address2, Join('  ', Town, PCode))]",
                        look::Sized(look::kBody, 10));
    band.items.push_back(address);
    band.items.push_back(look::Text({0, 60, kWidth, 6}, kMonth, look::kGroupHeading));
    // The month ends at 66 and the headings start at 67. AddHeadings returns the figure that the
    // band's height depends on, so it runs last.
    band.height = table.AddHeadings(band, 67) + 1;
    return band;
}

// Draws five boxes of 190 / 5 = 38 across, each a caption 6 high with an amount 8 high under it;
// from a top of 3 they end at 17.
void AddAgedBalances(Band& band, double top) {
    const std::pair<QString, QString> boxes[] = {
        {"90 Days", "Out90"}, {"60 Days", "Out60"}, {"30 Days", "Out30"}, {"Current", "Out00"}, {"Total Due", "Total"}};
    QRectF box(0, top, kWidth / std::size(boxes), 6);
    for (const auto& [label, field] : boxes) {
        Style caption = look::Aligned(look::kColumnHeading, Align::Centre);
        caption.fill = look::kTint;
        caption.frame = kFullFrame;
        caption.lineColour = look::kRule;
        const Style amount{.size = 10,
                           .bold = field == "Total",
                           .align = Align::Centre,
                           .verticalAlign = VerticalAlign::Middle,
                           .frame = kFullFrame,
                           .lineColour = look::kRule};
        band.items.push_back(look::Text(box, label, caption));
        // Both %1 marks take the field name. A month before the ledger month shows its stored
        // month-end row, any other the DebtorFin figures in the Statements query, so both datasets
        // need each field in boxes, Total included.
        band.items.push_back(look::Text(box.adjusted(0, 6, 0, 8),
                                        QString("[PreviousMonth ? DebtorBalance.%1 : Statements.%1|Money]").arg(field),
                                        amount));
        box.translate(box.width(), 0);
    }
}

void AddRemittance(Band& band, double top) {
    band.items.push_back(look::Rule(0, top, kWidth, look::kMuted));
    band.items.push_back(look::Text({0, top + 2, 90, 6}, "Remittance Advice", look::kGroupHeading));
    band.items.push_back(
        look::Text({100, top + 2, 90, 6}, kMonth, look::Aligned(look::Sized(look::kBody, 9), Align::Right)));
    AddCaptioned(band, {0, top + 9, 60, 24}, "To", "[Name]\n[Add1]\n[Add2]");
    AddCaptioned(band, {65, top + 9, 65, 24}, "From", "[Company]\n[Address1]\n[Address2]\n[Town]  [PCode]");
    AddTotals(band, {135, top + 14}, 55, {{"Account : ", "[DebtorId|0]"}, {"Total Due : ", "[Total]"}});

    const QString offer =
        "Please allow a discount of $[SettlementAmount|#,##0.00] for my payment before [DiscountDate]";
    for (Item item : {look::Tick({0, top + 35, 6, look::kRowHeight}, "false"),
                      look::Text({7, top + 35, kWidth - 7, look::kRowHeight}, offer, look::Sized(look::kBody, 9))}) {
        // The tick box and its sentence share one condition, so they appear together or not at
        // all. The date is how a zero date reads in the text that StatementRows sets, and stands
        // for no offer.
        item.printIf = "DiscountDate != '30/12/1899' && SettlementAmount != 0";
        band.items.push_back(std::move(item));
    }
}

Band Summary() {
    // The parts are placed by hand: balances 3 to 17, text 20 to 28, remittance from 31 with its
    // last row at 31 + 35 = 66. A taller part means moving those below it and raising the height.
    Band band{.kind = BandKind::Summary, .height = 72, .pinToFoot = true};
    AddAgedBalances(band, 3);
    band.items.push_back(look::Paragraph({0, 20, kWidth, 8}, "[StatementText]",
                                         look::Aligned(look::Sized(look::kBody, 9), Align::Centre)));
    AddRemittance(band, 31);
    return band;
}

Band Footer() {
    Item continued = look::Text({0, 1, 95, look::kRowHeight}, "Continued On Next Page", look::kQuiet);
    continued.printIf = "Page# < TotalPages#";
    return {.kind = BandKind::PageFooter,
            .height = 6,
            .items = {continued, look::Text({95, 1, 95, look::kRowHeight}, look::kPageOfPages,
                                            look::Aligned(look::kQuiet, Align::Right))}};
}

}  // namespace

Design StatementDesign() {
    // The five given widths take 128 of the 190 and leave 62 for Details. A Month Opening row
    // shows just its balance; in other rows an amount of 0 or more goes under Debit and a lower
    // one under Credit, where -50 arrives as -50.
    const Table table({DateColumn("Date", "LDate", 22).Formatted("dd/mm/yyyy"), TextColumn("Transaction", "Type", 28),
                       TextColumn("Details", "Comments"),
                       MoneyColumn("Debit", "Type != 'Month Opening' && Amount >= 0 ? Amount : null", 26),
                       MoneyColumn("Credit", "Type != 'Month Opening' && Amount < 0 ? Amount : null", 26),
                       MoneyColumn("Balance", "Balance", 26)},
                      0, kWidth);
    // With no height this band shows nothing itself; it starts each customer on a new page and the
    // page numbers afresh.
    const Band customer{
        .kind = BandKind::GroupHeader, .height = 0, .groupBy = "DebtorId", .newPage = true, .restartNumbering = true};
    Band rows{.name = "MasterData1", .dataset = "Statements"};
    table.AddCells(rows);
    return {.pages = {{.bands = {Heading(table), customer, rows, Summary(), Footer()}}}};
}

}  // namespace kovra
