/*
 * Reads a label sheet's measures out of a design, writes others back, and prints labels to see
 * where they land. The design is built in units of which 3.78 make a millimetre, while LabelSheet
 * speaks in millimetres, so the tests follow the rounding between the two.
 */
#include "platform/report/builders/labels.h"

#include "tests/support/paper/sales_fixture.h"

namespace platform::report {
namespace {

using Labels = SalesFixture;

Design Sheet(double width, double height, double margins = 0.3) {
    return LabelDesign({.dataset = "Sales",
                        .width = width,
                        .height = height,
                        .across = 2,
                        .margins = margins,
                        .items = {look::Text({2, 2, 40, 5}, "[Product]")}});
}

TEST(LabelSheets, AreReadInMillimetresAndWholeMillimetreEdges) {
    struct Case {
        double width, height;
        LabelSheet read;
    };
    // 396 units / 3.7795 is 104.77 mm, and 395.981 units read the same to two decimals. The margin
    // of 0.3 reads as an edge of 0.
    for (const Case& sheet :
         {Case{396, 139.011, {104.77, 36.78, 2, 0, 0, 0, 0}}, Case{395.981, 139.087, {104.77, 36.80, 2, 0, 0, 0, 0}}}) {
        SCOPED_TRACE(sheet.height);
        const Design design = Sheet(sheet.width, sheet.height);
        EXPECT_EQ(ReadLabelSheet(design), sheet.read);
        EXPECT_TRUE(PrintsOn(design, sheet.read));
    }
    // A band with the right name is not enough: without the label's outline there is no sheet to
    // read.
    EXPECT_EQ(ReadLabelSheet(Design{.pages = {{.bands = {{.name = "MasterData1"}}}}}), std::nullopt);
}

TEST(LabelSheets, AreWrittenInWholeUnits) {
    Design design = Sheet(395.981, 139.087);
    LabelSheet sheet = *ReadLabelSheet(design);
    sheet.width = 99.1;
    EXPECT_FALSE(PrintsOn(design, sheet));
    WriteLabelSheet(design, sheet);
    EXPECT_TRUE(PrintsOn(design, sheet));
    // 99.1 mm are 374.55 units and are written as 375, in the outline and in the column alike,
    // which have to agree.
    EXPECT_NEAR(design.FindItem("LabelShape")->box.width() * kUnitsPerMm, 375, 1e-9);
    EXPECT_NEAR(design.FindBand("MasterData1")->columnWidth * kUnitsPerMm, 375, 1e-9);

    sheet = {
        .width = 64, .height = 34, .across = 3, .horizontalGap = 2, .verticalGap = 1, .leftEdge = 4.6, .topEdge = 4.4};
    WriteLabelSheet(design, sheet);
    EXPECT_TRUE(PrintsOn(design, sheet));
    const LabelSheet read = *ReadLabelSheet(design);
    EXPECT_EQ(read.width, 64.03);  // 242 units
    EXPECT_EQ(read.across, 3);
    EXPECT_EQ(read.leftEdge, 5);
    EXPECT_EQ(read.topEdge, 4);
    // The band holds the label and the gap below it: 34 + 1 mm are 132.3 units, written as 132.
    EXPECT_NEAR(design.FindBand("MasterData1")->height * kUnitsPerMm, 132, 1e-9);
}

TEST_F(Labels, GoAcrossThenDownAndTheOutlineOnlyInThePreview) {
    SellMany("N", 5);
    Design design = Sheet(0, 0, 0);
    // Labels start 60 + 5 = 65 mm apart across and 30 + 2 = 32 mm down, and with three across N4
    // opens the second row.
    WriteLabelSheet(design, {.width = 60, .height = 30, .across = 3, .horizontalGap = 5, .verticalGap = 2});
    const Printout printout = Print(design);
    const QPointF first = printout.Find(1, "N1").topLeft();
    EXPECT_NEAR(printout.Find(1, "N2").left() - first.x(), 65, 0.3);
    EXPECT_NEAR(printout.Find(1, "N4").left(), first.x(), 0.1);
    EXPECT_NEAR(printout.Find(1, "N4").top() - first.y(), 32, 0.3);
    EXPECT_TRUE(design.FindItem("LabelShape")->previewOnly);
}

}  // namespace
}  // namespace platform::report
