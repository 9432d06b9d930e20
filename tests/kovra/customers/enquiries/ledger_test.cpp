/*
 * Tests the customer ledger window: the customer and dates it opens on, how the dates and the
 * customer box change the rows, what a double click opens and what is printed. The constructor
 * posts Acme's documents among month openings and gives Zenith a single invoice, and the expected
 * row counts and balances follow from that.
 */
#include "fixture.h"

namespace kovra {
namespace {

using namespace testing_support;

constexpr char kGrid[] = "gLedger";

class LedgerEnquiry : public EnquiryTest {
protected:
    LedgerEnquiry() {
        // An opening posts 0 under a negative number made from its month, such as -32024 for March
        // 2024, so Acme's three openings have different numbers.
        AddMonthOpening(acme, Date(2024, 2, 1));
        AddMonthOpening(acme, Date(2024, 3, 1));
        invoice = Invoice(acme, 200);
        receipt = ReceivePayment(company, acme, 150);
        Finalise(company, AddAdjustment(company, acme, 5));
        // Posted into a month ahead of the calendar.
        AddMonthOpening(acme, Date(2024, 4, 1));
        Invoice(zenith, 80);
    }

    TranKey invoice;
    TranKey receipt;
};

// The customers go by name, and the window opens on the one posted to last, on the newest row of the ledger month.
TEST_F(LedgerEnquiry, ItOpensOnTheLatestPostingAndTheLedgerMonth) {
    // Abbey Tiles comes before Acme by name but has no postings, so opening on Acme cannot come
    // from the name order.
    AddCustomer(company, "Abbey Tiles");
    Run("feDebLedger").Screenshot("customer-ledger");
    EXPECT_EQ(user.Focused(), "eDebtorId");
    EXPECT_EQ(user.Text("eDebtorId"), "Acme Tiling");
    EXPECT_EQ(user.Cell(kGrid, "Comments"), "Adjustment # 1");
    EXPECT_EQ(user.Text("eFrom"), "01/03/2024");
    EXPECT_EQ(user.Text("eTo"), "31/03/2024");
    // The last column is the running balance: 200, then 200 - 150 = 50, then 50 + 5 = 55.
    EXPECT_THAT(user.Rows(kGrid),
                ElementsAre("01/03/2024|Month Opening||$0.00|$0.00",
                            QString("15/03/2024|Sales|Invoice # %1|$200.00|$200.00").arg(invoice.no),
                            QString("15/03/2024|Payment|Receipt # %1|-$150.00|$50.00").arg(receipt.no),
                            "15/03/2024|Adjustment|Adjustment # 1|$5.00|$55.00"));

    // Without dates, everything up to today; with To set later, the month ahead too.
    user.Click("bClear");
    // February's opening and the four rows of March; the opening of 1 April is still ahead.
    EXPECT_EQ(user.Rows(kGrid).size(), 5);
    user.Fill("eTo", "30/4/2024");
    EXPECT_EQ(user.Rows(kGrid).size(), 6);

    // The navigator and the box go together.
    user.Click("bNext");
    EXPECT_EQ(user.Text("eDebtorId"), "Zenith Floors");
    EXPECT_EQ(user.Rows(kGrid).size(), 1);
    user.Fill("eDebtorId", "Acme");
    EXPECT_EQ(user.Rows(kGrid).size(), 6);
    user.Fill("eDebtorId", "");
    // Emptying the box leaves Acme's six rows in place; the rows of all customers together would
    // be seven.
    EXPECT_EQ(user.Rows(kGrid).size(), 6);
}

TEST_F(LedgerEnquiry, ADoubleClickOpensTheDocumentBehindARowOfSalesCreditsOrPayments) {
    std::vector<QString> opened;
    registry.Add(Windows::ReceiptRecord, [&](Office&, const std::optional<TranKey>& key) {
        opened.push_back(QString("receipt %1 %2").arg(key->no).arg(key->type));
        return key->no;
    });
    Run("feDebLedger");
    // The opening and the adjustment must open nothing, so the receipt is the one entry recorded.
    for (const QString& row :
         {QString("Month Opening"), QString("Adjustment # 1"), QString("Receipt # %1").arg(receipt.no)})
        user.DoubleClickRow(kGrid, row);
    EXPECT_THAT(opened, ElementsAre(QString("receipt %1 FDP").arg(receipt.no)));
}

TEST_F(LedgerEnquiry, WhatIsShownIsPrintedUnderTheCustomersName) {
    Run("feDebLedger").Click("bPrint");
    // The fixture changes TranPrintSetting so that documents do not print by themselves, which
    // leaves the enquiry as the one job. ASSERT stops the test before jobs[0] is read if there is
    // none.
    ASSERT_EQ(printers.jobs.size(), 1);
    const std::string page = printers.jobs[0].Text();
    for (const char* text : {"Customer Ledger Enquiry", "Customer : Acme Tiling", "Geelong", "Phone : 03 5550 1234",
                             "Receipt #", "Adjustment # 1"})
        EXPECT_THAT(page, HasSubstr(text));
}

}  // namespace
}  // namespace kovra
