/*
 * Tests the window that lists documents with something left to pay: its totals, its filters, the
 * choice of kinds and the opening of a document. The constructor pays and credits Acme's
 * documents, and the order of its calls decides where the money goes. Nothing is listed until a
 * refresh, by the button or F5, so each change of filter is followed by one.
 */
#include "fixture.h"
#include "kovra/procs/accounts/allocations.h"

namespace kovra {
namespace {

using namespace testing_support;

constexpr char kGrid[] = "gOutstandingView";

// Acme has an invoice of 200 with 120 paid, an order of 300 for job O'Neil, an invoice paid in full, and a credit of
// 100 of which 40 is used; Zenith, a lay-by customer, an order of 50.
class Outstanding : public EnquiryTest {
protected:
    Outstanding() {
        paidUp = Invoice(acme, 60);
        invoice = Invoice(acme, 200);
        // The 180 pays the older invoice of 60 in full and leaves 120 for the one of 200. The
        // order is added afterwards, so the payment does not reach it.
        ReceivePayment(company, acme, 180);
        order = AddOrder(company, acme, {TextLine("Laying", 300)}, untaxed + Changes{{Tran.JobNo, "O'Neil St"}});
        credit = Finalise(company, AddCredit(company, acme, {TextLine("Goodwill", 100)}, untaxed));
        // Brings the amount paid on the invoice to 120 + 40 = 160 and leaves 60 of the credit
        // unused.
        AddAllocation(company, credit, invoice, 40);
        company.Find(Debtors, {zenith}).Update({{Debtors.AccountType, "L"}});
        layby = AddOrder(company, zenith, {TextLine("Laying", 50)}, untaxed);
    }

    // Joins number and kind, such as "2 Invoice", since documents of different kinds can share a
    // number.
    QStringList Numbers() {
        QStringList numbers;
        for (const QString& row : user.Rows(kGrid))
            numbers << row.section('|', 0, 0) + ' ' + row.section('|', 3, 3);
        return numbers;
    }

    TranKey invoice;
    TranKey order;
    TranKey paidUp;
    TranKey credit;
    TranKey layby;
};

TEST_F(Outstanding, OrdersAndInvoicesNotFullyPaidAreListedWithTheirTotals) {
    Run("feDOutstand");
    EXPECT_TRUE(user.Rows(kGrid).isEmpty());
    user.Click("bRefresh").Screenshot("outstanding");
    EXPECT_THAT(Numbers(),
                testing::UnorderedElementsAre(QString("%1 Invoice").arg(invoice.no), QString("%1 Order").arg(order.no),
                                              QString("%1 Order").arg(layby.no)));
    // 200 + 300 + 50 = 550, and the 160 paid on the invoice leaves 390. The credit is neither
    // listed nor counted here.
    EXPECT_EQ(user.Text("lTotal"), "$550.00");
    EXPECT_EQ(user.Text("lPaid"), "$160.00");
    EXPECT_EQ(user.Text("lOwing"), "$390.00");

    user.Fill("eJobNo", "O'Neil").Press(Qt::Key_F5);
    EXPECT_THAT(Numbers(), ElementsAre(QString("%1 Order").arg(order.no)));
    // As a wildcard, the underscore would match the apostrophe in O'Neil St, so an empty list
    // shows that the text is taken as typed.
    for (const char* text : {"%", "_Neil", "' OR JobNo = '"}) {
        user.Fill("eJobNo", text).Press(Qt::Key_F5);
        EXPECT_THAT(Numbers(), testing::IsEmpty()) << text;
    }
    user.Fill("eJobNo", "").Choose("eAcctType", "Layby").Click("bRefresh");
    EXPECT_THAT(Numbers(), ElementsAre(QString("%1 Order").arg(layby.no)));
}

TEST_F(Outstanding, CreditsCountAgainstTheCustomerAndHideThePaidAndOwingTotals) {
    Run("feDOutstand").Check("cgShow_Item_0", false).Check("cgShow_Item_1", false).Check("cgShow_Item_3");
    user.Click("bRefresh");
    ASSERT_EQ(user.Rows(kGrid).size(), 1);
    // A credit is shown with its amounts negative: 100 in total, 40 used and 60 left.
    EXPECT_EQ(user.Rows(kGrid)[0].section('|', 3).toStdString(),
              "Credit (Fin)|15/03/2024|15/03/2024|15/03/2024|-$100.00|-$40.00|-$60.00|Head Office|Pat Seller");
    EXPECT_FALSE(user.Find<QWidget>("lPaid").isVisible());
    EXPECT_EQ(user.Text("lTotal"), "-$100.00");

    user.Check("cgShow_Item_3", false)
        .Click("bRefresh")
        .Dismiss("Please choose a transaction type in the \"Show What\".");
    EXPECT_EQ(user.Focused(), "cgShow_Item_0");

    // What is shown is kept for the next time.
    user.Check("cgShow_Item_2").CloseBox();
    // The last tick was made without a refresh, so closing the window is enough to keep the
    // choice.
    Run("feDOutstand");
    EXPECT_TRUE(user.Find<QCheckBox>("cgShow_Item_2").isChecked());
    EXPECT_FALSE(user.Find<QCheckBox>("cgShow_Item_0").isChecked());
}

TEST_F(Outstanding, ADoubleClickOpensTheDocumentInItsWindow) {
    std::vector<TranKey> opened;
    registry.Add(Windows::Order, [&](Office&, const std::optional<TranKey>& key) {
        opened.push_back(*key);
        return std::make_unique<Window>("fOrder", "Orders");
    });
    Run("feDOutstand").Click("bRefresh").DoubleClickRow(kGrid, QString::number(order.no));
    EXPECT_THAT(opened, ElementsAre(order));
}

}  // namespace
}  // namespace kovra
