/*
 * Drives the project editor and the windows around it through the scripted `user`, then compares
 * what they show with what `company` has stored. The constructor stores one project with two parts
 * of the same name and three lines in the second, and the amounts expected later follow from those
 * lines. Messages and questions have to be dismissed or answered as they come up, since the
 * fixture's TearDown fails on one left open. Where a deletion has to fail, a second workstation
 * holds a lock on a row it needs.
 */
#include <QSplitter>

#include "fixture.h"

namespace kovra {
namespace {

class Editor : public ProjectTest {
protected:
    Editor() {
        AddProject("TH40");
        AddPart("TH40", 1, "Block A");
        // The same name as part 1, so that choosing a part by its name is ambiguous.
        AddPart("TH40", 2, "Block A");
        AddSection("TH40", 2, 1, "Kitchen");
        AddLine("TH40", 2, 1, Stocked(slate, "A1", 2, 50));
        // The labour line carries slate's number as its ItemID, so the number alone does not tell
        // it from a stock line; its types do.
        AddLine("TH40", 2, 1, Labour(1) + Changes{{pmsProjectDetails.ItemID, slate}});
        // No summary type X is stored, so this line belongs to none of the summary's rows.
        AddLine("TH40", 2, 1, Stocked(onyx, "A1", 1, 80) + Changes{{pmsProjectDetails.SummaryType, QString("X")}});
    }
};

TEST_F(Editor, ANewProjectNeedsAnIdAndADescriptionAndStartsItsVariations) {
    Ask(Windows::ProjectRecord, "NEW1");
    EXPECT_EQ(user.Text("eProjectID"), "NEW1") << "an id that is not stored starts a project of that id";
    // With the id already given, typing starts at the description; without one, it starts at the
    // id.
    EXPECT_EQ(user.Focused(), "eDescription");
    user.Click("Cancel");
    Ask(Windows::ProjectRecord, "");
    EXPECT_EQ(user.Focused(), "eProjectID");
    user.Click("OK").Dismiss("A project id must be entered.");
    EXPECT_EQ(user.Focused(), "eProjectID");
    user.Fill("eProjectID", "th41").Click("OK").Dismiss("A project description must be entered.");
    EXPECT_EQ(user.Focused(), "eDescription");
    // The details button makes the same check as OK, so the details cannot be opened for a project
    // without a description.
    user.Click("bDetails");
    EXPECT_EQ(user.Message(), "A project description must be entered.");
    user.Dismiss(user.Message()).Fill("eDescription", "Units").Click("bDetails").Fill("eAddress1", "5 Hill St");
    // This OK closes the details alone; the project is saved by the editor's own OK below.
    user.Screenshot("project-details").Click("OK");
    EXPECT_EQ(user.Text("eStatus"), "Current");
    user.Click("OK");
    // The id was typed as th41 and is found as TH41.
    EXPECT_EQ(company.Lookup(pmsProjects.Address1, {"TH41"}), "5 Hill St");
    // Nothing in the test adds a variation: saving a new project creates number 1 and makes it the
    // default.
    EXPECT_EQ(company.Lookup(pmsProjectVariations.Description, {"TH41", 1}), "Original Project Details");
    EXPECT_TRUE(company.Lookup(pmsProjectVariations.DefaultV, {"TH41", 1}));
}

TEST_F(Editor, TheSummaryCountsEachLineUnderItsTypeAndTheTotalCountsThemAll) {
    Ask(Windows::ProjectRecord, "TH40");
    EXPECT_TRUE(user.Find<QLineEdit>("eProjectID").isReadOnly()) << "a stored project keeps its id";
    // The amounts include tax: 2 x 50 is 100 and shows as 110, and 1 x 40 shows as 44. The onyx
    // line of 80 adds 88 to the total, hence 242.
    EXPECT_THAT(user.Rows("gSummary"), ElementsAre("Stock Items Summary|$110.00", "Grout Summary|$0.00",
                                                   "Adhesives Summary|$0.00", "Labour Rates Summary|$44.00"));
    EXPECT_EQ(user.Text("lTotal"), "$242.00") << "the line of type X counts in the total alone";
    user.Choose("eViewItems", "Labour Rate Items");
    EXPECT_THAT(user.Rows("gSDetail"), ElementsAre("Laying|$44.00|1.00|$44.00"));
    // Part 1 has no lines and part 2 has them all, so an empty list shows which "Block A" was
    // taken.
    user.Choose("eViewPart", "Block A").Choose("eViewItems", "All Summary Items");
    EXPECT_THAT(user.Rows("gSDetail"), IsEmpty()) << "of two parts of one name, the first";
    user.Screenshot("project-summary").Click("OK");
    // The fixture leaves the project's totals unset; the editor's OK stores them, 220 before tax
    // and 22 of tax.
    EXPECT_EQ(company.Lookup(pmsProjects.TranTotal, {"TH40"}), 220);
    EXPECT_EQ(company.Lookup(pmsProjects.TaxTotal, {"TH40"}), 22);
}

// The summary's splitter keeps its upper pane's height under the name that stored layouts use.
TEST_F(Editor, TheSummarySplitterKeepsItsPosition) {
    // The position must be stored before the window opens, because it is applied on opening.
    UserSettings().WriteInteger("fpmsProjectsMnt", "summSplitter_Position", 180);
    Ask(Windows::ProjectRecord, "TH40");
    auto& splitter = user.Find<QSplitter>("summSplitter");
    EXPECT_EQ(splitter.sizes().value(0), 180);
    const int whole = splitter.sizes().value(0) + splitter.sizes().value(1);
    // QSplitter shares out any surplus or shortage among its panes, so the two sizes must add up
    // to the present whole for the upper one to become exactly 190.
    splitter.setSizes({190, whole - 190});
    user.Click("OK");
    EXPECT_EQ(UserSettings().ReadInteger("fpmsProjectsMnt", "summSplitter_Position"), 190);
}

TEST_F(Editor, PartsHaveOneMainPartAndAFailedDeletionSaysSo) {
    Ask(Windows::ProjectRecord, "TH40").Choose("pcProjects", "Project Parts");
    // A refused save keeps the form open, and the next line goes on filling it in.
    user.Click("bNew").Click("bSave").Dismiss("A part number must be entered.");
    user.Fill("ePartNo", "3").Fill("ePartDesc", "Block C").Check("cbMain").Click("bSave");
    EXPECT_THAT(user.Rows("gParts"), ElementsAre("1|Block A|N", "2|Block A|N", "3|Block C|Y"));
    user.ClickRow("gParts", "1");
    // Ticking the main part on part 1 must take the mark from part 3, which had it.
    user.Click("bEdit").Check("cbMain").Click("bSave");
    EXPECT_EQ(company.Lookup(pmsProjectParts.MainPart, {"TH40", 1}), "Y");
    EXPECT_EQ(company.Lookup(pmsProjectParts.MainPart, {"TH40", 3}), "N");

    std::unique_ptr<Company> elsewhere = OtherWorkstation();
    // One locked line, two levels below the part, is enough to stop the deletion. The lock sits in
    // an optional so that it can be released in mid-test.
    std::optional<Records> lock = elsewhere->Find(pmsProjectDetails, {"TH40", 2, 1, 1});
    lock->Lock();
    user.ClickRow("gParts", "2").Click("bDelete");
    const QString question =
        "Are you sure you want to delete this part ?\r\nThis will delete all sections and items within the part.";
    user.Answer(question, Yes);
    EXPECT_THAT(user.Message().toStdString(), HasSubstr("The part could not be deleted"));
    user.Dismiss(user.Message());
    // The section is still there, so the failed deletion did not leave the part half emptied.
    EXPECT_TRUE(company.Exists(pmsProjectSections, {"TH40", 2, 1}));

    // The row is let go before the company it was read from.
    lock.reset();
    elsewhere.reset();
    user.ClickRow("gParts", "2").Click("bDelete").Answer(question, Yes);
    EXPECT_FALSE(company.Exists(pmsProjectParts, {"TH40", 2}));
    // The key stops at the part number, so this asks whether the part has any line left.
    EXPECT_FALSE(company.Exists(pmsProjectDetails, {"TH40", 2}));
    user.Click("OK");
}

TEST_F(Editor, TheCustomerOfAStoredProjectChangesOnlyWithTheRight) {
    const int other = AddCustomer(company, "Bay Builders");
    LogOnWithout({Rights.ChangeOrderCustomer});
    // "Bay" is enough to pick Bay Builders. Without the right, the choice is refused and the field
    // goes back to Acme.
    Ask(Windows::ProjectRecord, "TH40").Fill("eDebtorId", "Bay");
    user.Dismiss("You do not have permission to alter the customer on projects.");
    EXPECT_EQ(user.Text("eDebtorId"), "Acme");
    user.Click("Cancel");
    Ask(Windows::ProjectRecord, "NEW").Fill("eDescription", "Other").Fill("eDebtorId", "Bay").Click("OK");
    EXPECT_EQ(company.Lookup(pmsProjects.DebtorId, {"NEW"}), other) << "a new project takes any customer";
}

TEST_F(Editor, AVariationInUseElsewhereCanGoAndTheDefaultMoves) {
    AddProject("OTHER");
    AddVariation("OTHER", 2, "Extras");
    AddVariation("TH40", 2, "Changes");
    // The line uses variation 2 of OTHER. Variation numbers repeat from project to project, so a
    // search for use by number alone would wrongly block the deletion of TH40's variation 2.
    AddLine("OTHER", 1, 1, Stocked(slate, "A1", 1, 50) + Changes{{pmsProjectDetails.VariationNo, 2}});

    Ask(Windows::ProjectVariations, "TH40");
    EXPECT_EQ(user.Title(), "Project Variations for : TH40");
    // The constructor's lines carry variation 1, so this one is in use and stays.
    user.ClickRow("gCodesView", "Original Project Details").Click("bDelete");
    user.Dismiss("This variation number is in use and cannot be deleted.");
    user.ClickRow("gCodesView", "Changes").Click("bDelete");
    user.Answer("Are you sure you want to delete the variation \"Changes\" ?", Yes);
    EXPECT_FALSE(company.Exists(pmsProjectVariations, {"TH40", 2})) << "project OTHER's variation 2 is another";
    EXPECT_THAT(user.Cells("gCodesView", "Description"), ElementsAre("Original Project Details"));

    user.Click("bNew").Click("OK").Dismiss("A variation description must be entered.");
    user.Fill("eDescription", "Late changes").Click("OK").Dismiss("A variation date must be entered.");
    user.Fill("eVarDate", "8/3/2024").Check("cbDefault").Click("OK");
    user.Click("Close");
    // Number 2 was freed by the deletion above, and 1 is the last that remains, so the new
    // variation becomes 2. As the new default it takes the mark from variation 1.
    EXPECT_EQ(GetProjVariationDefault(company, "TH40"), 2) << "numbered after the last";
    EXPECT_FALSE(company.Lookup(pmsProjectVariations.DefaultV, {"TH40", 1}));
    EXPECT_TRUE(company.Lookup(pmsProjectVariations.DefaultV, {"OTHER", 1})) << "another project's stays";
}

TEST_F(Editor, TheStatusMovesByTheDialogAndByTheList) {
    Ask(Windows::ProjectStatus, "TH40").Screenshot("project-status");
    EXPECT_EQ(user.Text("Current Status"), "Current");
    // Cancel must drop the choice, so the stored status stays C.
    user.Choose("rgStatus", "Quote").Click("Cancel");
    EXPECT_EQ(company.Lookup(pmsProjects.Status, {"TH40"}), "C");
    Ask(Windows::ProjectStatus, "TH40").Choose("rgStatus", "Completed").Click("OK");
    EXPECT_EQ(company.Lookup(pmsProjects.Status, {"TH40"}), "F");

    AddProject("TH41");
    Run("fpmsProjects").Choose("eView", "Completed");
    EXPECT_THAT(user.Cells("gCodesView", "Project ID"), ElementsAre("TH40"));
    // The delete button marks the project as unsuccessful and keeps its row, so it still shows
    // under "All".
    user.Choose("eView", "All").ClickRow("gCodesView", "TH41").Click("bDelete");
    user.Answer("Are you sure you want to mark the project \"TH41\" as unsuccessful ?", Yes);
    EXPECT_EQ(company.Lookup(pmsProjects.Status, {"TH41"}), "U");
    EXPECT_THAT(user.Cells("gCodesView", "Status"), ElementsAre("Completed", "Unsuccessful"));
    EXPECT_TRUE(company.Exists(pmsProjectParts, {"TH40", 1})) << "nothing is deleted";
}

// A clerk moves between the pages by Ctrl+Tab and reaches every button by its letter; a part being typed is saved, or
// the page stays with the reason.
TEST_F(Editor, CtrlTabTurnsThePagesAndKeepsThePartBeingTyped) {
    const QString question = "You are currently editing a part. Save now ?";
    // The description lies outside the pages, so turning the page leaves the focus where it was.
    Ask(Windows::ProjectRecord, "TH40").Focus("eDescription").Press(Qt::CTRL | Qt::Key_Tab);
    EXPECT_EQ(user.Text("pcProjects"), "Project Parts") << "from the header";
    EXPECT_EQ(user.Focused(), "eDescription");
    // The Tab passes over the part number and leaves it empty, so the save that follows must be
    // refused.
    user.Press(Qt::ALT | Qt::Key_N).Press(Qt::Key_Tab).Keys("Block C\tBy the lift");
    EXPECT_EQ(user.Focused(), "ePartNotes");
    user.Press(Qt::CTRL | Qt::Key_Tab).Answer(question, Yes).Dismiss("A part number must be entered.");
    EXPECT_EQ(user.Text("pcProjects"), "Project Parts") << "the save was refused";
    EXPECT_EQ(user.Focused(), "ePartNo");

    // Qt reports Shift+Tab as Key_Backtab, so the backward turn is sent under that key.
    user.Keys("3").Focus("ePartNotes").Press(Qt::CTRL | Qt::SHIFT | Qt::Key_Backtab).Answer(question, Yes);
    EXPECT_EQ(user.Text("pcProjects"), "Summary");
    // The focus was inside the page that went away, so it moves to a field of the new page.
    EXPECT_EQ(user.Focused(), "eViewPart");
    // The list of parts was read again after the save, so it has Block C.
    EXPECT_THAT(user.Items("eViewPart"), ElementsAre("Complete Project", "Block A", "Block A", "Block C"));
    EXPECT_EQ(user.Text("eViewPart"), "Complete Project");
    EXPECT_EQ(company.Lookup(pmsProjectParts.Notes, {"TH40", 3}), "By the lift");

    user.Press(Qt::CTRL | Qt::Key_Tab);
    EXPECT_EQ(user.Focused(), "gParts");
    // Editing starts at the description, not at the part number as for a new part.
    user.Press(Qt::ALT | Qt::Key_E).Keys("Block D");
    EXPECT_EQ(user.Focused(), "ePartDesc");
    // No drops the typed "Block D" and lets the page turn, so the next Ctrl+Tab comes back without
    // a question.
    user.Press(Qt::CTRL | Qt::Key_Tab).Answer(question, No);
    user.Press(Qt::CTRL | Qt::Key_Tab);
    EXPECT_THAT(user.Rows("gParts"), ElementsAre("1|Block A|N", "2|Block A|N", "3|Block C|N")) << "the clerk said No";
    user.Press(Qt::ALT | Qt::Key_N).Keys("4\tBlock D").Press(Qt::ALT | Qt::Key_A);
    EXPECT_EQ(user.Focused(), "bNew");
    EXPECT_EQ(company.Lookup(pmsProjectParts.Description, {"TH40", 4}), "Block D");

    user.Screenshot("project-parts-by-key").Press(Qt::ALT | Qt::Key_D);
    EXPECT_EQ(user.Title(), "Project Details");
    user.Click("Cancel").Press(Qt::ALT | Qt::Key_V);
    EXPECT_EQ(user.Title(), "Project Variations for : TH40");
    user.Click("Close").Press(Qt::ALT | Qt::Key_T);
    EXPECT_EQ(user.Text("Current Status"), "Current");
    user.Click("Cancel").Click("OK");
}

// A Ctrl+Tab held down repeats into the question that the first one asked, which is not asked again over itself.
TEST_F(Editor, CtrlTabRepeatedIntoTheQuestionAsksItOnce) {
    const QString question = "You are currently editing a part. Save now ?";
    // The new part has a number and no description, which is enough to save it.
    Ask(Windows::ProjectRecord, "TH40").Press(Qt::CTRL | Qt::Key_Tab).Press(Qt::ALT | Qt::Key_N).Keys("3");
    user.Press(Qt::CTRL | Qt::Key_Tab);
    EXPECT_EQ(user.Message(), question);
    // Two more presses arrive while the question is open. One answer must settle it, so an empty
    // message afterwards shows that no second question lay beneath.
    user.Press(Qt::CTRL | Qt::Key_Tab, 2).Answer(question, Yes);
    EXPECT_EQ(user.Message(), "");
    EXPECT_EQ(user.Text("pcProjects"), "Summary");
    // The last entry is the new part, listed under its empty description.
    EXPECT_THAT(user.Items("eViewPart"), ElementsAre("Complete Project", "Block A", "Block A", ""));
    user.Click("OK");
    EXPECT_TRUE(company.Exists(pmsProjectParts, {"TH40", 3}));
}

}  // namespace
}  // namespace kovra
