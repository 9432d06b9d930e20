/*
 * Checks the supplier enquiry windows against one known account: a purchase order for $220.00 of
 * which $120.00 has been paid. The fixture's constructor finalises the order and then pays part of
 * it, and the tests open windows through the robot and compare the rows and totals shown with
 * those two documents. The last test adds two more orders of its own. After every test the
 * teardown checks that no message was left on screen and that the books still agree.
 */
#include "kovra/posting/finalising/finalise_purchases.h"
#include "kovra/suppliers/suppliers.h"
#include "tests/support/office/office_fixture.h"
#include "tests/support/paper/printout.h"

namespace kovra {
namespace {

using namespace testing_support;
using testing::ElementsAre;
using testing::HasSubstr;

// A supplier who has been paid part of a finalised purchase order.
class SupplierEnquiries : public OfficeTest {
protected:
    // The supplier and the item already exist here, because member initialisers run before this
    // body. The settings come before the postings, so that they are in force when the order is
    // finalised, and the order comes before the payment that is made against it.
    SupplierEnquiries() {
        RegisterSupplierWindows(registry);
        company.ChangeSettings(System, {{System.TranPrintSetting, 0}});
        company.ChangeSettings(PrintControl, {{PrintControl.PO, false}});
        order = Finalise(company, AddPurchaseOrder(company, terra, {{slate, 10}},
                                                   {{Tran.JobNo, "T-77"}, {Tran.FinalisedDate, Today()}}));
        payment = PaySupplier(company, terra, 120);
    }

    void TearDown() override {
        EXPECT_EQ(user.Message(), "");
        EXPECT_TRUE(BooksAreInOrder());
    }

    FakePrinters printers;
    const int terra = AddSupplier(company, "Terra Imports", {{Creditors.Phone, "03 5550 7000"}});
    const int slate = AddItem(company, {.description = "Slate"});
    TranKey order;
    TranKey payment;
};

TEST_F(SupplierEnquiries, TheLedgerIsTheSupplierTwinOfTheCustomers) {
    Run("feCredLedger").Screenshot("supplier-ledger");
    EXPECT_EQ(user.Text("eCreditorId"), "Terra Imports");
    // Ten slate at $20.00 are $200.00, and 10% tax makes $220.00. The last column is a running
    // balance, so the payment of $120.00 leaves $100.00.
    EXPECT_THAT(user.Rows("gLedger"),
                ElementsAre(QString("15/03/2024|Receivals|PO # %1, Inv # T-77|$220.00|$220.00").arg(order.no),
                            QString("15/03/2024|Payment|Receipt # %1|-$120.00|$100.00").arg(payment.no)));
    user.Click("bPrint");
    // A single job also proves that finalising the order and paying it printed nothing. The check
    // must stop the test, since the next line reads the first job.
    ASSERT_EQ(printers.jobs.size(), 1);
    EXPECT_THAT(printers.jobs[0].Text(), HasSubstr("Supplier : Terra Imports"));
}

TEST_F(SupplierEnquiries, PaymentsAreFilteredByOneDay) {
    Run("feCPayments").Fill("eCreditorId", "Terra").Fill("eFrom", "15/3/2024").Click("bRefresh");
    EXPECT_THAT(user.Rows("gTran"),
                ElementsAre(QString("15/03/2024|Terra Imports|$120.00|$0.00|FCP|%1").arg(payment.no)));
    EXPECT_THAT(user.Rows("gAlloc"), ElementsAre(QString("%1|%2|$120.00").arg(payment.no).arg(order.no)));
    // One day earlier finds nothing, though the payment is later than that. The date therefore
    // picks out a single day and is not the start of an open range.
    user.Fill("eFrom", "14/3/2024").Click("bRefresh");
    EXPECT_TRUE(user.Rows("gTran").isEmpty());
}

TEST_F(SupplierEnquiries, APurchaseOrderShowsWhatIsPaidIntoIt) {
    Run("feCPayDetails");
    EXPECT_EQ(user.Text("Purchase Order"), QString::number(order.no));
    EXPECT_EQ(user.Text("Left Owing"), "$100.00");
    EXPECT_EQ(user.Find<QWidget>("Supplier Details").isVisible(), true);
    EXPECT_THAT(user.Rows("gAlloc"), ElementsAre(QString("%1|15/03/2024|$120.00").arg(payment.no)));
}

}  // namespace
}  // namespace kovra

namespace kovra {
namespace {

using namespace testing_support;

TEST_F(SupplierEnquiries, OutstandingPurchaseOrdersLeaveOutThoseWhoseStockAloneIsFinalisedWhenAsked) {
    const TranKey live = AddPurchaseOrder(company, terra, {{slate, 2}});
    const TranKey received = AddPurchaseOrder(company, terra, {{slate, 3}});
    // Finalising at the stock level leaves the document a purchase order: it is still counted
    // below when only purchase orders are shown.
    ASSERT_TRUE(FinalisePurchaseOrder(company, received.no, PurchaseLevel::Stock));
    Run("feCOutstand");
    EXPECT_EQ(user.Text("eShow"), "Both");
    // The box for orders whose stock alone is finalised cannot be used while both kinds are shown.
    EXPECT_FALSE(user.Find<QWidget>("cbIncStock").isEnabled());
    user.Click("bRefresh").Screenshot("outstanding-purchases");
    EXPECT_EQ(user.Rows("gOutstandingView").size(), 3);
    // $100.00 is left on the fixture's order, two slate come to $44.00 and three to $66.00, which
    // makes $210.00.
    EXPECT_EQ(user.Text("lOwing"), "$210.00");
    user.Choose("eShow", "Purchase Order").Click("bRefresh");
    EXPECT_EQ(user.Rows("gOutstandingView").size(), 2);
    user.Check("cbIncStock", false).Click("bRefresh");
    // With the box cleared the received order drops out and the live one remains. The count must
    // hold before row 0 is read.
    ASSERT_EQ(user.Rows("gOutstandingView").size(), 1);
    EXPECT_EQ(user.Rows("gOutstandingView")[0].section('|', 0, 0), QString::number(live.no));
}

}  // namespace
}  // namespace kovra
