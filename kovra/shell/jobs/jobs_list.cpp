/*
 * Lists the jobs with a status in words, and registers the list together with the job editor. Rows
 * open for editing through JobRecord, and the delete button first asks whether Tran still refers
 * to the job.
 */
#include "kovra/common/frames/list_window.h"
#include "kovra/procs/in_use.h"
#include "kovra/shell/jobs/job_editor.h"
#include "kovra/shell/jobs/jobs.h"

namespace kovra {
namespace {

constexpr Column<QString> StatusDesc{"StatusDesc"};

// The match is case-sensitive, and an empty or unlisted status gives "Unknown" rather than
// failing.
QString StatusText(const QString& status) {
    if (status == "N")
        return "New / In Progress";
    if (status == "C")
        return "Completed";
    return "Unknown";
}

class JobsList : public ListWindow {
public:
    explicit JobsList(Office& office) : ListWindow(office, "fJobs", "Jobs List"), tJob(Table(Job)) {
        // The status text is worked out from the current row of tJob, not stored, so it has to be
        // added as a calculated column before AddColumns can show it.
        tJob.AddCalculated(StatusDesc, [this] { return StatusText(tJob.Get(Job.Status)); });
        SetRows(tJob, Job.JobId);
        AddColumns({{Job.JobId, "Job Id"}, {Job.Description}, {Job.Commenced}, {StatusDesc, "Status"}});
        SearchByText("Jobs List");
        EditWith(JobRecord);
        AddDeleteButton({.what = "job",
                         .name = [this] { return tJob.Get(Job.Description); },
                         .inUse =
                             [this] {
                                 return CodeIsInUse(company_, Tran.JobId, tJob.Get(Job.JobId))
                                            ? QString("This job is in use and cannot be deleted.")
                                            : QString();
                             }});
        Arrange();
        SetPreferredSize(700, 460);
    }

private:
    CompanyTable& tJob;
};

}  // namespace

void RegisterJobWindows(WindowRegistry& registry) {
    registry.AddChild<JobsList>("fJobs");
    RegisterJobEditor(registry);
}

}  // namespace kovra
