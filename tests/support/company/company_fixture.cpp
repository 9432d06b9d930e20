/*
 * Sets up a company for tests and opens it for them. TestInstallation creates the installation and
 * the company's tables; CompanyTest then opens that company, adds the basics and logs on.
 * BooksAreInOrder turns the faults that CheckBooks returns into a test result.
 */
#include "tests/support/company/company_fixture.h"

#include "kovra/procs/setup/aliases.h"
#include "kovra/procs/setup/create_company.h"
#include "platform/core/paths.h"
#include "tests/support/books/books_checker.h"

namespace testing_support {
namespace {

using namespace kovra;

constexpr char kCompanyName[] = "Test Company";

// A new company lacks the rights that only an upgrade adds.
void GrantLaterRights(Database& database) {
    Transaction transaction(database);
    const int fullAccess = database.All(Groups).Get(Groups.Group_ID);
    // Takes the rights that follow the seeded ones, which needs SeededRights to be the beginning
    // of AllRights.
    for (const Right& right : AllRights().subspan(SeededRights().size())) {
        database.Insert(Access, {{Access.Access_ID, right.id}, {Access.Access_Name, right.name}});
        database.Insert(GrpColl, {{GrpColl.Group_ID, fullAccess}, {GrpColl.Access_ID, right.id}});
    }
    transaction.Commit();
}

}  // namespace

// The order of the members matters: the clock must stand before Today() is asked, and the
// installation before companyFolder is built from its home folder.
TestInstallation::TestInstallation()
    : clock({Date(2024, 3, 15), Time(10, 0)}),
      installation(Installation::Create(DataFolder(), "")),
      companyFolder(JoinPath(installation.HomeFolder(), kCompanyName)) {
    CreateCompany(CompanyConnection(), {.name = kCompanyName, .ledgerMonth = Today()});
    Database database(CompanyConnection());
    GrantLaterRights(database);
    installation.AddCompany({kCompanyName, companyFolder});
    SetAlias(kHomeAlias, installation.HomeFolder());
    SetAlias(kCompanyAlias, companyFolder);
}

testing::AssertionResult BooksAreInOrder(Database& database) {
    const QStringList faults = CheckBooks(database);
    return faults.isEmpty() ? testing::AssertionSuccess()
                            : testing::AssertionFailure() << '\n'
                                                          << faults.join('\n').toStdString();
}

CompanyTest::CompanyTest(UserPrompts* user)
    : company(CompanyConnection(), user ? *user : prompts), basics(AddBasics(company)) {
    company.User().Logon(kAdministratorName, "");
}

// Uses the fixture's own prompts, so both workstations share one script and one list of messages,
// unless the fixture was given a user for the first.
std::unique_ptr<Company> CompanyTest::OtherWorkstation() {
    auto other = std::make_unique<Company>(CompanyConnection(), prompts);
    other->User().Logon(kAdministratorName, "");
    return other;
}

}  // namespace testing_support
