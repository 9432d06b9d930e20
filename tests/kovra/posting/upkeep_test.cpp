// Rebuilding the monthly sales totals, and keeping a job's links with its documents.

#include "kovra/posting/documents/document_updates.h"
#include "kovra/posting/documents/job_links.h"
#include "kovra/posting/finalising/finalise_sales.h"
#include "kovra/posting/stock/sales_totals.h"
#include "posting_fixture.h"

namespace kovra {
namespace {

using Upkeep = PostingTest;

// Counting goes by whole calendar months, and 0 gives the ledger month itself. Three months back
// from March 2024 crosses the year's end, so the result is December 2023.
TEST(SalesRebuildStart, ReachesBackTheMonthsBeforeTheLedgerMonth) {
    struct Case {
        Date ledger;
        int months;
        Date start;
    };
    for (const Case& c : {Case{Date(2024, 3, 1), 0, Date(2024, 3, 1)}, Case{Date(2024, 3, 1), 12, Date(2023, 3, 1)},
                          Case{Date(2024, 3, 1), 14, Date(2023, 1, 1)}, Case{Date(2024, 3, 1), 3, Date(2023, 12, 1)},
                          Case{Date(2024, 12, 1), 24, Date(2022, 12, 1)}}) {
        EXPECT_EQ(SalesRebuildStart(c.ledger, c.months), c.start) << c.months;
    }
}

// Finalising adds to the totals as it goes, while the rebuild works them out again from stored
// documents. What finalising wrote is read first and is the yardstick for the rebuild.
TEST_F(Upkeep, TheRebuildWritesWhatFinalisingWroteAndCreditsTakeBack) {
    const TranKey invoice = AddInvoice(company, acme, {{slate, 10}, TextLine("Cutting", 30)});
    const TranKey credit = Finalise(company, AddCredit(company, acme, {{slate, 2}}));
    const double itemSales = company.Lookup(StockSales.Sales, {slate, 2024, 3});
    const double itemUnits = company.Lookup(StockSales.SalesUnit, {slate, 2024, 3});
    const double customerSales = company.Lookup(DebtorSales.Sales, {acme, 2024, 3});
    EXPECT_EQ(itemSales, 400);  // 10 sold and 2 taken back at 50
    EXPECT_EQ(itemUnits, 8);

    // Totals that went wrong, an old month that is out of reach, and a month after today that is in it.
    company.Find(StockSales, {slate, 2024, 3}).Update({{StockSales.Sales, 1.0}});
    company.Insert(
        StockSales,
        {{StockSales.StockId, slate}, {StockSales.Year, 2024}, {StockSales.Month, 1}, {StockSales.Sales, 7.0}});
    company.Insert(
        DebtorSales,
        {{DebtorSales.DebtorId, acme}, {DebtorSales.Year, 2025}, {DebtorSales.Month, 2}, {DebtorSales.Sales, 9.0}});
    // A line that finalising supplied in part: the totals count what was supplied.
    company.Find(TranDetail, invoice).Update({{TranDetail.DefQtySupp, 10.0}, {TranDetail.DefQty, 12.0}});

    // An error half way leaves every total as it was.
    const auto failSecond = [](int done, int) {
        // The call with 0 passes and the call with 1 throws, so the rebuild is broken off when it
        // is already under way.
        if (done == 1)
            throw std::runtime_error("disk full");
    };
    EXPECT_THROW(RebuildMonthlySales(company, Date(2024, 3, 1), failSecond), std::runtime_error);
    EXPECT_EQ(company.Lookup(StockSales.Sales, {slate, 2024, 3}), 1);
    EXPECT_TRUE(company.Exists(DebtorSales, {acme, 2025, 2}));

    // Going back 0 months starts at 1 March 2024 and takes in the invoice and the credit, hence 2.
    // Had the 12 in DefQty been counted, the item would show 12 - 2 = 10 units instead of 8.
    EXPECT_EQ(RebuildMonthlySales(company, SalesRebuildStart(Date(2024, 3, 1), 0)), 2);
    EXPECT_EQ(company.Lookup(StockSales.Sales, {slate, 2024, 3}), itemSales);
    EXPECT_EQ(company.Lookup(StockSales.SalesUnit, {slate, 2024, 3}), itemUnits);
    EXPECT_EQ(company.Lookup(DebtorSales.Sales, {acme, 2024, 3}), customerSales);
    EXPECT_EQ(company.Lookup(StockSales.Sales, {slate, 2024, 1}), 7);
    // No document stands behind this month, so its row has to go, not merely be corrected.
    EXPECT_FALSE(company.Exists(DebtorSales, {acme, 2025, 2}));
    EXPECT_TRUE(company.Exists(Tran, credit));
    company.Find(StockSales, {slate, 2024, 1}).Delete();
}

TEST_F(Upkeep, ADocumentFinalisedAfterTodayIsAddedAgain) {
    company.ChangeSettings(System, {{System.CurrMonth, 2}});
    EXPECT_TRUE(FinaliseOrder(company, AddOrder(company, acme, {{slate, 2}}).no, {Today(), true}));
    EXPECT_EQ(company.Lookup(StockSales.SalesUnit, {slate, 2024, 3}), 2);
    company.Find(Tran.iFinDate, {Today()}).Update({{Tran.FinalisedDate, Today() + 3}});

    // Today is no upper limit: the document now dated three days ahead still counts. The units
    // stay at 2 and do not become 4, because the rebuild replaces the old totals and does not add
    // to them.
    RebuildMonthlySales(company, Date(2024, 2, 1));
    EXPECT_EQ(company.Lookup(StockSales.SalesUnit, {slate, 2024, 3}), 2);
    EXPECT_EQ(company.Lookup(DebtorSales.Sales, {acme, 2024, 3}), 100);
}

class Jobs : public PostingTest {
protected:
    int NewJob() {
        // The counter is static, so job numbers do not repeat between tests that run in one
        // process.
        static int next = 0;
        company.Insert(Job, {{Job.JobId, ++next}, {Job.Description, "Kitchen"}});
        return next;
    }
    int JobOf(const TranKey& document) { return company.Lookup(Tran.JobId, document); }
    // The type is part of the key because an estimate and the order made from it share a number.
    bool Linked(int job, const TranKey& document) {
        return company.Exists(JobDetails, {job, document.no, document.type});
    }
};

TEST_F(Jobs, ALinkFollowsItsDocumentFromEstimateToInvoice) {
    const int job = NewJob();
    const TranKey estimate = AddEstimate(company, acme, {{slate, 4}});
    LinkToJob(company, job, estimate);
    EXPECT_EQ(JobOf(estimate), job);
    // A second link to the same job is refused, and the count below shows that no second row was
    // left behind.
    EXPECT_THROW(LinkToJob(company, job, estimate), UserError);
    EXPECT_EQ(company.Range(JobDetails, {job}).Count(), 1);

    ASSERT_TRUE(ConvertEstimate(company, estimate));
    // Conversion keeps the number and changes the type, so the order's key can be put together
    // here. Finalising hands back the invoice's key itself.
    const TranKey order{estimate.no, TranKind::Order};
    EXPECT_TRUE(Linked(job, order));
    const TranKey invoice = Finalise(company, order);
    EXPECT_TRUE(Linked(job, invoice));
    EXPECT_FALSE(Linked(job, estimate) || Linked(job, order));
    EXPECT_EQ(JobOf(invoice), job);

    UnlinkFromJob(company, job, invoice);
    EXPECT_FALSE(Linked(job, invoice));
    EXPECT_EQ(JobOf(invoice), 0);
}

TEST_F(Jobs, AMissingDocumentIsNotLinkedAndAColourSelectionIsClearedOnUnlinking) {
    const int job = NewJob();
    EXPECT_THROW(LinkToJob(company, job, {99, TranKind::Order}), UserError);
    EXPECT_FALSE(company.Range(JobDetails, {job}));

    const TranKey selection{5, TranKind::ColourSelection};
    // Colour selections are stored in CSel and not in Tran, so the job number is read from CSel
    // below and JobOf is of no use here.
    company.Insert(CSel, {{CSel.TranNo, 5}, {CSel.TranType, TranKind::ColourSelection}, {CSel.DebCredId, acme}});
    LinkToJob(company, job, selection);
    EXPECT_EQ(company.Lookup(CSel.JobId, selection), job);
    UnlinkFromJob(company, job, selection);
    EXPECT_EQ(company.Lookup(CSel.JobId, selection), 0);
    EXPECT_FALSE(Linked(job, selection));
}

}  // namespace
}  // namespace kovra
