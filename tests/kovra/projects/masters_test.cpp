/*
 * Checks through the windows for labour rates and summary types that an entry used by a project
 * line cannot be deleted, while an unused one can.
 */
#include "kovra/projects/projects.h"
#include "tests/support/office/office_fixture.h"

namespace testing_support {
namespace {

using namespace kovra;
using testing::ElementsAre;

class ProjectMasters : public OfficeTest {
protected:
    ProjectMasters() { RegisterProjectWindows(registry); }
};

TEST_F(ProjectMasters, RatesAndTypesThatAProjectsLinesUseStay) {
    Run("fpmsLabourRates").Click("bNew").Fill("Description", "Laying").Choose("eRateUnit", "m²");
    user.Screenshot("labour-rate").Click("OK");
    const int laying = company.All(pmsLabourRates).Get(pmsLabourRates.LabourRateId);
    // One line blocks both deletions: ItemType and ItemID point to the rate, SummaryType to the
    // type. It needs no project of its own.
    company.Insert(
        pmsProjectDetails,
        {{pmsProjectDetails.ItemType, "L"}, {pmsProjectDetails.ItemID, laying}, {pmsProjectDetails.SummaryType, "L"}});
    user.Click("bDelete").Dismiss("This labour rate is in use and cannot be deleted.");

    Run("fpmsSummaryTypes").Keys("lab").Click("bDelete").Dismiss("This summary type is in use and cannot be deleted.");
    // Of the typed "-X1" the code keeps just X. The saved type stays selected, so the next delete
    // applies to it.
    user.Click("bNew").Keys("-X1").Fill("Description", "Extras").Screenshot("summary-type").Click("OK");
    EXPECT_THAT(user.Rows("gList"), ElementsAre("X|Extras", "L|Labour Rates", "S|Stock"));
    user.Click("bDelete").Answer("Are you sure you want to delete the summary type \"Extras\" ?", Yes);
    EXPECT_FALSE(company.Exists(pmsSummaryTypes, {"X"}));
}

}  // namespace
}  // namespace testing_support
