/*
 * Walks through the label window page by page: the sheet's measures, the choice of items, then the
 * count and the blanks to skip. OpenOn opens it for the whole stock or for one order and waits for
 * the expected number of items, since a click made sooner would meet an empty list. The tests move
 * with bNext and bBack, and entries made on one page must still hold on the others.
 */
#include "kovra/common/window_keys.h"
#include "reports_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;

class StockLabels : public ReportTest {
protected:
    // Once the items are in the list, which they are only after the window is on screen.
    Robot& OpenOn(const std::optional<TranKey>& order, int items = 2) {
        // The window is opened within Do, but the wait has to be outside it, because the list
        // fills later.
        user.Do([&] { office.Open(Windows::StockLabels, order); });
        return user.WaitUntil([this, items] { return user.Cells("gStock", "Product").size() == items; });
    }

    const int slate = AddItem(company, {.description = "Slate"});
    const int marble = AddItem(company, {.description = "Marble"});
};

TEST_F(StockLabels, TheSheetIsKeptInTheDesignAndOfferedToBeStored) {
    OpenOn({});
    EXPECT_EQ(user.Text("eWidth"), "104.77");
    EXPECT_EQ(user.Text("eHeight"), "36.78");
    EXPECT_EQ(user.Text("eAcross"), "2");
    EXPECT_EQ(user.Text("eLGap"), "0.00");
    EXPECT_FALSE(user.Enabled("bPrint"));
    EXPECT_EQ(user.Click("bNext").Title(), "Stock Labels");  // nothing changed, nothing to store
    // Changed measures put the question of storing them between this page and the next. Closing
    // that box stores nothing there, but the values stay in the open design.
    user.Click("bBack").Fill("eWidth", "64").Fill("eHeight", "34").Fill("eLGap", "4.6").Click("bNext");
    EXPECT_EQ(user.Title(), "Save Report Definition");
    user.CloseBox();
    EXPECT_EQ(user.Click("bBack").Text("eLGap"), "4.60");
    EXPECT_EQ(user.Click("bNext").Title(), "Stock Labels");  // the design has them now
}

TEST_F(StockLabels, LabelsFollowTheBlanksOfAUsedSheet) {
    // The count is set before bAdd, which then puts two labels of each item in the list, sorted by
    // description and not by the order of entry.
    OpenOn({}).Click("bNext").Click("bNext").Fill("eCount", "2").Click("bBack");
    user.Click("bAll").Click("bAdd");
    EXPECT_EQ(user.Cells("gLabels", "Description"), (QStringList{"Marble", "Marble", "Slate", "Slate"}));
    user.Click("bNext").Fill("eSkip", "3");
    const std::string text = Printed();
    EXPECT_THAT(text, Shows("Marble", "RRP $55.00", "PEI Code : "));
    const Printout printout(printers.jobs[0].document);
    // Three used: the first label is the second of the second row.
    const QRectF first = printout.Find(1, "Size : 500 x 500");
    // The first column ends at 104.77 and the first row at 36.78, so a left edge beyond 150 and a
    // top near 40 lie in the second of both.
    EXPECT_GT(first.left(), 150);
    EXPECT_NEAR(first.top(), 40, 1.5);
    EXPECT_THAT(Printed(), Shows("Marble"));  // printing again adds no more blanks
    EXPECT_NEAR(Printout(printers.jobs[0].document).Find(1, "Size : 500 x 500").top(), 40, 1.5);

    user.Click("bBack").Click("bEmpty").Answer("Clear all chosen items?", platform::Reply::Yes);
    EXPECT_TRUE(user.Cells("gLabels", "Description").isEmpty());
}

TEST_F(StockLabels, APurchaseOrderOffersItsItems) {
    const TranKey order =
        AddPurchaseOrder(company, AddSupplier(company, "Quarry"), {{marble, 5}, TextLine("Freight", 9)});
    // One item is expected, as the freight line has no stock behind it.
    OpenOn(order, 1).Click("bNext");
    EXPECT_EQ(user.Cells("gStock", "Description"), QStringList{"Marble"});
    const TranKey empty = AddPurchaseOrder(company, AddSupplier(company, "Kiln"), {TextLine("Freight", 9)});
    // An order of text lines alone offers no items, so the list goes back to the whole stock.
    user.Do([&] { office.Open(Windows::StockLabels, empty); });
    EXPECT_EQ(user.Cells("gStock", "Description").size(), 2);
}

}  // namespace
}  // namespace kovra
