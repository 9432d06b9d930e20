#include "kovra/shell/lists/lists.h"
#include "tests/support/office/office_fixture.h"

namespace testing_support {
namespace {

using namespace kovra;
using testing::ElementsAre;

class CodeLists : public OfficeTest {
protected:
    CodeLists() { RegisterLists(registry); }
};

TEST_F(CodeLists, ACodeIsAddedChangedAndDeleted) {
    Run("fManCodes").Click("bNew").Click("OK").Dismiss("A manufacturer description must be entered.");
    user.Fill("Description", "Alpine Stone").Fill("Short Code", "alp").Screenshot("manufacturer").Click("OK");
    EXPECT_EQ(user.Cell("gList", "Short Code"), "ALP");

    user.Screenshot("manufacturers").Press(Qt::Key_Return).Fill("Description", "Zenith").Click("OK");
    EXPECT_THAT(user.Cells("gList", "Description"), ElementsAre("Terra Ceramics", "Zenith"));

    user.Click("bDelete").Answer("Are you sure you want to delete the manufacturer \"Zenith\" ?", Yes);
    EXPECT_THAT(user.Cells("gList", "Description"), ElementsAre("Terra Ceramics"));
}

}  // namespace
}  // namespace testing_support
