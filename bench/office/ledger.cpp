/*
 * Finds the customer with the most ledger rows by reading the company directly, then starts the
 * program and times the ledger enquiry for that customer. The clock is fixed from the same reading
 * before the program starts, so the enquiry opens at the time of the ledger's last posting and not
 * today.
 */
#include "bench/office/ledger.h"

#include <map>
#include <stdexcept>

#include "kovra/procs/setup/aliases.h"
#include "kovra/schema/tables.h"
#include "kovra/shell/startup/startup.h"
#include "platform/core/clock.h"
#include "platform/forms/grid/grid.h"
#include "tests/support/company/scripted_prompts.h"
#include "tests/support/robot/robot.h"

namespace office_bench {
namespace {

using namespace kovra;
using namespace testing_support;

struct Busiest {
    QString name;
    int rows = 0;
    // Twenty seconds after the newest ledger row of the whole company, not of this customer.
    DateTime lastPosting;
};

// Read before the program starts.
Busiest FindBusiest(const QString& folder) {
    ScriptedPrompts prompts;
    Company company(Installation::Current().ConnectionTo(folder), prompts);
    company.User().Logon(kAdministratorName, "");
    std::map<int, int> rows;
    for (const Records& row : company.All(DebtorLedger))
        ++rows[row.Get(DebtorLedger.DebtorId)];
    // The map is in the order of customer ids and the first maximum wins, so of two customers with
    // equally many rows the lower id is taken.
    const auto most = std::ranges::max_element(rows, {}, [](const auto& entry) { return entry.second; });
    if (most == rows.end())
        throw std::runtime_error("The company has no ledger rows");
    const Records last = company.Last(DebtorLedger.iDate, {});
    return {company.Lookup(Debtors.Company, {most->first}), most->second,
            DateTime(last.Get(DebtorLedger.LDate), last.Get(DebtorLedger.LTime)).AddSeconds(20)};
}

void Expect(bool holds, const char* what) {
    if (!holds)
        throw std::runtime_error(std::string("Expected ") + what);
}

}  // namespace

void LookUpTheBusiestLedger(const QString& folder, const Stopwatch& time) {
    SetAlias(kHomeAlias, folder);
    SetAlias(kCompanyAlias, folder);
    const Busiest busiest = FindBusiest(folder);
    const FixedClock clock(busiest.lastPosting);

    std::unique_ptr<MainWindow> window;
    // Declared after the window, so it is destroyed first.
    Robot user;
    user.Do([&] { window = StartKovra({}); });
    user.Type("eUserName", kAdministratorName).Click("Login");
    Grid* ledger = nullptr;
    time("open-ledger", [&] {
        user.Do([&] { window->CurrentOffice()->Run("feDebLedger"); });
        ledger = &user.Find<Grid>("gLedger");
        ledger->Lines();
    });
    // Adds to the figure above: open-ledger is the opening of the window plus the turn to the
    // customer. Lines() is called inside each timing so that getting the rows counts too.
    time("open-ledger", [&] {
        user.Fill("eDebtorId", busiest.name);
        ledger->Lines();
    });
    Expect(user.Text("eDebtorId") == busiest.name, "the busiest customer");
    time("ledger-all-dates", [&] {
        user.Click("bClear");
        ledger->Lines();
    });
    Expect(std::ssize(ledger->Lines()) > 1, "the customer's ledger rows");
    user.CloseBox();
}

}  // namespace office_bench
