#include "kovra/shell/jobs/jobs.h"

#include "kovra/posting/documents/job_links.h"
#include "kovra/posting/finalising/finalise_sales.h"
#include "kovra/procs/documents/tran_kinds.h"
#include "tests/support/office/office_fixture.h"

namespace testing_support {
namespace {

using namespace kovra;
using testing::ElementsAre;

class JobWindows : public OfficeTest {
protected:
    JobWindows() {
        RegisterJobWindows(registry);
        // Answers the search without showing a window and notes which type was asked for. `chosen`
        // is read at the time of the call, so a test must set it before clicking bAdd.
        registry.Add(Windows::DocumentSearch, [this](Office&, const DocumentSearchArgs& args) {
            searched.push_back(args.searchType);
            return std::optional(chosen);
        });
    }

    const int slate = AddItem(company, {"Slate"});
    const int acme = AddCustomer(company, "Acme");
    TranKey chosen;
    std::vector<QString> searched;
};

TEST_F(JobWindows, ANewJobIsSavedBeforeItsFirstLinkAndTheLinkFollowsTheDocument) {
    chosen = AddEstimate(company, acme, {{slate, 4}});
    Run("fJobs").Click("bNew").Fill("eDescription", "Smith kitchen");
    user.Click("bAdd").Command("Estimate / Order / Invoice");
    // The job is found as number 1 although its editor has not been closed with OK: adding the
    // link saved it, because a link needs a job number to point to.
    EXPECT_EQ(company.Lookup(Job.Description, {1}), "Smith kitchen");
    EXPECT_EQ(company.Lookup(Tran.JobId, chosen), 1);
    EXPECT_EQ(user.Cell("gLinks", "Transaction"), ExpandedType(TranKind::Estimate));
    EXPECT_EQ(user.Cell("gLinks", "Cust/Supplier"), "Acme");

    user.Click("bAdd").Command("Estimate / Order / Invoice");
    user.Dismiss("An error occured. Please check this transaction hasn't already been added.");
    user.Click("bNotes").Type("eNotes", "Measure on Monday").Click("OK");
    user.Screenshot("job").Click("OK");
    // A link's key is the job number, then the document's number and type.
    EXPECT_EQ(company.Lookup(JobDetails.Notes, {1, chosen.no, chosen.type}), "Measure on Monday");
    EXPECT_EQ(company.Range(JobDetails, {1}).Count(), 1);

    // The order keeps the estimate's number, so it is found by `chosen.no` with the other type.
    // Finalising returns a new key for the invoice, and the link has to move along with it both
    // times.
    ASSERT_TRUE(ConvertEstimate(company, chosen));
    const TranKey invoice = Finalise(company, {chosen.no, TranKind::Order});
    // A job with a linked document cannot be deleted. Removing the link sets the invoice's JobId
    // back to 0, and after that the deletion goes through.
    user.Click("bDelete").Dismiss("This job is in use and cannot be deleted.");
    user.Click("bEdit");
    EXPECT_EQ(user.Cell("gLinks", "Transaction"), ExpandedType(TranKind::Invoice));
    user.Click("bRemove").Answer(
        "Delete the selected transaction : " + ExpandedType(TranKind::Invoice) + " # " + QString::number(invoice.no),
        Yes);
    EXPECT_EQ(company.Lookup(Tran.JobId, invoice), 0);
    user.Click("OK").Click("bDelete").Answer("Are you sure you want to delete job \"Smith kitchen\" ?", Yes);
    EXPECT_FALSE(company.Exists(Job, {1}));
    EXPECT_THAT(searched, ElementsAre("EOI", "EOI"));
}

// The job's own links and the documents' headers are tables that this workstation keeps open; what another
// workstation did to them shows at once.
TEST_F(JobWindows, WhatAnotherWorkstationDidToALinkedDocumentShowsAtOnce) {
    chosen = AddEstimate(company, acme, {{slate, 4}});
    Run("fJobs").Click("bNew").Fill("eDescription", "Smith kitchen").Click("OK");
    // Links directly in the tables, so the search window takes no part in this test.
    LinkToJob(company, 1, chosen);
    user.Click("bEdit");
    EXPECT_EQ(user.Cell("gLinks", "Cust/Supplier"), "Acme");
    user.Click("OK");

    // Held in a variable because both steps, the conversion and the finalising, must happen on the
    // same other workstation.
    const std::unique_ptr<Company> elsewhere = OtherWorkstation();
    ASSERT_TRUE(ConvertEstimate(*elsewhere, chosen));
    const TranKey invoice = Finalise(*elsewhere, {chosen.no, TranKind::Order});
    // The window has already shown this job once, with its tables open. Opening the editor again
    // must read the changed rows and not repeat the estimate seen before.
    user.Click("bEdit");
    EXPECT_EQ(user.Cell("gLinks", "Transaction"), ExpandedType(TranKind::Invoice));
    EXPECT_EQ(user.Cell("gLinks", "Transaction #"), QString::number(invoice.no));
    EXPECT_EQ(user.Cell("gLinks", "Cust/Supplier"), "Acme");
    user.Click("OK");
}

TEST_F(JobWindows, TheListShowsEachJobsStatusAndASecondJobTakesTheNextNumber) {
    Run("fJobs").Click("bNew").Fill("eDescription", "Hall").Click("OK");
    user.Click("bNew").Fill("eDescription", "Deck").Choose("eStatus", "Completed").Click("OK");
    // The table holds the one-letter code, while the list shows the status in words. A job whose
    // status was never chosen is listed as "New / In Progress".
    EXPECT_EQ(company.Lookup(Job.Status, {2}), "C");
    EXPECT_THAT(user.Rows("gList"), ElementsAre("1|Hall||New / In Progress", "2|Deck||Completed"));
    EXPECT_EQ(user.Title(), "Jobs List   (Search With Filter)");
    user.Screenshot("jobs");
}

}  // namespace
}  // namespace testing_support
