/*
 * Tests two payment windows and the date presets. One window shows what is paid into a document
 * and can set its FullyPaid again; the other lists receipts with their allocations. The
 * constructor leaves 200 - 120 = 80 owing on Acme's invoice and gives Zenith a receipt with no
 * invoice to pay. The presets depend on a name and a day alone, so their test uses no office.
 */
#include "fixture.h"
#include "kovra/common/accounts/date_presets.h"
#include "kovra/procs/accounts/allocations.h"

namespace kovra {
namespace {

using namespace testing_support;

class PaymentEnquiries : public EnquiryTest {
protected:
    PaymentEnquiries() {
        invoice = Invoice(acme, 200);
        receipt = ReceivePayment(company, acme, 120);
        other = ReceivePayment(company, zenith, 30);
    }

    TranKey invoice;
    TranKey receipt;
    TranKey other;
};

TEST_F(PaymentEnquiries, ADocumentShowsWhatIsPaidIntoItAndRepairsItsFullyPaid) {
    const TranKey paidUp = Invoice(acme, 50);
    // Answers the search with the invoice at once, after checking which kind of search the window
    // asked for.
    registry.Add(Windows::DocumentSearch, [&](Office&, const DocumentSearchArgs& args) {
        EXPECT_EQ(args.searchType, "POD");
        return invoice;
    });
    Run("feDPayDetails").Click("bFindTran").Screenshot("receipt-details");
    EXPECT_EQ(user.Text("Transaction No"), QString::number(invoice.no));
    EXPECT_EQ(user.Text("Company"), "Acme Tiling");
    EXPECT_EQ(user.Text("Left Owing"), "$80.00");
    EXPECT_EQ(user.Text("Branch"), "Head Office");
    EXPECT_THAT(user.Rows("gAlloc"), ElementsAre(QString("%1|15/03/2024|$120.00").arg(receipt.no)));

    // Whatever FullyPaid said, the repair makes it say whether anything is owing.
    company.Find(Tran, invoice).Update({{Tran.FullyPaid, true}});
    // FullyPaid is now true although 80 is owing, so the repair has to turn it off.
    user.Click("bResetFullyPaid");
    EXPECT_FALSE(company.Lookup(Tran.FullyPaid, invoice));
    // 130 covers the 80 still owing and the 50 of paidUp. The false set on paidUp is then wrong,
    // and bNext moves to that document so that the repair can turn it on.
    ReceivePayment(company, acme, 130);
    company.Find(Tran, paidUp).Update({{Tran.FullyPaid, false}});
    user.Click("bNext").Click("bResetFullyPaid");
    EXPECT_TRUE(company.Lookup(Tran.FullyPaid, paidUp));
}

TEST_F(PaymentEnquiries, ReceiptsAreFilteredByCustomerAndDatesWhenRefreshed) {
    // A credit with the receipt's number pays into another document; that is not the receipt's.
    const TranKey credit = Finalise(company, AddCredit(company, acme, {TextLine("Goodwill", 20)}, untaxed));
    // With different numbers the test would prove nothing about telling the two apart, so it stops
    // here.
    ASSERT_EQ(credit.no, receipt.no);
    AddAllocation(company, credit, Invoice(acme, 20), 20);
    Run("feDPayments").Screenshot("receipt-enquiry");
    EXPECT_EQ(user.Focused(), "eDebtorId");
    EXPECT_EQ(user.Rows("gTran").size(), 2);
    user.Fill("eDebtorId", "Acme");
    // Typing a customer does not filter by itself; the rows change at the F5 below.
    EXPECT_EQ(user.Rows("gTran").size(), 2);
    user.Press(Qt::Key_F5);
    EXPECT_THAT(user.Rows("gTran"),
                ElementsAre(QString("15/03/2024|Acme Tiling|$120.00|$0.00|FDP|%1").arg(receipt.no)));
    // Allocations must be matched by kind as well as number, or the credit's 20 would be listed
    // here too.
    EXPECT_THAT(user.Rows("gAlloc"), ElementsAre(QString("%1|%2|$120.00").arg(receipt.no).arg(invoice.no)));
    // With the customer emptied the date alone filters, and both receipts are dated 15 March.
    user.Fill("eDebtorId", "").Fill("eFrom", "16/3/2024").Click("bRefresh");
    EXPECT_THAT(user.Rows("gTran"), IsEmpty());
}

TEST(DatePresets, WeeksStartOnSundayAndFinancialYearsOnTheFirstOfJuly) {
    struct Case {
        const char* preset;
        Date today;
        Date from;
        Date to;
    };
    // 17 March 2024 is a Sunday, so its week starts that day. "Previous" goes back one further
    // than "Last": from Saturday 16 March, last week is 3 to 9 March and the previous week 25
    // February to 2 March, just as the previous month is January. The financial year cases stand
    // on either side of its change, 30 June and 1 July.
    for (const Case& c : {
             Case{"Last Month", Date(2024, 3, 31), Date(2024, 2, 1), Date(2024, 2, 29)},
             Case{"This Week", Date(2024, 3, 17), Date(2024, 3, 17), Date(2024, 3, 23)},
             Case{"Previous Week", Date(2024, 3, 16), Date(2024, 2, 25), Date(2024, 3, 2)},
             Case{"Previous Month", Date(2024, 3, 16), Date(2024, 1, 1), Date(2024, 1, 31)},
             Case{"This Financial Year", Date(2024, 6, 30), Date(2023, 7, 1), Date(2024, 6, 30)},
             Case{"This Financial Year", Date(2024, 7, 1), Date(2024, 7, 1), Date(2025, 6, 30)},
             Case{"Last Financial Year", Date(2024, 7, 1), Date(2023, 7, 1), Date(2024, 6, 30)},
         }) {
        const auto span = DatePreset(c.preset, c.today);
        // Stops before span is read when the preset gives no dates.
        ASSERT_TRUE(span) << c.preset;
        EXPECT_EQ(span->first, c.from) << c.preset << ' ' << c.today.Day();
        EXPECT_EQ(span->second, c.to) << c.preset << ' ' << c.today.Day();
    }
}

}  // namespace
}  // namespace kovra
