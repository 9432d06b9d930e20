/*
 * Exercises the branch, text item template and delivery address lists through the simulated user,
 * checking both what the grids show and what the company stores. As the lists are registered by
 * the fixture, a test only has to add the rows it needs before running a window.
 */
#include "kovra/shell/lists/lists.h"
#include "tests/support/office/office_fixture.h"

namespace testing_support {
namespace {

using namespace kovra;
using testing::ElementsAre;

class MasterLists : public OfficeTest {
protected:
    MasterLists() { RegisterLists(registry); }
};

TEST_F(MasterLists, ADialogClosesOnlyBySavingOrCancelling) {
    AddCustomer(company, "Acme");
    Run("fBranch").Click("bDelete").Dismiss("This branch is in use and cannot be deleted.");
    user.Click("bNew").Screenshot("branch").Click("OK").Dismiss("A branch name must be entered.");
    // The close box does not close the dialog: it is still there, and the next keys go into its
    // name field.
    EXPECT_EQ(user.CloseBox().Title(), "Branch Code Maintenance");
    user.Keys("North").Press(Qt::Key_Return).Click("bNew").Fill("Name", "South").Click("Cancel");
    // South is missing because Cancel discards the record.
    EXPECT_THAT(user.Cells("gList", "Name"), ElementsAre("Head Office", "North"));

    Run("fTextItemTemplates").Click("bNew").Fill("Description", "Cutting").Screenshot("template").Click("OK");
    user.Dismiss("A text item template must be entered.").Keys("Cut to size").Click("OK");
    EXPECT_EQ(company.All(TextItemTemplates).Get(TextItemTemplates.TextItem), "Cut to size");
}

TEST_F(MasterLists, ABranchTakesItsShortCodeInCapitalsAndALogo) {
    Run("fBranch").Click("bNew").Fill("Name", "North").Fill("Short Code", "nt").Check("Main Branch");
    EXPECT_TRUE(user.Visible("eLogo"));
    EXPECT_TRUE(user.Enabled("bLoad"));
    user.Click("OK");
    EXPECT_THAT(user.Rows("gList"), testing::Contains("North|NT|[x]"));
}

TEST_F(MasterLists, ADeliveryAddressIsEditedAndDeleted) {
    // The row is inserted directly, as the window has no button for a new one. The customer's id
    // in DebCredId is what lets the list show Acme.
    company.Insert(DelAddress, {{DelAddress.DAddressId, 1},
                                {DelAddress.DebCredId, AddCustomer(company, "Acme")},
                                {DelAddress.DAddress, "1 Kiln Road"}});
    Run("fDelAddress").Press(Qt::Key_Return).Fill("Delivery Address", "2 Kiln Road").Screenshot("address").Click("OK");
    EXPECT_THAT(user.Rows("gList"), ElementsAre("Acme|2 Kiln Road|[x]"));
    EXPECT_FALSE(user.Visible("bNew")) << "The documents make its rows";
    user.Click("bDelete").Answer("Are you sure you want to delete the selected delivery address?", Yes);
    // The result converts to false once no row is left.
    EXPECT_FALSE(company.All(DelAddress));
}

}  // namespace
}  // namespace testing_support
