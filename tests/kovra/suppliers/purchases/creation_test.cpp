#include "fixture.h"
#include "kovra/posting/documents/purchases_from_sales.h"

namespace kovra {
namespace {

using namespace testing_support;
using PurchaseCreation = PurchasesTest;

TEST_F(PurchaseCreation, EachTickedItemIsOrderedOnceOnItsOwnShadeAtCost) {
    const int acme = AddCustomer(company, "Acme Tiling");
    AddShade(company, slate, {"B2", 50});
    const TranKey sale =
        AddOrder(company, acme, {{slate, 6, "A1"}, {onyx, 3}, {slate, 4, "B2"}, TextLine("Laying", 80)},
                 {{Tran.JobNo, "J-9"}, {Tran.ParentTran, 77}});
    Ask(Windows::PurchaseFromDocument, sale);
    // The order's number is only shown: the keyboard starts at the supplier and passes it over.
    EXPECT_EQ(user.Focused(), "eCreditorId");
    user.Press(Qt::SHIFT | Qt::Key_Tab);
    EXPECT_EQ(user.Focused(), "bCancel");
    user.Click("OK");
    user.Dismiss("Please choose a creditor before creating the purchase order.");
    EXPECT_EQ(user.Focused(), "eCreditorId");
    // Each item once, at its first line, with that line's number last.
    EXPECT_THAT(user.Items("lbDetails"), ElementsAre("1\tA1\t\tSlate\t1", "2\tA1\t\tOnyx\t2", "-99\t\t\t\t4"));
    user.Fill("eCreditorId", "terra");
    EXPECT_EQ(user.Text("eCreditorId"), "TERRA IMPORTS");
    user.Screenshot("purchase-creation");
    // Onyx, the second item, stays with the customer's order.
    user.Choose("lbDetails", user.Items("lbDetails").at(0));
    user.Choose("lbDetails", user.Items("lbDetails").at(2)).Click("OK");

    const TranKey order{1, TranKind::PurchaseOrder};
    EXPECT_EQ(user.Title(), "Purchase Orders");
    EXPECT_THAT(LinesShown(user, {"Description", "Shade", "Qty"}), ElementsAre("Slate|NA|10.00", "||1.00"));
    const Records header = company.Find(Tran, order);
    EXPECT_EQ(header.Get(Tran.DebCredId), terra);
    EXPECT_EQ(header.Get(Tran.Reference), QString::number(sale.no));
    EXPECT_EQ(header.Get(Tran.JobNo), "");
    EXPECT_EQ(header.Get(Tran.ParentTran), 0);
    EXPECT_FALSE(header.Get(Tran.FullyPaid));
    EXPECT_EQ(header.Get(Tran.TranTotal), 220);
    EXPECT_EQ(Holding(slate, "NA"), "0 free, 10 on order");
    EXPECT_EQ(Holding(slate, "A1"), "94 free, 0 on order");
}

// What the dialog's progress follows: each item once, when its line is written, in the order of the sale's lines.
TEST_F(PurchaseCreation, EachItemOrderedIsToldOnceInTheOrderOfTheLines) {
    const TranKey sale = AddOrder(company, AddCustomer(company, "Acme Tiling"),
                                  {TextLine("Laying", 80), {slate, 6}, {onyx, 3}, {slate, 4}});
    std::vector<int> told;
    CreatePurchaseFromSale(company, sale, terra, {slate, kTextItem}, [&](int stockId) { told.push_back(stockId); });
    EXPECT_THAT(told, ElementsAre(kTextItem, slate));
}

}  // namespace
}  // namespace kovra
