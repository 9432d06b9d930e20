/*
 * Checks how ticked project sections become an order: its header and lines, the stock it holds and
 * the marks left on the sections. Three tests call ConvertProjectSections directly, and the last
 * goes through the window that offers the sections. Where a conversion must fail, a second
 * workstation causes it, and the test compares the orders, the next number, the marks and the
 * holdings with what they were, because a conversion is written whole or not at all.
 */
#include "fixture.h"
#include "kovra/posting/documents/document_changes.h"
#include "kovra/posting/documents/document_lines.h"
#include "kovra/procs/documents/line_values.h"

namespace kovra {
namespace {

// Block A: a kitchen of discounted slate, laying and onyx without a price, and an empty bathroom; Block B: a hall.
class Conversion : public ProjectTest {
protected:
    Conversion() {
        AddProject("TH40", {{pmsProjects.Address1, QString("5 Hill St")},
                            {pmsProjects.Town, QString("Newtown")},
                            {pmsProjects.PostCode, QString("2042")},
                            {pmsProjects.BranchId, basics.branch}});
        AddPart("TH40", 1, "Block A");
        AddPart("TH40", 2, "Block B");
        AddSection("TH40", 1, 1, "Kitchen");
        AddSection("TH40", 1, 2, "Bathroom");
        AddSection("TH40", 2, 1, "Hall");
        AddLine("TH40", 1, 1, Stocked(slate, "A1", 10, 50, 10));
        AddLine("TH40", 1, 1, Labour(10));
        // The price of 0 counts as no price, so the order takes the customer's 80: 4 x 80 is 320.
        AddLine("TH40", 1, 1, Stocked(onyx, "B2", 4, 0));
        // No test here converts the hall, so these 5 metres stay free: slate ends at 90 after the
        // kitchen's order, not at 85.
        AddLine("TH40", 2, 1, Stocked(slate, "A1", 5, 50));
    }

    bool Converted(int partNo, int sectionNo) {
        return company.Lookup(pmsProjectSections.Converted, {"TH40", partNo, sectionNo});
    }
    // The range is keyed by the project alone, so a document of any type that names the project is
    // counted.
    int Orders() { return company.Range(Tran.iProjectID, {"TH40"}).Count(); }
};

TEST_F(Conversion, TheTickedSectionsBecomeOneOrderWhoseLinesHoldTheirStock) {
    // The pairs are part number and section number.
    const TranKey order = ConvertProjectSections(company, "TH40", {{1, 1}, {1, 2}});

    const Records header = company.Find(Tran, order);
    EXPECT_EQ(order.type, TranKind::Order);
    EXPECT_EQ(header.Get(Tran.DebCredId), acme);
    EXPECT_EQ(header.Get(Tran.BranchId), basics.branch);
    EXPECT_EQ(header.Get(Tran.OrderNo), "TH40");
    EXPECT_EQ(header.Get(Tran.ProjectID), "TH40");
    EXPECT_EQ(header.Get(Tran.DeliveryAddress), "5 Hill St  Newtown 2042") << "an empty second line keeps its blank";
    // 450 is 10 x 50 less 10 per cent, 400 is 10 x 40 and 320 is 4 x 80; the sum of 1,170 bears
    // 117 of tax.
    EXPECT_EQ(header.Get(Tran.TranTotal), 1287) << "450 + 400 + 320, and 10 per cent";

    QStringList lines;
    for (const Records& line : company.Range(TranDetail, order))
        lines << QString("%1|%2|%3|%4|%5|%6|%7|%8")
                     .arg(line.Get(TranDetail.LineNo))
                     .arg(line.Get(TranDetail.StockId))
                     .arg(line.Get(TranDetail.Description), line.Get(TranDetail.Unit))
                     .arg(line.Get(TranDetail.Price))
                     .arg(line.Get(TranDetail.Discount))
                     .arg(line.Get(TranDetail.LinePrice))
                     .arg(line.Get(TranDetail.LineTax));
    // ElementsAre fixes the sequence too, so the order's lines must follow the section's.
    EXPECT_THAT(lines, ElementsAre(QString("1|%1|Slate|M|50|10|450|45").arg(slate), "2|-99|Laying|P|40|0|400|40",
                                   QString("3|%1|Onyx|M|80|0|320|32").arg(onyx)))
        << "labour is a text line; a line without a price is worked out at the customer's";

    EXPECT_EQ(Holding(slate), "90 free, 10 held");
    EXPECT_EQ(Holding(onyx, "B2"), "26 free, 4 held");
    EXPECT_TRUE(Converted(1, 1));
    EXPECT_TRUE(Converted(1, 2)) << "a section without lines is converted too";
    EXPECT_FALSE(Converted(2, 1));

    // The discount stands beside the discounted amounts, so working the line out again changes nothing.
    const Records discounted = company.Find(TranDetail, {order.no, order.type, 1});
    // A discount taken a second time would turn 450 into 405. The columns compared are those whose
    // names begin with "Line".
    const Changes again = WorkOutLine(company, discounted, false);
    for (const Change& change : again) {
        if (change.column.Name().startsWith("Line")) {
            EXPECT_EQ(change.value.AsFloat(), discounted.Data().FieldOf(change.column).AsFloat())
                << change.column.Name().toStdString();
        }
    }

    // Deleting the order gives back exactly what it held.
    DeleteDocument(company, order, TranKind::DeletedOrder, {});
    EXPECT_EQ(Holding(slate), "100 free, 0 held");
    EXPECT_EQ(Holding(onyx, "B2"), "30 free, 0 held");
}

TEST_F(Conversion, ASectionConvertedElsewhereMeanwhileStopsTheWholeConversion) {
    const std::unique_ptr<Company> elsewhere = OtherWorkstation();
    // The bathroom has no lines, so this first order holds no stock and slate can still be
    // expected untouched at the end.
    ConvertProjectSections(*elsewhere, "TH40", {{1, 2}});
    // Read after the first conversion, so that a number used up by the refused one would show.
    const int next = company.Setting(SysNexts.NextInvoiceNo);

    try {
        // The kitchen could be converted by itself and comes first in the list, yet it must stay
        // unmarked because the bathroom is refused.
        ConvertProjectSections(company, "TH40", {{1, 1}, {1, 2}});
        ADD_FAILURE() << "converted twice";
    } catch (const VQ_Error& error) {
        EXPECT_EQ(error.Message(),
                  "The section \"Bathroom\" has already been converted to an order. Nothing has been converted.");
    }
    // The one order is that of the other workstation.
    EXPECT_EQ(Orders(), 1);
    EXPECT_EQ(company.Setting(SysNexts.NextInvoiceNo), next);
    EXPECT_FALSE(Converted(1, 1));
    EXPECT_EQ(Holding(slate), "100 free, 0 held");
}

TEST_F(Conversion, AFailureLeavesNothingWrittenAndSaysSo) {
    const std::unique_ptr<Company> elsewhere = OtherWorkstation();
    Records lock = elsewhere->Find(Shades, {onyx, "B2"});
    // The lock covers onyx's shade while slate's can still be written, so slate's unchanged
    // holding shows that no half of the work stays behind. `lock` is declared after `elsewhere`
    // and is destroyed before it; both are gone when TearDown checks the books.
    lock.Lock();
    const int next = company.Setting(SysNexts.NextInvoiceNo);

    try {
        ConvertProjectSections(company, "TH40", {{1, 1}});
        ADD_FAILURE() << "converted over a locked shade";
    } catch (const VQ_Error& error) {
        EXPECT_EQ(error.Message(), "An error occured while converting the project sections to an order.");
    }
    EXPECT_EQ(Orders(), 0);
    EXPECT_EQ(company.Setting(SysNexts.NextInvoiceNo), next);
    EXPECT_FALSE(Converted(1, 1));
    EXPECT_EQ(Holding(slate), "100 free, 0 held");
}

TEST_F(Conversion, OnlySectionsWhoseItemsAllHaveShadesAreOffered) {
    // The hall also has a slate line with a shade; this one line without is enough to keep the
    // section out.
    AddLine("TH40", 2, 1, Stocked(onyx, "", 1, 80));
    AddLine("TH40", 1, 2, Stocked(onyx, "", 1, 80) + Changes{{pmsProjectDetails.SummaryType, QString("G")}});
    AddLine("TH40", 1, 2, {{pmsProjectDetails.ItemID, kTextItem}, {pmsProjectDetails.Description, QString("Note")}});
    AddSection("TH40", 2, 2, "Porch");
    AddLine("TH40", 2, 2, {{pmsProjectDetails.ItemID, kTextItem}, {pmsProjectDetails.Description, QString("Note")}});
    Ask(Windows::ProjectToOrder, "TH40").Screenshot("project-to-order");
    // An entry is its text, part number and section number, parted by tabs; a part's heading has
    // //Group in place of the section number.
    EXPECT_THAT(user.Items("lbSections"),
                ElementsAre("Block A\t1\t//Group", "Kitchen\t1\t1", "Block B\t2\t//Group", "Porch\t2\t2"))
        << "an item needs a shade to be held, grout too; a text line needs none";
    user.Click("bUntickAll").Click("bConvert").Dismiss("At least one section must be selected to convert.");
    user.Click("bTickAll").Click("bConvert").Answer("Convert selected sections to an order ?", Yes);
    // Converted sections leave the list, while the headings of their parts stay.
    EXPECT_THAT(user.Items("lbSections"), ElementsAre("Block A\t1\t//Group", "Block B\t2\t//Group"));
    user.Click("Close");
    // Kitchen and Porch belong to different parts and still share one order.
    EXPECT_EQ(Orders(), 1);
}

}  // namespace
}  // namespace kovra
