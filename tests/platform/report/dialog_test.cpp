/*
 * Prepares a report whose first design page is a dialog, lets a robot answer it, and checks what
 * the following page prints. The fixture builds the design, and the expressions on its second page
 * read the controls by name. Run hands Prepare to the robot, plays the answers given by the test
 * and leaves the result in printed, which is only renewed when the dialog was not cancelled.
 */
#include "platform/report/design/stored_form.h"
#include "tests/support/paper/sales_fixture.h"
#include "tests/support/robot/robot.h"

namespace platform::report {
namespace {

Item Control(ControlKind kind, const QString& name, QRectF box, const QString& text = {}) {
    return {.kind = ItemKind::Control, .name = name, .box = box, .text = text, .control = kind};
}

// Asks for a note, whether it is urgent and whose copy it is; the report prints what was given.
class Dialogs : public testing::Test {
protected:
    Dialogs() {
        Item urgent = Control(ControlKind::CheckBox, "cbUrgent", {5, 14, 40, 6}, "Urgent");
        Item copy = Control(ControlKind::DropDown, "eCopy", {5, 22, 40, 7}, "Customer");
        // One choice stands on each line. The item's text "Customer" is the choice shown at first,
        // so an untouched list prints Customer.
        copy.choices = "Customer\nOffice\n";
        Item cancel = Control(ControlKind::Button, "bStop", {50, 2, 25, 8}, "Cancel");
        cancel.cancels = true;
        // The buttons stand in a band of their own, beneath the first.
        Page ask{.name = "Ask",
                 .dialog = true,
                 .bands = {{.kind = BandKind::Title,
                            .height = 30,
                            .items = {Control(ControlKind::Label, "lNote", {5, 0, 40, 5}, "Note for the invoice"),
                                      Control(ControlKind::Edit, "eNote", {5, 6, 70, 7}), urgent, copy}},
                           {.kind = BandKind::Summary,
                            .items = {Control(ControlKind::Button, "bGo", {20, 2, 25, 8}, "&Print"), cancel}}}};
        Item note{.box = {0, 0, 150, 6}, .text = "[eNote] / [eCopy] / [eNote.toUpperCase()]"};
        Item flag{.box = {0, 6, 40, 6}, .text = "URGENT", .printIf = "cbUrgent"};
        Page print{.bands = {{.kind = BandKind::Title, .height = 12, .items = {note, flag}}}};
        design = {.pages = {ask, print}};
    }

    // Prepares the report while the user answers; false when it was cancelled.
    bool Run(Report& report, const std::function<void()>& answer) {
        bool aborted = false;
        user.Do([&] {
            try {
                printed = report.Prepare();
            } catch (const Abort&) {
                // An abort skips the assignment above, so printed keeps the document of the run
                // before.
                aborted = true;
            }
        });
        // The answers must end the dialog, since aborted is read straight afterwards and the
        // lambda refers to this local variable.
        answer();
        return !aborted;
    }

    Design design;
    Document printed;
    testing_support::Robot user;
};

TEST_F(Dialogs, AskBeforeTheReportAndTheExpressionsReadTheAnswers) {
    Report report("Invoice", design);
    ASSERT_TRUE(Run(report, [&] {
        EXPECT_EQ(user.Title(), "Invoice");
        EXPECT_EQ(user.Text("lNote"), "Note for the invoice");
        EXPECT_EQ(user.Focused(), "eNote");
        // Within their bands bGo stands at 2 and eCopy at 22, so this holds only if the second
        // band is moved down by the height of the first, 30.
        EXPECT_GT(user.Find<QWidget>("bGo").y(), user.Find<QWidget>("eCopy").geometry().bottom());
        user.Screenshot("report-dialog").Type("eNote", "Leave at the back").Check("cbUrgent");
        user.Choose("eCopy", "Office").Click("bGo");
    }));
    const std::string text = Printout(printed).Text();
    EXPECT_EQ(Printout(printed).PageCount(), 1) << "the dialog page is not printed";
    EXPECT_THAT(text, HasSubstr("Leave at the back / Office / LEAVE AT THE BACK"));
    EXPECT_THAT(text, HasSubstr("URGENT"));

    // Preparing again, as a preview does after its page setup, keeps the answers.
    EXPECT_EQ(Printout(report.Prepare()).Text(), text);

    // The Prepare above ran with nobody to answer, so it cannot have asked. Forgetting the answers
    // makes the next run open the dialog again.
    report.ForgetAnswers();
    ASSERT_TRUE(Run(report, [&] {
        EXPECT_EQ(user.Text("eNote"), "") << "each run starts from the design";
        // Return does the work of bGo. Nothing was filled in, so the box is unticked and the copy
        // is the design's Customer.
        user.Press(Qt::Key_Return);
    }));
    EXPECT_THAT(Printout(printed).Text(), Not(HasSubstr("URGENT")));
    EXPECT_THAT(Printout(printed).Text(), HasSubstr("/ Customer /"));
}

TEST_F(Dialogs, CancelPrintsNothing) {
    Report report("Invoice", design);
    EXPECT_FALSE(Run(report, [&] { user.Click("bStop"); }));
    EXPECT_FALSE(Run(report, [&] { user.Press(Qt::Key_Escape); }));

    // A page without buttons of its own gets OK and Cancel.
    std::erase_if(design.pages[0].bands[1].items, [](const Item& item) { return item.control == ControlKind::Button; });
    // bands[1] is the button band, empty by now; the report has to be given the changed design
    // before it runs again.
    report.SetDesign(design);
    EXPECT_FALSE(Run(report, [&] { user.Click("bCancel"); }));
    EXPECT_TRUE(Run(report, [&] { user.Type("eNote", "Ring first").Click("bOK"); }));
    EXPECT_THAT(Printout(printed).Text(), HasSubstr("Ring first"));
}

TEST_F(Dialogs, KeepTheirControlsInTheStoredForm) {
    EXPECT_TRUE(FromJson(ToJson(design)) == design);
}

}  // namespace
}  // namespace platform::report
