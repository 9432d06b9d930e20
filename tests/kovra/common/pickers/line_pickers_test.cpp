/*
 * Tests the small windows that help to fill in a line of a document: price, quantity, location and
 * bar code. Each is opened through its Ask function, whose answer lands in an optional of the
 * fixture once the window closes, and stays empty if it was cancelled. The offers are read as
 * text, row by row, and are taken with the function key shown in their last column.
 */
#include "kovra/common/pickers/line_pickers.h"

#include <QTreeWidget>

#include "tests/support/office/office_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;
using testing::ElementsAre;

class LinePickersTest : public OfficeTest {
protected:
    Robot& OpenPrices() {
        return user.Do([this] { amount = AskPrice(office, acme, slate); });
    }
    Robot& OpenQuantities() {
        return user.Do([this] { amount = AskQuantity(office, {slate, "A1"}); });
    }
    // The shade is copied into the call, as the caller's temporary may be gone while the window is
    // still open.
    Robot& OpenLocations(const ShadeKey& shade) {
        return user.Do([this, shade] { location = AskShadeLocation(office, shade); });
    }

    // Makes one string of each row, its cells joined with a bar, so that text, price or quantity
    // and key are compared together.
    QStringList Offers() {
        const auto& list = user.Find<QTreeWidget>("lbMain");
        QStringList offers;
        for (int row = 0; row < list.topLevelItemCount(); ++row) {
            QStringList cells;
            for (int column = 0; column < list.columnCount(); ++column)
                cells << list.topLevelItem(row)->text(column);
            offers << cells.join('|');
        }
        return offers;
    }

    // A wholesale customer, which is why the customer's price equals the wholesale price in the
    // tests below.
    const int acme = AddCustomer(company, "Acme", {{Debtors.DebtorType, "W"}});
    // Ten pieces make a square metre and twelve make a box, so a box covers 12 / 10 = 1.2 m².
    const int slate = AddItem(company, {.description = "Slate", .more = {{Stock.PConv, 10}, {Stock.QtyInBox, 12}}});
    std::optional<double> amount;
    std::optional<int> location;
};

TEST_F(LinePickersTest, APriceIsTakenByItsKeyOrTypedButIsNeverZero) {
    // Naming the second price adds it to the offers. The item has no such price, which gives the
    // test an offer of zero.
    company.ChangeSettings(System, {{System.Price2Label, "Builder"}});
    OpenPrices().Screenshot("price-calculator");
    EXPECT_THAT(Offers(), ElementsAre("Customer's Price|$40.00|F2", "Wholesale Price|$40.00|F3",
                                      "Retail Price|$50.00|F4", "Builder|$0.00|F6"));
    // F6 would take the price of zero, and Enter after it too, but the title shows that the window
    // is still open.
    EXPECT_EQ(user.Press(Qt::Key_F6).Keys("\n").Title(), "Price Calculator");
    user.Press(Qt::Key_F4);
    EXPECT_EQ(amount, 50);

    // With the automatic close off, the key only fills in the price, and what is typed after it
    // takes its place.
    OpenPrices().Check("cbAutoClose", false).Focus("ePrice").Press(Qt::Key_F4).Keys("47.5\n");
    EXPECT_EQ(amount, 47.5);
    // The box is still off in the next window, so F4 does not close it, and pressing the key a
    // second time sets the price back to zero.
    EXPECT_EQ(OpenPrices().Press(Qt::Key_F4, 2).Text("ePrice"), "0.00");
    user.Press(Qt::Key_Escape);
    EXPECT_FALSE(amount);
}

TEST_F(LinePickersTest, PricesFollowTheTaxSettingAndTheUsersRights) {
    company.ChangeSettings(System, {{System.SystemIsIncGST, true}});
    LogOnWithout({Rights.SeeWholesalePrice});
    OpenPrices();
    // The prices now include the tax of 10%: 40 becomes 44 and 50 becomes 55. The wholesale row is
    // gone, but retail keeps F4 and does not move up to F3.
    EXPECT_THAT(Offers(), ElementsAre("Customer's Price|$44.00|F2", "Retail Price|$55.00|F4"));
    user.Press(Qt::Key_Escape);
}

TEST_F(LinePickersTest, AQuantityIsRoundedToBoxesOrPieces) {
    OpenQuantities().Keys("4.55");
    // 4.55 / 1.2 is 3.79 boxes, so 4 or 3 of them, for 4.80 or 3.60 m². 4.55 times 10 is 45.5
    // pieces, so 46 or 45.
    EXPECT_THAT(Offers(), ElementsAre("Boxes Rounded Up|4|(4.80 m²)|F5", "Boxes Rounded Down|3|(3.60 m²)|F6",
                                      "Pieces Rounded Up|46|(4.60 m²)|F7", "Pieces Rounded Down|45|(4.50 m²)|F8"));
    user.Press(Qt::Key_F7);
    EXPECT_EQ(amount, 4.6);
    // 3.6 is exactly three boxes. Rounding up must leave it so, though 3.6 / 1.2 may come out a
    // little off in floating point.
    OpenQuantities().Keys("3.6").Press(Qt::Key_F5);
    EXPECT_EQ(amount, 3.6);
    // Enter takes the quantity as typed, without rounding.
    OpenQuantities().Keys("4.55\n");
    EXPECT_EQ(amount, 4.55);

    company.Find(Stock, {slate}).Update({{Stock.cbFullBoxOnly, true}});
    OpenQuantities().Keys("4.55").Screenshot("quantity-calculator").Keys("\n");
    // For an item sold in full boxes only, Enter rounds up as well: four boxes of 1.2.
    EXPECT_EQ(amount, 4.8);

    company.Find(Stock, {slate}).Update({{Stock.QtyInBox, 0}});
    // The size of the box is set to zero in the item and in its shade, so neither can supply one.
    // The offer then shows zero boxes, and does not divide by it.
    company.Find(Shades, {slate, "A1"}).Update({{Shades.QtyInBox, 0}});
    OpenQuantities().Keys("4.55");
    EXPECT_EQ(Offers().front(), "Boxes Rounded Up|0|(0.00 m²)|F5");
    user.Press(Qt::Key_Escape);
}

TEST_F(LinePickersTest, TheLocationsOfOneShadeAreOfferedAndTheSampleLocationAlways) {
    company.ChangeSettings(System, {{System.UseWarehouse, true}, {System.SampleLocationId, basics.location}});
    // The quote in one name tests that it is handled as text in the query, and the other shade,
    // its first letter alone, that the name is matched as a whole.
    const int marble = AddItem(
        company, {.description = "Marble", .shades = {{"O'K", 40, basics.otherLocation}, {"O", 5, basics.location}}});
    OpenLocations({marble, "O'K"}).Screenshot("location-search");
    EXPECT_THAT(user.Rows("gList"), ElementsAre("Main Warehouse|Bay A|A2|40.00"));
    user.Keys("\n");
    EXPECT_EQ(location, basics.otherLocation);

    OpenLocations({slate, "A1"}).Click("bOK");
    // There is no row to choose here, so OK gives no location.
    EXPECT_FALSE(location);
    OpenLocations({slate, "A1"}).Click("bSample");
    EXPECT_EQ(location, basics.location);
}

TEST_F(LinePickersTest, ALocationMustBeNamedAndABarCodeIsTakenAsScanned) {
    // An empty name is refused and the window stays open for the next line to fill in.
    user.Do([this] { location = AskLocation(office); }).Keys("\n").Dismiss("Please enter a location");
    user.Fill("eLocation", "A2").Screenshot("get-location").Click("OK");
    EXPECT_EQ(location, basics.otherLocation);

    std::optional<QString> code;
    user.Do([&] { code = AskBarCode(office); }).Keys("0093001").Screenshot("bar-code").Keys("\n");
    // The code stays text, so its leading zeros are kept.
    EXPECT_EQ(code, "0093001");
}

}  // namespace
}  // namespace kovra
