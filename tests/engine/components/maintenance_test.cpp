#include "shop_test.h"

namespace dovudu {
namespace {

using Maintenance = ShopTest;

TEST_P(Maintenance, IndexesComeAndGoWhileTheTableIsOpen) {
    stock.Close();
    stock.SetExclusive(true);
    stock.SetIndexName("ByBay");
    stock.Open();
    stock.AddIndex({"Down", "Name", ixDescending});
    stock.DeleteIndex("ByName");
    EXPECT_EQ(Names(stock), "Cork Jute Oak Slate Sisal");
    stock.SetIndexName("Down");
    EXPECT_EQ(Names(stock), "Slate Sisal Oak Jute Cork");
    stock.DeleteIndex("down");
    EXPECT_EQ(stock.IndexName(), "");
    EXPECT_EQ(stock.GetIndexNames(), QStringList{"ByBay"});
    EXPECT_FALSE(stock.IsEmpty());
    stock.EmptyTable();
    EXPECT_TRUE(stock.IsEmpty());
}

INSTANTIATE_TEST_SUITE_P(, Maintenance, testing_support::kEveryLink, testing_support::LinkName);

}  // namespace
}  // namespace dovudu
