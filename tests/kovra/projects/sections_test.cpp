/*
 * Drives the project sections window as a user would, with keys, clicks and dialogs, and compares
 * what it shows with what the company has stored. Every test starts from project TH40 with part 1
 * and no sections; sections come either through the window or straight from the fixture's helpers.
 * Leaving a row, changing tab or closing the window saves the line being typed, and the tests lean
 * on that order of steps. The last test leaves the window out and checks the calculation of a
 * line's amounts directly.
 */
#include "fixture.h"
#include "platform/forms/grid/grid.h"

namespace kovra {
namespace {

constexpr char kGrid[] = "gDetailView";

class Sections : public ProjectTest {
protected:
    Sections() {
        AddProject("TH40");
        AddPart("TH40", 1, "Block A");
    }

    Robot& OpenPart() { return Ask(Windows::ProjectSections, {"TH40", 1}); }
    // Looks the grid up on each call, so the window must be open.
    const Dataset& Lines() { return *user.Find<Grid>(kGrid).Rows(); }

    Robot& NewSection(const QString& name) { return user.Click("bAddSection").Type("eNew", name).Click("OK"); }
    // Leaves the row open with its item chosen. The caller fills in the other cells and moves off
    // the row to save it.
    Robot& StartItem(const QString& item) {
        user.Focus(kGrid);
        // A new row with nothing typed in it is used as it stands; in any other state Insert is
        // pressed to get one.
        if (!(Lines().Inserting() && !Lines().Modified()))
            user.Press(Qt::Key_Insert);
        return user.GoToCell(kGrid, "Item").Press(Qt::Key_F3).Keys(item).Press(Qt::Key_Return);
    }
    // Reads the company and not the grid, so a line still being typed is absent. The key stops at
    // the part, so lines of all its sections are included.
    QStringList Stored(const Column<QString>& column) {
        QStringList values;
        for (const Records& line : company.Range(pmsProjectDetails, {"TH40", 1}))
            values << line.Get(column);
        return values;
    }
};

TEST_F(Sections, LinesOfStockTextAndLabourAreWorkedOutAsADocumentsAre) {
    OpenPart();
    EXPECT_FALSE(user.Visible("pEdits")) << "a part without sections";
    // OK is pressed with the name left empty, and the count below shows that no section was
    // stored.
    user.Click("bAddSection").Screenshot("new-section").Click("OK");
    EXPECT_EQ(company.Range(pmsProjectSections, {"TH40"}).Count(), 0) << "a section needs a name";
    user.Click("bAddSection").Type("eNew", "Kitchen").Click("Cancel");
    EXPECT_EQ(company.Range(pmsProjectSections, {"TH40"}).Count(), 0);
    NewSection("Kitchen");
    // The order counts from 0 while section numbers count from 1, so section 1 has order 0.
    EXPECT_EQ(company.Lookup(pmsProjectSections.SectionOrder, {"TH40", 1, 1}), 0);

    // Down tries to leave the row and so to save it. The missing shade stops that and puts the
    // focus on the column to fill.
    StartItem("Onyx").TypeCell(kGrid, "Qty", "2").Press(Qt::Key_Down);
    user.Dismiss("A Shade must be chosen.");
    EXPECT_EQ(user.FocusedColumn(kGrid), "Shade");
    user.TypeCell(kGrid, "Shade", "b2").GoToCell(kGrid, "Summary Type").Press(Qt::Key_F3);
    user.Keys("St").Press(Qt::Key_Return).Press(Qt::Key_Down);

    // F4 searches labour where F3 searches stock; the text line further down is reached through a
    // button in the F3 search.
    user.Press(Qt::Key_Insert).GoToCell(kGrid, "Item").Press(Qt::Key_F4).Screenshot("labour-search");
    user.Keys("Lay").Press(Qt::Key_Return).TypeCell(kGrid, "Qty", "2").Press(Qt::Key_Down);
    user.Press(Qt::Key_Insert).GoToCell(kGrid, "Item").Press(Qt::Key_F3).Click("Text Item");
    user.TypeCell(kGrid, "Description", "Seal the grout").Screenshot("section-lines");
    // Moves off the text line so that it is stored before the rows are compared.
    user.Press(Qt::SHIFT | Qt::Key_Backtab).Press(Qt::Key_Up);

    // Two Onyx at $80.00 make $160.00 with $16.00 tax, and two of Laying at $40.00 make $80.00
    // with $8.00 tax. The text line has no figures.
    EXPECT_THAT(user.Rows(kGrid),
                ElementsAre(QString("%1|B2|Stock|1|Onyx|$20.00|$20.00|$80.00|2.00|$16.00|$160.00").arg(onyx),
                            QString("%1||Labour Rates|1|Laying|$25.00|$25.00|$40.00|2.00|$8.00|$80.00").arg(laying),
                            "Text Item|||1|Seal the grout|$0.00|$0.00|$0.00|0.00|$0.00|$0.00"));
    // A text line is stored with item type S, the same as stock, though the grid shows it
    // differently.
    EXPECT_THAT(Stored(pmsProjectDetails.ItemType), ElementsAre("S", "L", "S"));
    // The key is project, part, section and line. The labour price of 40 plus a tenth is 44.
    EXPECT_EQ(company.Lookup(pmsProjectDetails.PriceInc, {"TH40", 1, 1, 2}), 44) << "labour's tax";
    user.Click("bClose");
    EXPECT_TRUE(BooksAreInOrder());
}

// Notes and a line still being typed are kept when the window closes.
TEST_F(Sections, ClosingKeepsNotesAndTheLineBeingTyped) {
    AddSection("TH40", 1, 1, "Kitchen");
    OpenPart().Click("bNotes").Type("eNotes", "Under the stairs").Click("OK");
    // The row is never left before the close, so closing has to save it. Three at 50 give the 150
    // checked below.
    StartItem("Slate").TypeCell(kGrid, "Qty", "3").Click("bClose");
    // An empty title means that no window or question is left open.
    EXPECT_EQ(user.Title(), "");
    EXPECT_EQ(company.Lookup(pmsProjectSections.Notes, {"TH40", 1, 1}), "Under the stairs");
    EXPECT_EQ(company.Lookup(pmsProjectDetails.LinePrice, {"TH40", 1, 1, 1}), 150);
}

TEST_F(Sections, SummaryModesAndTheOrderOfTabsAreStored) {
    AddSection("TH40", 1, 1, "Kitchen");
    AddSection("TH40", 1, 2, "Bathroom");
    // The fields are stored as they are filled in: the section is read back while the window is
    // still open.
    OpenPart().Choose("eSummaryType", "Collapsed").Fill("eSSDescription", "All the kitchen").Fill("eSummaryGroup", "3");
    Records kitchen = company.Find(pmsProjectSections, {"TH40", 1, 1});
    EXPECT_EQ(kitchen.Get(pmsProjectSections.SummaryType), "C");
    EXPECT_EQ(kitchen.Get(pmsProjectSections.SummaryDescription), "All the kitchen");
    EXPECT_EQ(kitchen.Get(pmsProjectSections.SummaryGroup), 3);
    // Choosing None also clears what was stored for the summary: the description becomes empty and
    // the group 0.
    user.Choose("eSummaryType", "None");
    EXPECT_FALSE(user.Enabled("eSSDescription"));
    kitchen = company.Find(pmsProjectSections, {"TH40", 1, 1});
    EXPECT_EQ(kitchen.Get(pmsProjectSections.SummaryType), "N");
    EXPECT_EQ(kitchen.Get(pmsProjectSections.SummaryDescription), "");
    EXPECT_EQ(kitchen.Get(pmsProjectSections.SummaryGroup), 0);

    // A line that cannot be saved keeps its tab.
    StartItem("Onyx").TypeCell(kGrid, "Qty", "1");
    auto& tabs = user.Find<QTabBar>("tcLocations");
    user.ClickAt(tabs, tabs.tabRect(1).center()).Dismiss("A Shade must be chosen.");
    EXPECT_EQ(tabs.currentIndex(), 0);
    // With the shade filled in, the same click saves the line and changes the tab. The shade typed
    // as a1 is stored as A1.
    user.TypeCell(kGrid, "Shade", "a1").ClickAt(tabs, tabs.tabRect(1).center());
    EXPECT_EQ(tabs.currentIndex(), 1);
    EXPECT_EQ(company.Lookup(pmsProjectDetails.Shade, {"TH40", 1, 1, 1}), "A1");

    // Dragging a tab changes SectionOrder and leaves the section numbers alone: Bathroom, still
    // section 2, gets order 0 and Kitchen gets 1.
    user.Do([&tabs] { tabs.moveTab(1, 0); });
    user.Click("bClose");
    EXPECT_EQ(company.Lookup(pmsProjectSections.SectionOrder, {"TH40", 1, 2}), 0);
    EXPECT_EQ(company.Lookup(pmsProjectSections.SectionOrder, {"TH40", 1, 1}), 1);
    OpenPart();
    // The window was opened again, so the tab bar has to be found again; the earlier reference
    // belonged to the closed one.
    EXPECT_EQ(user.Find<QTabBar>("tcLocations").tabText(0), "Bathroom");
    user.Click("bClose");
}

TEST_F(Sections, AConvertedSectionIsReadOnlyAndAFailedDeletionSaysSo) {
    AddSection("TH40", 1, 1, "Kitchen");
    AddSection("TH40", 1, 2, "Bathroom");
    AddLine("TH40", 1, 1, Stocked(slate, "A1", 2, 50));
    AddLine("TH40", 1, 2, Stocked(slate, "A1", 1, 50));
    // Converts the first section alone, so one window shows a read-only tab beside one that can
    // still be edited.
    ConvertProjectSections(company, "TH40", {{1, 1}});

    OpenPart();
    EXPECT_FALSE(user.Find<Grid>(kGrid).Editable());
    EXPECT_FALSE(user.Enabled("eSummaryType"));
    EXPECT_FALSE(user.Visible("bDeleteSection"));

    auto& tabs = user.Find<QTabBar>("tcLocations");
    user.ClickAt(tabs, tabs.tabRect(1).center());
    EXPECT_TRUE(user.Find<Grid>(kGrid).Editable());
    std::unique_ptr<Company> elsewhere = OtherWorkstation();
    // Held in an optional so that the lock can be let go at a chosen moment. While another
    // workstation holds this line, the section that contains it cannot be deleted.
    std::optional<Records> lock = elsewhere->Find(pmsProjectDetails, {"TH40", 1, 2, 1});
    lock->Lock();
    user.Click("bDeleteSection")
        .Answer("Are you sure you want to delete this section ?\r\nThis will delete all items within the section.",
                Yes);
    // After the failure both the tab and the line must still be there, so the window and the
    // company agree.
    EXPECT_THAT(user.Message().toStdString(), HasSubstr("The section could not be deleted"));
    user.Dismiss(user.Message());
    EXPECT_EQ(user.Find<QTabBar>("tcLocations").count(), 2);
    EXPECT_TRUE(company.Exists(pmsProjectDetails, {"TH40", 1, 2, 1}));

    // The record goes before the company it was read from. With the lock gone, the same clicks
    // delete the section.
    lock.reset();
    elsewhere.reset();
    user.Click("bDeleteSection")
        .Answer("Are you sure you want to delete this section ?\r\nThis will delete all items within the section.",
                Yes);
    EXPECT_EQ(user.Find<QTabBar>("tcLocations").count(), 1);
    EXPECT_FALSE(company.Exists(pmsProjectSections, {"TH40", 1, 2}));
    user.Click("bClose");
}

// The figures of a line, worked out as every document's are; labour at its own tax and without a discount.
TEST_F(Sections, ALinesAmountsFollowItsPricesTaxAndDiscount) {
    // The first six fields are put into the row and the settings; the last three are the expected
    // amounts.
    struct Case {
        bool withTax;
        const char* summaryType;
        double price, priceInc, discount, defQty;
        double linePrice, lineTax, linePriceInc;
    };
    // Labour gets 20% so that its tax differs from the 10% of the item.
    company.ChangeSettings(System, {{System.GSTLabour, 20.0}});
    // Labour: 2 x 50 = 100, the 15% discount ignored, tax 20, total 120. Stock: 10 x 10 less 10% =
    // 90, tax 9, total 99. In the last case 3.33 x 47.77 less 12.5% rounds to 139.19, its tax to
    // 13.92, and the total is their sum, 153.11; working from 52.55 would give 153.12.
    for (const Case& c : {Case{false, "L", 50, 60, 15, 2, 100, 20, 120}, Case{true, "L", 50, 60, 15, 2, 100, 20, 120},
                          Case{true, "S", 10, 11, 10, 10, 90, 9, 99}, Case{false, "S", 10, 11, 10, 10, 90, 9, 99},
                          Case{false, "G", 47.77, 52.55, 12.5, 3.33, 139.19, 13.92, 153.11}}) {
        SCOPED_TRACE(QString("%1 %2").arg(c.summaryType).arg(c.withTax).toStdString());
        company.ChangeSettings(System, {{System.SystemIsIncGST, c.withTax}});
        const auto& line = pmsProjectDetails;
        // Rows of earlier cases stay in the table, so the count plus one gives a free line number.
        // The item is slate throughout, which leaves SummaryType to make a row labour.
        Records row = company.Insert(line, {{line.ProjectID, QString("TH40")},
                                            {line.LineNo, company.All(line).Count() + 1},
                                            {line.ItemID, slate},
                                            {line.SummaryType, QString(c.summaryType)},
                                            {line.Price, c.price},
                                            {line.PriceInc, c.priceInc},
                                            {line.Discount, c.discount},
                                            {line.DefQty, c.defQty}});
        const LineAmounts amounts = ProjectLineAmounts(company, row, c.withTax);
        EXPECT_EQ(amounts.linePrice, c.linePrice);
        EXPECT_EQ(amounts.lineTax, c.lineTax);
        EXPECT_EQ(amounts.linePriceInc, c.linePriceInc);
    }
}

}  // namespace
}  // namespace kovra
