/*
 * Takes a project through its windows from a new record to an invoiced order, checking totals,
 * stock and the customer's ledger on the way. The helpers type into the sections window:
 * NewSection adds a section, and ItemLine and LabourLine enter a line in it by way of StartLine
 * and Leave. The steps build on each other, so the figures expected late in the test come from the
 * quantities typed early in it.
 */
#include "fixture.h"
#include "kovra/posting/finalising/finalise_sales.h"
#include "kovra/procs/accounts/periods.h"
#include "platform/forms/grid/grid.h"

namespace kovra {
namespace {

constexpr char kGrid[] = "gDetailView";

class ProjectWalk : public ProjectTest {
protected:
    // The grid is looked up on each call because the sections window is closed and opened again
    // for the second part.
    const Dataset& Lines() { return *user.Find<Grid>(kGrid).Rows(); }

    void NewPart(const QString& number, const QString& description) {
        user.Click("bNew").Fill("ePartNo", number).Fill("ePartDesc", description).Click("bSave");
    }

    void NewSection(const QString& name) { user.Click("bAddSection").Type("eNew", name).Click("OK"); }

    // Types an item line into the section that is shown, and leaves it by the keyboard, which saves it.
    void ItemLine(const QString& item, const QString& qty, const QString& shade = {}) {
        StartLine().Press(Qt::Key_F3).Keys(item).Press(Qt::Key_Return);
        // The shade cell is left alone when no shade is given.
        if (!shade.isEmpty())
            user.TypeCell(kGrid, "Shade", shade);
        user.TypeCell(kGrid, "Qty", qty);
        Leave();
    }
    // F4 picks labour where ItemLine uses F3 to pick an item.
    void LabourLine(const QString& qty) {
        StartLine().Press(Qt::Key_F4).Keys("Lay").Press(Qt::Key_Return).TypeCell(kGrid, "Qty", qty);
        Leave();
    }

    Robot& StartLine() {
        if (user.Focused() != kGrid)
            user.Focus(kGrid);
        // A new line that is open and untouched is used as it is; otherwise Insert starts one.
        if (!(Lines().Inserting() && !Lines().Modified()))
            user.Press(Qt::Key_Insert);
        return user.GoToCell(kGrid, "Item");
    }
    // Down saves the line and may open an empty one below, which Up then drops. If a message is
    // showing, no more keys are sent, so it stays for the test to find.
    void Leave() {
        user.Press(Qt::Key_Down);
        if (user.Message().isEmpty() && Lines().Inserting() && !Lines().Modified())
            user.Press(Qt::Key_Up);
    }
};

// A project of two parts of three sections, with a variation, printed, then two sections made into an order, which is
// finalised; stock, holds and the customer's ledger agree throughout.
TEST_F(ProjectWalk, TwoPartsOfThreeSectionsBecomeAnOrderThatIsInvoiced) {
    Run("fpmsProjects").Screenshot("project-list").Click("bNew");
    EXPECT_EQ(user.Title(), "Project Maintenance");
    user.Fill("eProjectID", "th40").Fill("eDescription", "Forty town houses").Fill("eDebtorId", "Acme");
    user.Fill("eStart", "1/3/2024").Screenshot("project-editor");
    user.Choose("pcProjects", "Project Parts");
    NewPart("1", "Block A");
    NewPart("2", "Block B");
    // Variation 1 comes with the project, so the one added later is number 2 and, with cbDefault
    // ticked, becomes the default.
    EXPECT_EQ(company.Lookup(pmsProjectVariations.Description, {"TH40", 1}), "Original Project Details");
    user.Screenshot("project-parts");

    user.ClickRow("gParts", "Block A").Click("bSections");
    EXPECT_EQ(user.Title(), "Project Sections");
    NewSection("Kitchen");
    ItemLine("Slate", "10");
    LabourLine("10");
    NewSection("Bathroom");
    ItemLine("Onyx", "4", "b2");
    NewSection("Laundry");
    ItemLine("Slate", "6");
    user.Screenshot("project-sections").Click("bClose");

    user.ClickRow("gParts", "Block B").Click("bSections");
    for (const char* room : {"Kitchen", "Bathroom", "Laundry"}) {
        NewSection(room);
        ItemLine("Slate", "5");
    }
    user.Click("bClose");

    user.Click("bVariation").Click("bNew").Fill("eDescription", "Extra tiles").Fill("eVarDate", "8/3/2024");
    user.Check("cbDefault").Screenshot("variation").Click("OK").Screenshot("variations").Click("Close");
    EXPECT_EQ(GetProjVariationDefault(company, "TH40"), 2);

    // Kitchen 500 + 400 labour, Bathroom 320, Laundry 300; Block B three times 250: 2,270 before tax.
    EXPECT_EQ(user.Text("lTotal"), "$2,497.00");
    // The label includes tax, 2,270 + 227 = 2,497, while the totals on the printout are before
    // tax.
    user.Click("bPrint").Screenshot("project-print").Click("bPrint").Click("Close");
    ASSERT_EQ(printers.jobs.size(), 1U);
    const std::string print = printers.jobs.front().Text();
    // Block A is 500 + 400 + 320 + 300 = 1,520 and Block B is 3 x 250 = 750.
    EXPECT_THAT(print, HasSubstr("Block A Total : $1,520.00"));
    EXPECT_THAT(print, HasSubstr("Block B Total : $750.00"));
    EXPECT_THAT(print, HasSubstr("Project Total : $2,270.00"));
    user.Click("bConvert").Screenshot("project-to-order");
    // An entry is the section's name, part and section number. The part is needed because both
    // blocks have a Kitchen and a Bathroom.
    user.Click("bUntickAll").Choose("lbSections", "Kitchen\t1\t1").Choose("lbSections", "Bathroom\t1\t2");
    user.Click("bConvert").Answer("Convert selected sections to an order ?", Yes);
    // The converted sections leave the list, and the heading of Block A stays because its Laundry
    // is still there.
    EXPECT_THAT(user.Items("lbSections"), ElementsAre("Block A\t1\t//Group", "Laundry\t1\t3", "Block B\t2\t//Group",
                                                      "Kitchen\t2\t1", "Bathroom\t2\t2", "Laundry\t2\t3"));
    user.Click("Close").Click("OK");

    const Records order = company.Find(Tran.iProjectID, {"TH40"});
    ASSERT_TRUE(order);
    EXPECT_EQ(order.Get(Tran.TranType), TranKind::Order);
    EXPECT_EQ(order.Get(Tran.OrderNo), "TH40");
    EXPECT_EQ(order.Get(Tran.TranTotal), 1342) << "500 + 400 + 320, and 10 per cent";
    // Slate in the sections not converted, 6 in Block A and 15 in Block B, holds no stock.
    EXPECT_EQ(Holding(slate), "90 free, 10 held") << "Only the kitchen of Block A holds slate";
    EXPECT_EQ(Holding(onyx, "B2"), "26 free, 4 held");
    EXPECT_TRUE(BooksAreInOrder());

    ASSERT_TRUE(FinaliseOrder(company, order.Get(Tran.TranNo), DebtorSystemDate(company, false)));
    // Finalising uses up what was held: held drops to 0 and free stays at 90.
    EXPECT_EQ(Holding(slate), "90 free, 0 held");
    EXPECT_EQ(Holding(onyx, "B2"), "26 free, 0 held");
    EXPECT_EQ(company.Lookup(DebtorFin.Out00, {acme}), 1342);
}

}  // namespace
}  // namespace kovra
