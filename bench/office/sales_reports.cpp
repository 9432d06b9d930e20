/*
 * Runs the program's main window under a robot user and times the one click that builds each
 * report's preview. The company is first opened on its own to read the date of its last ledger
 * entry, and that session ends before the program starts. A fixed clock then makes that date
 * today, and the reports run in turn within one logged-on session, each handing its time to the
 * caller before the next begins.
 */
#include "bench/office/sales_reports.h"

#include <QElapsedTimer>
#include <QProgressBar>
#include <stdexcept>

#include "devtools/sample/masters.h"
#include "kovra/procs/setup/aliases.h"
#include "kovra/procs/setup/installation.h"
#include "kovra/schema/tables.h"
#include "kovra/shell/startup/startup.h"
#include "platform/core/clock.h"
#include "platform/core/format.h"
#include "tests/support/company/scripted_prompts.h"
#include "tests/support/robot/robot.h"

namespace office_bench {
namespace {

using namespace kovra;
using namespace testing_support;

constexpr const char* kReports[] = {"frSalesAnalysis", "frMonthAnalysis",   "frGrossMargin",       "frProductivity",
                                    "frLoyalty",       "frLoyaltyDetailed", "frDTopSales",         "frSTopSales",
                                    "frStockTopSales", "frStaffSales",      "frStaffPayForOrders", "frSamples",
                                    "frExport"};

// The clock stands just after the company's last posting, and the reports cover the year up to it.
Date LastPosting(const QString& folder) {
    ScriptedPrompts prompts;
    Company company(Installation::Current().ConnectionTo(folder), prompts);
    // The country is added only when the list holds none, so a second run on the same folder adds
    // nothing.
    company.User().Logon(kAdministratorName, "");
    if (!company.Exists(Codes.iTypeDesc, {QString(CodeKind::Country)}))
        AddListCode(company, CodeKind::Country, "Italy");
    return company.Last(DebtorLedger.iDate, {}).Get(DebtorLedger.LDate);
}

}  // namespace

void PreviewTheSalesReports(const QString& folder, const ReportTimer& timer) {
    SetAlias(kHomeAlias, folder);
    SetAlias(kCompanyAlias, folder);
    const Date last = LastPosting(folder);
    FixedClock clock(DateTime(last, Time(17, 0)));
    // Going back eleven months from the first of the month gives twelve calendar months, the last
    // one cut off at the posting: 15 June 2024 gives 01/07/2023 to 15/06/2024.
    const QString from = FormatDateTime("dd/mm/yyyy", last.StartOfMonth().AddMonths(-11));
    const QString to = FormatDateTime("dd/mm/yyyy", last);

    Robot user;
    std::unique_ptr<MainWindow> window;
    user.Do([&] { window = StartKovra({}); });
    user.Type("eUserName", kAdministratorName).Click("Login");
    for (const char* report : kReports) {
        user.Do([&] { window->CurrentOffice()->Run(report); });
        const QString name = report;
        if (name == "frLoyaltyDetailed")
            user.Click("bAll");
        if (name != "frSalesAnalysis" && name != "frMonthAnalysis" && name != "frStockTopSales" &&
            name != "frProductivity")
            user.Fill("eFrom", from).Fill("eTo", to);
        int steps = 0;
        auto& bar = user.Find<QProgressBar>("pb");
        // A value of 0 is left out, so resetting the bar is no step. The handler writes to a local
        // of this pass, so it is disconnected before the pass ends.
        const auto counting =
            QObject::connect(&bar, &QProgressBar::valueChanged, [&steps](int value) { steps += value > 0 ? 1 : 0; });
        QElapsedTimer elapsed;
        elapsed.start();
        user.Click("bPreview");
        const double milliseconds = static_cast<double>(elapsed.nsecsElapsed()) / 1e6;
        QObject::disconnect(counting);
        if (!user.Visible("ePage"))
            throw std::runtime_error(std::string("No preview of ") + report + ": " + user.Message().toStdString());
        timer(name, milliseconds, steps);
        user.CloseBox().CloseBox();
    }
    // The window goes inside Do, as it was made, rather than in its destructor at the end of the
    // scope.
    user.Do([&] { window.reset(); });
}

}  // namespace office_bench
