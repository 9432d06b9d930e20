/*
 * Shows a small grid grouped by unit with an average under the quantities, then folds and unfolds
 * its groups. The lines read before folding are compared with those after unfolding, so nothing
 * may be lost on the way.
 */
#include <gmock/gmock.h>

#include "platform/dataset/memory_dataset.h"
#include "platform/forms/forms.h"
#include "platform/forms/grid/grid.h"
#include "tests/support/robot/robot.h"

namespace platform {
namespace {

using testing::ElementsAre;

constexpr Column<QString> Unit{"Unit"};
constexpr Column<double> Qty{"Qty"};

struct Quantities : Window {
    Quantities() : Window("fQuantities", "Quantities") {
        // The average is taken over the rows: 11 / 3 = 3.67, where the mean of the group averages
        // 3 and 5 would be 4.
        for (const auto& [unit, qty] : {std::pair{"M", 2.0}, {"M", 4.0}, {"P", 5.0}})
            rows.AppendRecord({unit, qty});
        rows.First();
        cQty.SetSummary(Summary::Average);
        grid.GroupBy({&cUnit});
        Stack{grid}.AttachTo(this);
    }

    MemoryDataset rows{Unit, Qty};
    Grid grid{"grid", rows};
    GridColumn& cUnit = grid.Add(Unit);
    GridColumn& cQty = grid.Add(Qty).SetFormat(kTwoDecimals);
};

TEST(GridSummaries, AnAverageIsOfTheRowsAndAllGroupsFoldAndUnfoldTogether) {
    testing_support::Robot user;
    Quantities window;
    user.Show(window);
    EXPECT_EQ(window.grid.FooterText(window.cQty), "3.67");
    const auto lines = user.Cells("grid", "Qty");

    // A folded group keeps its footer.
    window.grid.FoldGroups(true);
    EXPECT_THAT(user.Cells("grid", "Qty"), ElementsAre("Unit: M", "3.00", "Unit: P", "5.00"));
    window.grid.FoldGroups(false);
    EXPECT_EQ(user.Cells("grid", "Qty"), lines);
}

}  // namespace
}  // namespace platform
