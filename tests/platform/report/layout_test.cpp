/*
 * Prints small designs over a few sales and checks which bands appear, in which order, on which
 * page and where. Most tests put sales and parts into the fixture, build bands with Line, and read
 * the result through Printout as lines or positions. Several count on a small page that holds ten
 * lines, so the number of rows sold decides where a page ends. The last tests cover drawn items
 * and designs that are refused.
 */
#include "tests/support/paper/sales_fixture.h"

namespace platform::report {
namespace {

using enum BandKind;
using Layout = SalesFixture;

TEST_F(Layout, AListHasGroupsTotalsAndAlignedFigures) {
    Sell("North", "Slate", 1200.5);
    // The long name makes its row several lines high; the group total must then stand below the
    // last of them.
    Sell("North",
         "Granite with a name so long that it cannot stand on one line of its column, however wide that is, "
         "and has to wrap",
         -0.25);
    Sell("South", "Marble", 30);
    const Printout printout =
        Print(ListDesign({.title = "Sales",
                          .dataset = "Sales",
                          .groups = {{.by = "Region", .heading = "Region : [Region]", .totalLabel = "[Region] Total"}},
                          .columns = {TextColumn("Product", "Product"), DateColumn("Sold", "Sold On"),
                                      MoneyColumn("Amount", "Amount").Summed()}}));

    EXPECT_THAT(printout.Text(), HasSubstr("Region : North\nSlate 05/03/2024 $1,200.50\n"));
    // The totals are 1200.50 - 0.25 = 1200.25 for North and 1200.25 + 30 = 1230.25 for the report.
    EXPECT_THAT(printout.Text(),
                HasSubstr("North Total $1,200.25\nRegion : South\nMarble 05/03/2024 $30.00\n"
                          "South Total $30.00\nReport Total $1,230.25\n15 Mar 2024 2:05 pm Page 1 of 1"));
    EXPECT_NEAR(printout.Find(1, "$1,200.50").right(), printout.Find(1, "$30.00").right(), 0.2);
    EXPECT_LT(printout.Find(1, "wrap").bottom(), printout.Find(1, "North Total").top());
    EXPECT_NEAR(printout.PageSize(1).height(), 297, 0.3);
}

TEST_F(Layout, WithoutRowsThePageIsStillPrinted) {
    // Without a row the column headings, the group header and the master band vanish. Title, page
    // header, summary and page footer stay, and the sum of nothing is $0.00.
    EXPECT_THAT(Print(Small({Line(Title, "Title"), Line(PageHeader, "Head"), Line(MasterHeader, "Rows"), RegionHeader(),
                             Line(Master, "[Product]"), Line(Summary, "[Sum(Amount)]"), Line(PageFooter, "Foot")}))
                    .Lines(1),
                ElementsAre("Title", "Head", "$0.00", "Foot"));
}

TEST_F(Layout, TwoGroupLevelsCountHiddenRowsToo) {
    for (const auto& [region, product] : {std::pair{"N", "a"}, {"N", "a"}, {"N", "b"}, {"S", "b"}})
        Sell(region, product, 2);
    // The first group header is the outer level. Footers go the other way round: the first one
    // closes Product, the second Region. Product b ends one region and begins the next, yet counts
    // 1 in each, because a new outer group also starts the inner one anew.
    Band product = Line(GroupHeader, "", 0);
    product.groupBy = "Product";
    Band rows = Line(Master, "never");
    // Each amount is 2, so no row is printed, but counts and sums still include them.
    rows.printIf = "Amount > 5";
    EXPECT_THAT(Print(Small({RegionHeader(), product, rows, Line(GroupFooter, "[Product] [Count()]"),
                             Line(GroupFooter, "[Region] [Sum(Amount)]"), Line(Summary, "[Avg(Amount * 2)]")}))
                    .Lines(1),
                ElementsAre("Region N", "a 2", "b 1", "N $6.00", "Region S", "b 1", "S $2.00", "4"));
}

TEST_F(Layout, ARowWithoutDetailsIsLeftOutUnlessAskedFor) {
    Sell("N", "Kit", 10);
    parts.AppendRecord({"Kit", "Tap", 4.0});
    parts.AppendRecord({"Kit", "Pipe", 3.0});
    Sell("N", "Loose", 100);
    Sell("S", "Other", 1000);
    // Only Kit has parts. Loose and Other are left out of the sums and group footers too, so the
    // summary shows $10.00 and Region S does not appear at all.
    Design design = Small({RegionHeader(), Line(Master, "[Product]"), Line(DetailHeader, "Parts"),
                           Line(Detail, "[Line#] [Part]"), Line(DetailFooter, "[Sum(Amount)]"),
                           Line(GroupFooter, "Last [Product]"), Line(Summary, "[Sum(Amount)] [Sum(Parts.Amount)]")});
    EXPECT_THAT(Print(design).Lines(1),
                ElementsAre("Region N", "Kit", "Parts", "1 Tap", "2 Pipe", "$7.00", "Last Kit", "$10.00 $7.00"));

    // bands[1] is the master band. Now the sum is 10 + 100 + 1000 = 1110, and a row without parts
    // prints neither the heading nor the footer of the parts.
    design.pages[0].bands[1].printIfDetailEmpty = true;
    EXPECT_THAT(Print(design).Text(), HasSubstr("Loose\nLast Loose\nRegion S\nOther\nLast Other\n$1,110.00 $7.00"));
}

TEST_F(Layout, SubDetailsChildrenAndFixedCountsPrintUnderTheirRows) {
    Sell("N", "Kit", 10);
    parts.AppendRecord({"Kit", "Tap", 4.0});
    parts.AppendRecord({"Kit", "Pipe", 3.0});
    Band dear = Line(Child, "Dear");
    // Under a detail band Amount is that of the part: Tap with 4 is dear, Pipe with 3 is not. Read
    // from the sale, 10, it would mark both.
    dear.printIf = "Amount > 3";
    Band twice = Line(SubDetail, "[Parts.Part] [Line#]");
    // A fixed count takes the place of a dataset: the band prints twice for each part, and Line#
    // and Count() start again each time.
    twice.rowCount = 2;
    const Design design{
        .pages = {{.bands = {Line(Master, "[Product]"), Line(Detail, "[Part]"), dear, Line(SubDetailHeader, "From"),
                             twice, Line(SubDetailFooter, "[Count()] in all")}}}};
    EXPECT_THAT(Print(design).Lines(1), ElementsAre("Kit", "Tap", "Dear", "From", "Tap 1", "Tap 2", "2 in all", "Pipe",
                                                    "From", "Pipe 1", "Pipe 2", "2 in all"));
}

TEST_F(Layout, HeadersAndFootersKeepToTheirPagesAndAnOverlayTakesNoRoom) {
    SellMany("N", 11);
    Band again = Line(PageHeader, "Continued");
    again.pages = OnPages::NotFirst;
    Band end = Line(PageFooter, "End");
    end.pages = OnPages::Last;
    // The overlay is 40 high, yet page 1 still holds ten rows, so it takes no room. Header and
    // footer take none on page 1 either, as one skips the first page and the other waits for the
    // last.
    const Band draft{.kind = Overlay, .height = 40, .items = {look::Text({160, 32, 30, 5}, "Draft")}};
    const Printout printout = Print(Small({again, Line(Master, "[Product]"), end, draft}));
    const auto words = [&](int page) { return QString::fromStdString(printout.Text(page)).simplified().toStdString(); };
    EXPECT_EQ(words(1), "Draft N1 N2 N3 N4 N5 N6 N7 N8 N9 N10");
    EXPECT_EQ(words(2), "Draft Continued N11 End");
}

TEST_F(Layout, EachGroupNumbersItsOwnPagesAndItsFootersReadItsOwnRows) {
    SellMany("N", 10);
    SellMany("S", 1);
    Band header = RegionHeader();
    // Page 1 is full with the header, seven rows, More and the footer, ten lines in all. Page 2 is
    // the last of its group but not of the report and still shows no More, so OnPages goes by the
    // group's numbering. Count() in a page footer counts the rows of that page: 7, then 3.
    header.restartNumbering = header.repeatOnNewPage = true;
    Band more = Line(PageFooter, "More");
    more.pages = OnPages::NotLast;
    const Printout printout = Print(
        Small({header, Line(Master, "[Product]"), more, Line(PageFooter, "[Region] [Page#]/[TotalPages#] [Count()]")}));

    ASSERT_EQ(printout.PageCount(), 3);
    EXPECT_THAT(printout.Text(1), HasSubstr("N7\nMore\nN 1/2 7"));
    EXPECT_THAT(printout.Lines(2), ElementsAre("Region N", "N8", "N9", "N10", "N 2/2 3"));
    EXPECT_THAT(printout.Lines(3), ElementsAre("Region S", "S1", "S 1/1 1"));
}

TEST_F(Layout, ASecondPassDoublesNoSum) {
    SellMany("N", 12);
    Band rows = Line(Master, "[Product]");
    // TotalPages# is only known once all pages are laid out, which takes a second pass. If the
    // script's variable were carried over from the first, the summary would show 24 instead of 12.
    rows.beforePrint = "running += Sales.Amount";
    Design design =
        Small({Line(PageHeader, "[TotalPages# - Page#] to come"), rows, Line(Summary, "[running] [Sum(Amount)]")});
    design.startScript = "var running = 0";
    const Printout printout = Print(design);
    EXPECT_EQ(printout.Lines(1).front(), "1 to come");
    EXPECT_THAT(printout.Lines(2), ElementsAre("0 to come", "N10", "N11", "N12", "12 $12.00"));
}

TEST_F(Layout, AHeadingNeverEndsAPageAndAKeptGroupMovesWithItsSums) {
    SellMany("N", 7);
    SellMany("S", 2);
    // The heading, seven rows and the page footer fill nine lines. Region S would fit alone on the
    // tenth, so it moves on to stand with its first row.
    Design design = Small({RegionHeader(), Line(Master, "[Product]"), Line(PageFooter, "[Count()] rows")});
    EXPECT_THAT(Print(design).Lines(2), ElementsAre("Region S", "S1", "S2", "2 rows"));

    // The sales add up within a test, so the earlier ones have to go first.
    sales.Clear();
    SellMany("N", 4);
    SellMany("S", 4);
    // Both groups and the footer need 5 + 5 + 1 = 11 lines, one too many. Three rows of S would
    // still fit on page 1, but the whole group moves, and the rows already counted there must
    // count on page 2.
    design.pages[0].bands[0].keepTogether = design.pages[0].bands[0].repeatOnNewPage = true;
    EXPECT_THAT(Print(design).Lines(2), ElementsAre("Region S", "S1", "S2", "S3", "S4", "4 rows"));
}

TEST_F(Layout, APinnedSummaryStandsAtTheFootOfAPageThatHoldsIt) {
    Band summary = Line(Summary, "Sign", 15);
    summary.pinToFoot = true;
    const Design design = Small({Line(Master, "[Product]"), summary});
    // Each round adds four rows. Beside four the summary fits on page 1; after eight it needs a
    // second page, and stands at the same height there.
    for (const int pages : {1, 2}) {
        SellMany("N", 4);
        const Printout printout = Print(design);
        ASSERT_EQ(printout.PageCount(), pages);
        EXPECT_NEAR(printout.Find(pages, "Sign").top(), 46, 0.7);
    }
}

TEST_F(Layout, TextTallerThanAPageGoesOnWithoutLosingALine) {
    QStringList lines;
    // The dot ends the number, so that looking for "line1." does not find "line10.".
    for (int i = 1; i <= 40; ++i)
        lines << QString("line%1.").arg(i);
    for (const ItemKind kind : {ItemKind::Text, ItemKind::RichText}) {
        report.SetVariable("Notes", lines.join('\n'));
        Band band{.kind = Summary, .height = 10};
        // In the design End begins just 5 mm down, where the grown paragraph will run, so it has
        // to be pushed below the last line.
        band.items = {look::Paragraph({0, 0, 100, 5}, "[Notes]"), look::Text({0, 5, 100, 5}, "End")};
        band.items[0].kind = kind;
        const Printout printout = Print(Small({band}));
        EXPECT_GE(printout.PageCount(), 3);
        for (const QString& line : lines)
            EXPECT_THAT(printout.Text(), HasSubstr(line.toStdString()));
        const int last = printout.PageCount();
        EXPECT_GT(printout.Find(last, "End").top(), printout.Find(last, "line40.").bottom());
    }
}

TEST_F(Layout, HiddenLinesCloseUp) {
    Band band{.kind = Title, .height = 15};
    band.items = {look::Text({0, 0, 50, 5}, "One"), look::Text({0, 5, 50, 5}, "Two"),
                  look::Text({0, 10, 50, 5}, "End")};
    band.items[1].printIf = "false";
    // The hidden line gives up its 5 mm, so End moves from 10 to 5 below One.
    band.items[1].collapse = true;
    const Printout printout = Print(Small({band}));
    EXPECT_NEAR(printout.Find(1, "E").top() - printout.Find(1, "O").top(), 5, 0.2);
}

TEST_F(Layout, LabelsAreTrueToTheMillimetre) {
    SellMany("N", 5);
    Band labels = Line(Master, "[Product]", 24.5);
    labels.columns = 2;
    labels.columnWidth = 64;
    labels.columnGap = 2.5;
    labels.items.push_back({.box = {20, 0, 30, 5}, .text = "outline", .previewOnly = true});
    const Printout printout = Print(Small({labels}));
    // N4 is second in its row and in the second row: 64 + 2.5 = 66.5 across and 24.5 down. Two
    // rows fill the page, so N5 goes to the next, where the outline for the preview must not be
    // printed.
    const QPointF first = printout.Find(1, "N1").topLeft();
    EXPECT_NEAR(printout.Find(1, "N4").left() - first.x(), 66.5, 0.1);
    EXPECT_NEAR(printout.Find(1, "N4").top() - first.y(), 24.5, 0.1);
    EXPECT_THAT(printout.Lines(2), ElementsAre("N5"));
}

TEST_F(Layout, DesignPagesHaveTheirOwnPaperAndCondition) {
    Design design{.pages = {{.paper = {.landscape = true}, .bands = {Line(Title, "Front [Page#]/[TotalPages#]")}},
                            {.printIf = "Terms", .bands = {Line(Title, "Terms")}}}};
    // A design page whose condition is false is not counted in TotalPages# either: the front shows
    // 1/1 without the terms and 1/2 with them.
    report.SetVariable("Terms", false);
    EXPECT_EQ(Print(design).Text(), "Front 1/1\n");
    report.SetVariable("Terms", true);
    const Printout printout = Print(design);
    EXPECT_EQ(printout.Text(), "Front 1/2\nTerms\n");
    EXPECT_NEAR(printout.PageSize(1).width(), 297, 0.3);
    EXPECT_NEAR(printout.PageSize(2).width(), 210, 0.3);
}

TEST_F(Layout, CrossTablesBarCodesAndChartsShowTheData) {
    Sell("N", "Slate", 1);
    Sell("N", "Slate", 2);
    Sell("S", "Marble", 4);
    // The two Slate sales in N share a cell, 1 + 2 = 3, and pairs without a sale stay empty. The
    // bar code shows Marble, the product of the last sale.
    const Item table{.kind = ItemKind::CrossTable,
                     .box = {0, 0, 150, 10},
                     .text = "[Amount]",
                     .dataset = "Sales",
                     .rowKey = "Region",
                     .columnKey = "Product"};
    const Item code{.kind = ItemKind::BarCode, .box = {0, 12, 50, 15}, .text = "A-[Sales.Product]"};
    const Item chart{
        .kind = ItemKind::Chart, .box = {0, 30, 100, 60}, .text = "[Amount]", .dataset = "Sales", .rowKey = "Product"};
    const Document document =
        report.Prepare({.pages = {{.bands = {{.kind = Title, .height = 90, .items = {table, code, chart}}}}}});
    // A cross table is drawn column by column.
    EXPECT_THAT(Printout(document).Lines(1),
                ElementsAre("N", "S", "Total", "Slate", "$3.00", "$3.00", "Marble", "$4.00", "$4.00", "Total", "$3.00",
                            "$4.00", "$7.00", "A-Marble"));
    EXPECT_FALSE(document.sheets[0].marks.back().image.allGray());
}

TEST_F(Layout, AChartOfZerosStillShowsItsLine) {
    // With only zeros the values span no range, so the chart cannot scale by their largest value;
    // its line must be drawn all the same.
    Sell("N", "Slate", 0);
    Sell("N", "Marble", 0);
    const Item chart{.kind = ItemKind::Chart,
                     .box = {0, 0, 100, 45},
                     .text = "[Amount]",
                     .chart = ChartKind::Line,
                     .dataset = "Sales",
                     .rowKey = "Product"};
    const Document document = report.Prepare(Small({{.kind = Title, .height = 45, .items = {chart}}}));
    const QImage& image = document.sheets[0].marks.at(0).image;
    // Reads the image as one run of 32-bit pixels; rows of such pixels have no padding between
    // them. The line is found as a pixel far bluer than red, which black, grey and white are not.
    const auto* pixels = reinterpret_cast<const QRgb*>(image.constBits());
    EXPECT_TRUE(std::any_of(pixels, pixels + image.width() * image.height(),
                            [](QRgb pixel) { return qBlue(pixel) > qRed(pixel) + 150; }));
}

TEST_F(Layout, AnImpossibleDesignIsRefused) {
    SellMany("N", 1);
    EXPECT_THAT([&] { Print(Small({Line(Detail, "")})); },
                ThrowsMessage<UserError>(HasSubstr("detail band out of place")));
    // A page header of 60 is higher than the small page can hold, so no row would ever fit; this
    // must end in an error and not in endless new pages.
    EXPECT_THAT(
        [&] {
            Print(Small({Line(PageHeader, "", 60), Line(Master, "x")}));
        },
        ThrowsMessage<UserError>(HasSubstr("leave no room")));
}

}  // namespace
}  // namespace platform::report
