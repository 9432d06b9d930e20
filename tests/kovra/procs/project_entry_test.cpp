/*
 * Tests what choosing a customer or a salesperson does to a project in edit: the customer may be
 * dropped, warned of or accepted, and an empty branch or salesperson may be filled in. The fixture
 * stores one project and opens it for editing; a test then sets a field and calls the matching
 * rule itself. The entry is built anew for each call over the same tables, so what one step leaves
 * in the row is there for the next.
 */
#include "kovra/procs/projects/project_entry.h"

#include "kovra/procs/company/datasets.h"
#include "tests/support/company/company_fixture.h"

namespace kovra {
namespace {

using testing::ElementsAre;
using testing::ElementsAreArray;

// A stored project in edit, with no window about it. Its customer is in DebtorId, where a document has DebCredId.
class ProjectEntryRules : public testing_support::CompanyTest {
protected:
    // The tables declared further down are already built when this body runs, as members are
    // initialised before it. The row has to be found before Edit, and it starts with no branch or
    // salesperson given.
    ProjectEntryRules() {
        company.Insert(pmsProjects, {{pmsProjects.ProjectID, QString("TH40")},
                                     {pmsProjects.Description, QString("Town houses")},
                                     {pmsProjects.DebtorId, acme}});
        project.Open();
        EXPECT_TRUE(project.FindKey(Values{QString("TH40")}));
        project.Edit();
        line.Open();
    }

    void Choose(int customer, EntryOptions options = {}) {
        // The rule judges the customer that stands in the row and may put 0 in its place, so the
        // field is set first.
        project.Set(pmsProjects.DebtorId, customer);
        ProjectEntry::CustomerChosen(ProjectEntry::Of(company, project, line, options));
    }

    const int acme = AddCustomer(company, "Acme");
    CompanyTable project{company, pmsProjects};
    CompanyTable line{company, pmsProjectDetails};
};

TEST_F(ProjectEntryRules, ACustomerInQueryOrOverTheLimitIsDroppedOrWarnedOf) {
    const int inQuery = AddCustomer(company, "Query", {{Debtors.DebtorType, "Q"}});
    const int over = AddCustomer(company, "Over", {{Debtors.CreditLimit, 100.0}});
    const int slate = AddItem(company, {.description = "Slate", .retail = 55, .shades = {{"A1", 80}}});
    AddInvoice(company, over, {{slate, 10}});
    const QString seeManager = "\r\n\r\nPlease see your manager.";
    const QString queried = "This customer is in query and cannot be used." + seeManager;
    // The id expected in DebtorId afterwards is kept, where 0 means that the customer was dropped.
    // An enforced limit wins over the wish to be warned: with both on, the customer is dropped and
    // one message is shown.
    const struct {
        const char* what;
        int customer;
        bool enforced;
        bool warned;
        int kept;
        std::vector<QString> told;
    } cases[] = {
        {"in query", inQuery, false, false, 0, {queried}},
        {"in query, told once", inQuery, true, true, 0, {queried}},
        {"over an enforced limit",
         over,
         true,
         true,
         0,
         {"This customer's credit limit has been exceeded and cannot be used." + seeManager}},
        {"over, where the user wants to know",
         over,
         false,
         true,
         over,
         {"This customer's credit limit has been exceeded."}},
        {"over, told nothing", over, false, false, over, {}},
        {"within the limit", acme, true, true, acme, {}},
    };
    for (const auto& c : cases) {
        company.ChangeSettings(System, {{System.EnforceDebtorCreditLimit, c.enforced}});
        Choose(c.customer, {.creditLimitWarn = c.warned});
        EXPECT_EQ(project.Get(pmsProjects.DebtorId), c.kept) << c.what;
        EXPECT_THAT(prompts.TakeMessages(), ElementsAreArray(c.told)) << c.what;
    }
}

TEST_F(ProjectEntryRules, AnEmptyBranchAndSalespersonComeFromTheCustomerOrTheSalesperson) {
    const int north = AddBranch(company, "North");
    const int bay = AddCustomer(company, "Bay", {{Debtors.BranchId, north}, {Debtors.StaffId, basics.staff}});
    company.ChangeSettings(System, {{System.BranchDefaultsFrom, "D"}, {System.DefDebSalesRep, true}});
    Choose(bay);
    EXPECT_EQ(project.Get(pmsProjects.BranchId), north);
    EXPECT_EQ(project.Get(pmsProjects.StaffId), basics.staff);

    // This branch is not the customer's, so overwriting it would show. A salesperson of 0 counts
    // as empty, and with DefDebSalesRep off the customer's own is not brought in.
    project.Set(pmsProjects.BranchId, basics.branch);
    project.Set(pmsProjects.StaffId, 0);
    company.ChangeSettings(System, {{System.DefDebSalesRep, false}});
    Choose(bay);
    EXPECT_EQ(project.Get(pmsProjects.BranchId), basics.branch) << "a branch that is set stays";
    EXPECT_EQ(project.Get(pmsProjects.StaffId), 0);

    // From the sales person, whose staff code names the branch.
    company.ChangeSettings(System, {{System.BranchDefaultsFrom, "S"}});
    company.Find(Codes.iCodeType, {CodeKind::Staff, basics.staff}).Update({{Codes.BayId, north}});
    // Emptied again, since a branch that is set would stay and hide whether the staff code is
    // read.
    project.Set(pmsProjects.BranchId, 0);
    project.Set(pmsProjects.StaffId, basics.staff);
    Choose(acme);
    EXPECT_EQ(project.Get(pmsProjects.BranchId), 0) << "not when the customer is left";
    ProjectEntry::SalespersonChosen(ProjectEntry::Of(company, project, line, {}));
    EXPECT_EQ(project.Get(pmsProjects.BranchId), north);
    EXPECT_THAT(prompts.TakeMessages(), ElementsAre());
}

}  // namespace
}  // namespace kovra
