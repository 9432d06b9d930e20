/*
 * Opens the pallet label dialog on a fixed address, switches to the delivery address and back,
 * then checks the printed text and the page size. The printers are a member of the fixture, so
 * they are in place before the dialog opens.
 */
#include "fixture.h"
#include "tests/support/paper/printout.h"

namespace kovra {
namespace {

class PalletLabelsTest : public StockTest {
protected:
    PalletLabelArgs args{.addressee = {.attention = "Pat Smith",
                                       .company = "Acme Tiles",
                                       .address1 = "1 Quarry Road",
                                       .address2 = "Stonehaven 3000"},
                         .delivery = "Dock 4, Harbour Street"};
    FakePrinters printers;
};

TEST_F(PalletLabelsTest, TheLabelPrintsWhatTheBoxesHoldAsItStands) {
    Ask(Windows::PalletLabels, args).Screenshot("pallet-labels");
    EXPECT_EQ(user.Text("eAttention"), "Attn : Pat Smith");
    EXPECT_EQ(user.Focused(), "eAttention");
    user.Click("sbDelivery");
    EXPECT_EQ(user.Text("eAddress1"), "Dock 4, Harbour Street");
    // The same button goes both ways, so the second click has to bring the address lines back for
    // the print below.
    user.Click("sbDelivery");
    EXPECT_EQ(user.Text("eAddress1"), "1 Quarry Road");

    // Brackets that the user types are text, not part of the design.
    user.Type("eCompany", "Acme [Page#] Tiles").Click("bPrint");
    ASSERT_EQ(printers.jobs.size(), 1);
    const std::string printed = printers.jobs[0].Text();
    EXPECT_THAT(printed, testing::HasSubstr("Acme [Page#] Tiles"));
    EXPECT_THAT(printed, testing::HasSubstr("Stonehaven 3000"));
    EXPECT_THAT(printed, testing::HasSubstr("Contact :"));
    // 297 x 210 mm is A4 lying on its side.
    const QSizeF page = Printout(printers.jobs[0].document).PageSize(1);
    EXPECT_NEAR(page.width(), 297, 0.1);
    EXPECT_NEAR(page.height(), 210, 0.1);
}

}  // namespace
}  // namespace kovra
