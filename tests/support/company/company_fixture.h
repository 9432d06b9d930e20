#pragma once

#include <gmock/gmock.h>

#include "devtools/sample/documents.h"
#include "devtools/sample/masters.h"
#include "kovra/procs/company.h"
#include "kovra/procs/setup/installation.h"
#include "kovra/schema/tables.h"
#include "platform/core/clock.h"
#include "tests/support/company/scripted_prompts.h"
#include "tests/support/engine/unflushed_files.h"
#include "tests/support/files/private_home.h"

namespace testing_support {

// A new installation in a private home, with both aliases set and the one company "Test Company", whose ledgers are in
// the month of the stopped clock: Friday 15 March 2024, 10:00. "Manager" has no password and every right. Its files are
// not flushed to the disk, unless the test has put a file system of its own in place first.
class TestInstallation {
public:
    TestInstallation();

    kovra::Connection CompanyConnection() const { return installation.ConnectionTo(companyFolder); }

    const UnflushedFiles files;
    const PrivateHome home;
    platform::FixedClock clock;
    const kovra::Installation installation;
    const QString companyFolder;
};

// Fails with all that the books checker finds.
testing::AssertionResult BooksAreInOrder(kovra::Database& database);

// That company, open, with "Manager" logged on and the basics of devtools/sample/masters.h in it.
//
//     const int slate = AddItem(company, {.description = "Slate", .retail = 55, .shades = {{"A1", 80}}});
//     company.ChangeSettings(System, {{System.UseWarehouse, true}});  // before adding items that need locations
class CompanyTest : public testing::Test, public TestInstallation {
protected:
    // Rules reach the user through `prompts`, or through the `user` of a fixture that has windows.
    explicit CompanyTest(kovra::UserPrompts* user = nullptr);

    // Every test that posts ends with EXPECT_TRUE(BooksAreInOrder()).
    testing::AssertionResult BooksAreInOrder() { return testing_support::BooksAreInOrder(company); }

    // The same company as another workstation has it open.
    std::unique_ptr<kovra::Company> OtherWorkstation();

    ScriptedPrompts prompts;
    kovra::Company company;
    const kovra::Basics basics;
};

}  // namespace testing_support
