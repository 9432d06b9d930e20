/*
 * Drives the windows behind the buttons of the customer list: discounts, specifications, email
 * addresses, gross profit and financials. The tests start from Acme, type through the robot or
 * insert rows beforehand, and compare the grids or the stored tables. In the editing grids a row
 * is saved by moving off it, so the Down key stores a row and Up returns to it. Moving off an
 * incomplete row brings a message instead.
 */
#include "kovra/customers/account_windows.h"
#include "kovra/customers/records/records.h"
#include "tests/support/office/office_fixture.h"

namespace kovra {
namespace {

using namespace testing_support;
using testing::ElementsAre;

// Acme, the first in the customer list, and Zenith. Every test ends with no message waiting.
class CustomerDetails : public OfficeTest {
protected:
    CustomerDetails() {
        RegisterCustomerLists(registry);
        RegisterAccountWindows(registry);
    }

    void TearDown() override { EXPECT_EQ(user.Message(), ""); }

    // From the button of the customer list, on Acme.
    Robot& Open(const QString& button) { return Run("fDebtors").Click(button); }
    // Gives each discount as manufacturer/type/item, discount, price, price with tax and kind,
    // such as "0/0/5 12.5% 0 0 D" for 12.5% off item 5. Rows keep the order of the range, and the
    // ElementsAre checks depend on it.
    QStringList Discounts(int debtorId) {
        QStringList rows;
        for (const Records& row : company.Range(DebtorDisc, {debtorId}))
            rows << QString("%1/%2/%3 %4% %5 %6 %7")
                        .arg(row.Get(DebtorDisc.ManCodeId))
                        .arg(row.Get(DebtorDisc.TypeCodeId))
                        .arg(row.Get(DebtorDisc.StockId))
                        .arg(row.Get(DebtorDisc.Discount))
                        .arg(row.Get(DebtorDisc.Price))
                        .arg(row.Get(DebtorDisc.PriceInc))
                        .arg(row.Get(DebtorDisc.DebDiscType));
        return rows;
    }
    void AddDiscount(int debtorId, const Changes& values) {
        company.Insert(DebtorDisc, Changes{{DebtorDisc.DebtorId, debtorId}} + values);
    }

    const int acme = AddCustomer(company, "Acme Tiling");
    const int zenith = AddCustomer(company, "Zenith Floors");
    const int slate = AddItem(company, {.description = "Slate"});
};

TEST_F(CustomerDetails, APriceOfAnItemIsTypedWithOrWithoutTaxAndADiscountClearsIt) {
    Open("bDiscount").Screenshot("customer-discounts");
    EXPECT_EQ(user.Focused(), "gDisc");
    user.TypeCell("gDisc", "Stock Item", "Slate").Press(Qt::Key_Tab);
    EXPECT_EQ(user.Cell("gDisc", "Stock Size"), "500 x 500");
    user.GoToCell("gDisc", "Price (Ex)").TypeCell("gDisc", "Price (Ex)", "100");
    user.GoToCell("gDisc", "Manufacturer").Press(Qt::Key_Down);
    EXPECT_THAT(Discounts(acme), ElementsAre(QString("0/0/%1 0% 100 110 P").arg(slate)));

    // The row so far holds 100 without tax, 110 with 10% added, and kind P. Typing a discount sets
    // both prices back to 0 and the kind to D.
    user.Press(Qt::Key_Up).TypeCell("gDisc", "Discount", "12.5").Press(Qt::Key_Down);
    EXPECT_THAT(Discounts(acme), ElementsAre(QString("0/0/%1 12.5% 0 0 D").arg(slate)));
    // This amount is kept in the customer record, not in a discount row, and closing the window
    // stores it.
    user.Fill("eDiscAmt", "2.5").Click("bClose");
    EXPECT_EQ(company.Lookup(Debtors.DiscAmt, {acme}), 2.5);
}

TEST_F(CustomerDetails, DiscountsAreCopiedFromAnotherCustomerInOneGo) {
    AddDiscount(
        zenith,
        {{DebtorDisc.ManCodeId, basics.manufacturer}, {DebtorDisc.Discount, 10}, {DebtorDisc.DebDiscType, "D"}});
    AddDiscount(zenith, {{DebtorDisc.StockId, slate},
                         {DebtorDisc.Price, 45},
                         {DebtorDisc.PriceInc, 49.5},
                         {DebtorDisc.DebDiscType, "P"}});
    AddDiscount(acme,
                {{DebtorDisc.TypeCodeId, basics.itemType}, {DebtorDisc.Discount, 5}, {DebtorDisc.DebDiscType, "D"}});
    int chosen = acme;
    // Returns the customer in chosen at once, with no search box to answer. The capture is by
    // reference, so the assignment further down changes what the next bCopy gets.
    registry.Add(Windows::CustomerSearch, [&](Office&, Nothing) { return chosen; });

    Open("bDiscount").Click("bCopy");
    user.Answer(
            "This customer already has discounts assigned. Are you sure you want to copy another customer's discounts "
            "to this one, and remove all the current discounts?",
            Yes)
        .Dismiss("Please choose a customer other than Acme Tiling");
    chosen = zenith;
    // The first warning comes up again because the refused copy left Acme's 5% row in place.
    // Answering No at the end drops that row, so just Zenith's two remain.
    user.Click("bCopy")
        .Answer(
            "This customer already has discounts assigned. Are you sure you want to copy another customer's discounts "
            "to this one, and remove all the current discounts?",
            Yes)
        .Answer("Copy customer Zenith Floors's discounts ?", Yes)
        .Answer("The current customer Acme Tiling already has some discounts recorded. Would you like to keep these ?",
                No);
    EXPECT_THAT(Discounts(acme), ElementsAre(QString("%1/0/0 10% 0 0 D").arg(basics.manufacturer),
                                             QString("0/0/%1 0% 45 49.5 P").arg(slate)));
    EXPECT_EQ(user.Rows("gDisc").size(), 2);
}

TEST_F(CustomerDetails, ASpecificationNeedsARoomAndAnEmailAddressItsUse) {
    Open("bSpecs").Screenshot("customer-specifications");
    user.GoToCell("gSpecs", "Warning Message")
        .TypeCell("gSpecs", "Warning Message", "Small tiles only")
        .Press(Qt::Key_Down);
    user.Dismiss("A colour selection room location must be chosen.");
    // Escape gives up the row without a room, so the window closes with no further message for
    // TearDown to find.
    user.Press(Qt::Key_Escape).Click("bClose");

    Run("fDebtors").Click("bEmails").Screenshot("customer-emails");
    user.GoToCell("gEmails", "EMail").TypeCell("gEmails", "EMail", "acme@example.com").Press(Qt::Key_Down);
    user.Dismiss("Please choose what the email address is used for.");
    user.TypeCell("gEmails", "Email Used For", "Invoice").Press(Qt::Key_Down);
    EXPECT_EQ(company.Lookup(DebtorEmails.EMail, {acme, 1}), "acme@example.com");
    // Saved again, it is numbered after the others.
    user.Press(Qt::Key_Up).TypeCell("gEmails", "EMail", "accounts@acme.example").Press(Qt::Key_Down);
    EXPECT_EQ(company.Lookup(DebtorEmails.EMail, {acme, 2}), "accounts@acme.example");

    // Ticking the box only enables bSave. Closing without pressing it asks first, and Yes stores
    // the tick in the customer record.
    user.Check("cbAutoSendInvoice");
    EXPECT_TRUE(user.Find<QWidget>("bSave").isEnabled());
    user.Click("bClose").Answer("Save changes to the auto email sending settings?", Yes);
    EXPECT_TRUE(company.Lookup(Debtors.cbAutoSendInvoice, {acme}));
}

TEST_F(CustomerDetails, GrossProfitIsShownByMonthOfTheFinancialYear) {
    // August 2023 and March 2024 both fall in the financial year from July 2023 to June 2024, so
    // one view shows them.
    company.Insert(DebtorSales, {{DebtorSales.DebtorId, acme},
                                 {DebtorSales.Year, 2023},
                                 {DebtorSales.Month, 8},
                                 {DebtorSales.Sales, 400},
                                 {DebtorSales.Cost, 300}});
    company.Insert(DebtorSales, {{DebtorSales.DebtorId, acme},
                                 {DebtorSales.Year, 2024},
                                 {DebtorSales.Month, 3},
                                 {DebtorSales.Sales, 0},
                                 {DebtorSales.Cost, 10}});
    Open("bSales").Screenshot("customer-gross-profit");
    // A row is a label and six months from July, so August fills the second place: 400 - 300 =
    // 100, and 100 / 400 = 25%.
    EXPECT_THAT(user.Rows("gFirst0"),
                ElementsAre("Sales $||$400.00||||", "Costs $||$300.00||||", "GP $||$100.00||||", "GP %||% 25.00||||"));
    // March is the third month from January. With no sales to divide by, the percentage is shown
    // as 0.00, while months without figures stay blank.
    EXPECT_EQ(user.Rows("gSecond0")[3], "GP %|||% 0.00|||");
    user.Click("bClose");
}

TEST_F(CustomerDetails, TheFinancialViewTotalsTheLedgerByMonthLeavingOutReceipts) {
    AddInvoice(company, acme, {TextLine("Laying", 200)}, {{Tran.TaxExempt, true}});
    ReceivePayment(company, acme, 50);
    Open("bFinancial").Screenshot("customer-financials");
    EXPECT_THAT(user.Rows("gMonths"), ElementsAre("2024|March|$200.00"));
    // The month row holds the invoice alone, but the total takes the receipt off: 200 - 50 = 150.
    EXPECT_EQ(user.Text("eTotal"), "$150.00");
    user.Click("bClose");
    // TearDown here checks just the message, so this test, which posts documents, checks the books
    // itself.
    EXPECT_TRUE(BooksAreInOrder());
}

}  // namespace
}  // namespace kovra
